#include "markup/classic_html.h"

#include "markup/body_markup.h"

namespace brannoc {

namespace {

// The entity that the browser's serializer may write for c inside a value: always for the
// quote, for "<" and ">" in newer engines. Empty for a character written as it stands.
std::string_view NativeEntityOf(char c) {
    switch (c) {
        case '"':
            return "&quot;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {};
    }
}

// Whether an attribute value, given as the browser's serializer escaped it, must be quoted in
// the classic form.
bool ClassicValueNeedsQuotes(std::string_view escapedValue) {
    if (escapedValue.empty() ||
        escapedValue.find_first_of(kClassicQuotedCharacters) != std::string_view::npos) {
        return true;
    }
    if (escapedValue.find('&') == std::string_view::npos) {
        return false;
    }
    for (const char c : kClassicQuotedCharacters) {
        const std::string_view entity = NativeEntityOf(c);
        if (!entity.empty() && escapedValue.find(entity) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The classic form leaves "<" and ">" bare inside values; some engines escape them.
void AppendUnescapedAngles(std::string& out, std::string_view value) {
    std::size_t at = 0;
    while (true) {
        const std::size_t amp = value.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(value.substr(at));
            return;
        }
        out.append(value.substr(at, amp - at));
        const std::string_view rest = value.substr(amp);
        if (rest.starts_with("&lt;")) {
            out += '<';
            at = amp + 4;
        } else if (rest.starts_with("&gt;")) {
            out += '>';
            at = amp + 4;
        } else {
            out += '&';
            at = amp + 1;
        }
    }
}

// Appends an attribute value given in either form, written as the classic form writes it.
void AppendClassicAttributeValue(std::string& out, std::string_view value) {
    const bool quoted = ClassicValueNeedsQuotes(value);
    if (quoted) {
        out += '"';
    }
    if (value.find('&') == std::string_view::npos) {
        out.append(value);
    } else {
        AppendUnescapedAngles(out, value);
    }
    if (quoted) {
        out += '"';
    }
}

}  // namespace

std::optional<ClassicBody> ClassicFromNative(std::string_view native) {
    ClassicBody body;
    body.text.reserve(native.size());
    MarkupScanner scanner(native);
    MarkupToken token;
    while (scanner.Next(token)) {
        if (token.kind != MarkupToken::Kind::StartTag || scanner.Attributes().empty()) {
            body.text.append(native.substr(token.begin, token.end - token.begin));
            continue;
        }
        body.text += '<';
        body.text.append(token.name);
        for (const MarkupToken::Attribute& attribute : scanner.Attributes()) {
            body.text += ' ';
            body.text.append(attribute.name);
            body.text += '=';
            AppendClassicAttributeValue(body.text, attribute.value);
        }
        body.text += '>';
    }
    if (!scanner.Balanced()) {
        return std::nullopt;
    }
    body.elementCount = scanner.ElementCount();
    return body;
}

}  // namespace brannoc
