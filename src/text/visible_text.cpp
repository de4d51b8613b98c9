#include "text/visible_text.h"

#include <cstdint>
#include <vector>

#include "text/html_entities.h"
#include "text/text_search.h"
#include "text/utf8.h"

namespace brannoc {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the tag starting at html[at] == '<' ends (one past its '>', or the end of the text: a
// tag cut off by the end shows nothing). A quoted attribute value may hold a '>'.
std::size_t TagEnd(std::string_view html, std::size_t at) {
    std::size_t i = at + 1;
    while (i < html.size() && html[i] != '>') {
        if (html[i] == '=') {
            std::size_t value = i + 1;
            while (value < html.size() && (html[value] == ' ' || html[value] == '\t' ||
                                           html[value] == '\n' || html[value] == '\r')) {
                ++value;
            }
            if (value < html.size() && (html[value] == '"' || html[value] == '\'')) {
                const std::size_t close = html.find(html[value], value + 1);
                if (close == std::string_view::npos) {
                    return html.size();
                }
                i = close;
            } else {
                i = value - 1;
            }
        }
        ++i;
    }
    return i < html.size() ? i + 1 : html.size();
}

// Whether the tag at html[at] opens the element name (any letter case), as "<script" followed
// by a blank, "/" or ">".
bool OpensElement(std::string_view html, std::size_t at, std::string_view name) {
    const std::string_view rest = html.substr(at + 1);
    if (rest.size() < name.size() || !EqualsAnyCase(rest.substr(0, name.size()), name)) {
        return false;
    }
    return rest.size() == name.size() ||
           std::string_view(" \t\r\n/>").find(rest[name.size()]) != std::string_view::npos;
}

// The end of the element whose opening tag ends at from: one past its closing tag's '>'.
std::size_t ElementEnd(std::string_view html, std::size_t from, std::string_view name) {
    const std::string closing = "</" + std::string(name);
    const Pos found = FindAnyCase(html.substr(from), closing);
    if (found == 0) {
        return html.size();
    }
    return TagEnd(html, from + static_cast<std::size_t>(found - 1));
}

// The text of html outside its tags, comments, scripts and style sheets; entities stay.
std::string WithoutMarkup(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        const char next = i + 1 < html.size() ? html[i + 1] : '\0';
        if (c != '<' || !(IsAsciiLetter(next) || next == '/' || next == '!' || next == '?')) {
            text += c;  // a "<" that opens no tag is shown as it is
            ++i;
            continue;
        }
        if (html.substr(i).starts_with("<!--")) {
            const std::size_t close = html.find("-->", i + 4);
            i = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        const std::size_t end = TagEnd(html, i);
        bool skipped = false;
        for (const std::string_view hidden : {"script", "style"}) {
            if (!skipped && OpensElement(html, i, hidden)) {
                i = ElementEnd(html, end, hidden);
                skipped = true;
            }
        }
        if (!skipped) {
            i = end;
        }
    }
    return text;
}

// The code point at text[at], moving at past it; a byte that starts no well-formed UTF-8
// sequence is U+FFFD and is passed by itself.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code;
}

bool IsWhiteSpace(std::uint32_t code) {
    return code == ' ' || (code >= 0x09 && code <= 0x0D) || code == 0xA0 || code == 0x85 ||
           code == 0x2028 || code == 0x2029;
}

// Control characters, and the marks that turn the direction of the text around: a name can
// make the rest of a line read backwards with them.
bool IsHidden(std::uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string VisibleText(std::string_view html, std::size_t maxChars) {
    const std::string text = DecodeEntities(WithoutMarkup(html));
    // The start of each character kept, and the one past the last.
    std::vector<std::size_t> starts;
    std::string line;
    line.reserve(text.size());
    bool blank = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t code = NextCodePoint(text, at);
        if (IsWhiteSpace(code)) {
            blank = !line.empty();
            continue;
        }
        if (IsHidden(code)) {
            continue;
        }
        if (blank) {
            starts.push_back(line.size());
            line += ' ';
            blank = false;
        }
        starts.push_back(line.size());
        AppendUtf8(line, code);
    }
    if (starts.size() <= maxChars) {
        return line;
    }
    if (maxChars == 0) {
        return {};
    }
    line.resize(starts[maxChars - 1]);
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line + std::string(kEllipsis);
}

std::string ShownName(std::string_view name) {
    return VisibleText(name, kShownNameChars);
}

}  // namespace brannoc
