#include "encyclopedia/encyclopedia_fetch.h"

#include <cstddef>

#include "files/path_text.h"
#include "files/text_file.h"
#include "text/failure.h"
#include "text/html_text.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr std::string_view kLinkStart = "A href";

// The list holds as many links as the page has: it is counted as far as memory goes.
void AddLinkItem(std::vector<std::string>& list, std::string item) {
    list.push_back(std::move(item));
}

}  // namespace

std::string EscapedItem(std::string_view item) {
    if (item == kRecordEnd) {
        // Extracted items never end in a blank, so "END " is free to stand for the text.
        return std::string(kRecordEnd) + ' ';
    }
    return std::string(item);
}

std::string GetUrl(HttpClient& http, const std::string& address) {
    try {
        return http.Get(address);
    } catch (...) {
        return {};  // a page that can't be had is an empty page to the callers
    }
}

std::vector<std::string> ListLinks(std::string_view page, std::string_view find,
                                   std::string_view stop) {
    std::vector<std::string> list;
    const Pos found = FindAnyCase(page, find);
    if (found == 0) {
        return list;
    }
    const std::size_t end = page.size();
    std::size_t p = static_cast<std::size_t>(found - 1) + find.size();
    bool inLink = false;
    std::string accumulator;
    while (p < end) {
        if (!inLink) {
            if (page.substr(p).starts_with(stop)) {
                break;
            }
            if (p + kLinkStart.size() <= end &&
                EqualsAnyCase(page.substr(p, kLinkStart.size()), kLinkStart)) {
                const std::size_t equals = page.find('=', p + kLinkStart.size());
                if (equals == std::string_view::npos) {
                    break;
                }
                p = equals;
                inLink = true;
            }
        } else {
            const char c = page[p];
            if (c == '>') {
                std::string address = StripBreaks(accumulator);
                if (!address.empty()) {
                    if (FindAnyCase(address, "index.") != 0) {
                        // An index link: its address stays collected, so every later link's
                        // address holds "index." too and nothing more is listed.
                        inLink = false;
                    } else {
                        AddLinkItem(list, std::move(address));
                        accumulator.clear();
                    }
                }
            } else if (c == '<') {
                std::string text = StripBreaks(accumulator);
                if (!text.empty()) {
                    AddLinkItem(list, std::move(text));
                }
                accumulator.clear();
                inLink = false;
            } else if (c != '"') {
                accumulator.push_back(c);
            }
        }
        ++p;
    }
    return list;
}

std::string PageRecord(std::string_view page, std::string_view title, std::string_view stopText) {
    const std::vector<std::string> items = ExtractTextItems(page, title, stopText);
    std::string record;
    const auto addLine = [&record](std::string_view item) {
        record += '"';
        record += item;
        record += '"';
        record += kNewLine;
    };
    addLine(EscapedItem(title));
    for (const std::string& item : items) {
        addLine(EscapedItem(item));
    }
    addLine(kRecordEnd);
    return record;
}

void AppendPageRecord(std::string_view page, std::string_view title, std::string_view stopText,
                      std::string_view fileName, std::string_view folder) {
    std::string record = PageRecord(page, title, stopText);
    // AppendTextFile ends the text with the record's last line end.
    record.resize(record.size() - 2);
    AppendTextFile(record, fileName, folder, folder);
}

std::string EncyclopediaFileName(std::string_view linkText, std::string_view suffix) {
    return PortableFileName(EncodeForFileName(linkText) + std::string(suffix));
}

}  // namespace brannoc
