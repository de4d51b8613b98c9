#include "text/html_entities.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "text/utf8.h"

namespace brannoc {

namespace {

// A code point as UTF-8; one outside Unicode, or a surrogate, is not a character.
bool AppendCharacter(std::string& out, std::uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    AppendUtf8(out, code);
    return true;
}

// The character of the numeric entity body ("#38" or "#x26"), appended; false when it is none.
bool AppendNumeric(std::string& out, std::string_view body) {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return false;
    }
    return AppendCharacter(out, code);
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", "\xC2\xA0"},
}};

// The decoded character of the entity body between "&" and ";", appended; false when the
// body names no entity this reads.
bool AppendEntity(std::string& out, std::string_view body) {
    if (body.starts_with('#')) {
        return AppendNumeric(out, body);
    }
    for (const auto& [name, text] : kNamed) {
        if (body == name) {
            out += text;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DecodeEntities(std::string_view html) {
    constexpr std::size_t kLongestBody = 10;  // "#x10FFFF" and the names fit
    std::string text;
    text.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t amp = html.find('&', i);
        if (amp == std::string_view::npos) {
            text.append(html.substr(i));
            break;
        }
        text.append(html.substr(i, amp - i));
        const std::size_t semicolon = html.substr(amp + 1, kLongestBody + 1).find(';');
        if (semicolon != std::string_view::npos &&
            AppendEntity(text, html.substr(amp + 1, semicolon))) {
            i = amp + semicolon + 2;
        } else {
            text += '&';
            i = amp + 1;
        }
    }
    return text;
}

}  // namespace brannoc
