/*
 * Turns page text into what a reader sees and back. WithoutOuterBlanks trims the outer run of
 * blanks and breaks; StripBreaks copies what is left without its inner breaks, and StrippedLength
 * gets the same length by subtracting those breaks instead. VisibleTextBetween finds the label
 * with FindAnyCase, then walks character by character past tags up to the terminator. EscapeHtml
 * and EscapeHtmlAttribute share one loop that differs only in the apostrophe.
 */
#include "text/html_text.h"

#include <algorithm>

#include "text/text_search.h"

namespace brannoc {

namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n' || c == '\t';
}

// The text without the blanks and breaks at both ends: once the breaks are out, the outer
// blanks are exactly those.
std::string_view WithoutOuterBlanks(std::string_view text) {
    const auto isOuter = [](char c) { return c == ' ' || IsBreak(c); };
    std::size_t first = 0;
    while (first < text.size() && isOuter(text[first])) {
        ++first;
    }
    std::size_t end = text.size();
    while (end > first && isOuter(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

}  // namespace

std::size_t StrippedLength(std::string_view text) {
    const std::string_view kept = WithoutOuterBlanks(text);
    // Counting the inner breaks gives the length without building the string: "\t a\nb \r" trims
    // to "a\nb", and 3 minus 1 break gives 2, the length of "ab".
    return kept.size() - static_cast<std::size_t>(std::count_if(kept.begin(), kept.end(), IsBreak));
}

std::string StripBreaks(std::string_view text) {
    // What is left is copied once, without the breaks inside it.
    const std::string_view kept = WithoutOuterBlanks(text);
    std::string stripped;
    stripped.reserve(kept.size());
    std::size_t from = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (IsBreak(kept[i])) {
            stripped.append(kept, from, i - from);
            from = i + 1;
        }
    }
    stripped.append(kept, from, kept.size() - from);
    return stripped;
}

std::string VisibleTextBetween(std::string_view text, std::string_view label,
                               std::string_view terminator) {
    // FindAnyCase counts from 1, so 0 means the label is absent in every letter case, and start -
    // 1 is the index of the match.
    const Pos start = FindAnyCase(text, label);
    if (start == 0) {
        return "Error";
    }
    std::string result;
    bool inTag = false;
    bool collecting = false;
    bool resumeAfterTag = false;
    for (std::size_t i = static_cast<std::size_t>(start - 1); i < text.size(); ++i) {
        const char c = text[i];
        // Tags pause collecting rather than end it. With label "Name:" and terminator " end",
        // "Name: <b>Bo</b> end" keeps " ", pauses at each "<", resumes at each ">" and stops at "
        // end", giving " Bo".
        if (c == '>') {
            inTag = false;
            if (resumeAfterTag) {
                collecting = true;
                resumeAfterTag = false;
            }
        } else if (c == '<') {
            inTag = true;
            if (collecting) {
                collecting = false;
                resumeAfterTag = true;
            }
        } else if (inTag) {
            continue;
        } else if (collecting) {
            // The terminator is tested only outside tags and before the character is kept, so it
            // never becomes part of the result.
            if (text.substr(i).starts_with(terminator)) {
                break;
            }
            result.push_back(c);
        } else if (text.substr(i).starts_with(label)) {
            i = i + label.size() - 1;  // to the label's last character (wraps back for "")
            collecting = true;
        }
    }
    return result;
}

namespace {

std::string Escaped(std::string_view text, bool apostrophe) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                // Only attribute text writes the apostrophe as "&#39;"; element text keeps it as
                // it is.
                escaped += apostrophe ? "&#39;" : "'";
                break;
            default:
                escaped.push_back(c);
        }
    }
    return escaped;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
    return Escaped(text, false);
}

std::string EscapeHtmlAttribute(std::string_view text) {
    return Escaped(text, true);
}

}  // namespace brannoc
