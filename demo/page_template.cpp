/*
 * Holds the text helpers every demo page is built from: placeholder filling, digit grouping, HTML
 * escaping and the shared page head. PageStart itself goes through Fill and EscapeHtml, and pages
 * end with kPageEnd.
 */
#include "demo/page_template.h"

#include <stdexcept>

namespace brannoc::demo {

// Text up to each '@' is copied as it is. The name up to the next '@' is looked up by linear
// search, where the first matching field wins, and scanning resumes after the closing '@'. Values
// are never scanned again, so they may contain '@'. A single '@' anywhere in template text opens a
// placeholder, so one without a partner throws.
std::string Fill(std::string_view templateText, const Fields& fields) {
    std::string out;
    out.reserve(templateText.size() + 256);
    std::size_t pos = 0;
    while (pos < templateText.size()) {
        const std::size_t open = templateText.find('@', pos);
        if (open == std::string_view::npos) {
            out.append(templateText.substr(pos));
            break;
        }
        out.append(templateText.substr(pos, open - pos));
        const std::size_t close = templateText.find('@', open + 1);
        if (close == std::string_view::npos) {
            throw std::logic_error("Unclosed placeholder in a demo page template");
        }
        const std::string_view name = templateText.substr(open + 1, close - open - 1);
        bool replaced = false;
        for (const auto& [key, value] : fields) {
            if (key == name) {
                out.append(value);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            throw std::logic_error("No value for placeholder @" + std::string(name) + "@");
        }
        pos = close + 1;
    }
    return out;
}

std::string Grouped(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Commas go in from the right every three digits. For 1234567 there are seven digits:
    // inserting at 4 gives "1234,567", then at 1 gives "1,234,567". Values under 1000 get none.
    for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return negative ? "-" + digits : digits;
}

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PageStart(std::string_view title, std::string_view gameDomain) {
    return Fill(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>Demo Realms :: @TITLE@</title>
<link rel=stylesheet type="text/css" href="http://www.@DOMAIN@/images/mainmenu.css">
</head>
<body>
)",
                {{"TITLE", EscapeHtml(title)}, {"DOMAIN", std::string(gameDomain)}});
}

}  // namespace brannoc::demo
