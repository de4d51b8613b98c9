#include "markup/classic_html.h"

#include "markup/body_markup.h"

namespace brannoc {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Whether an attribute value must be quoted in the classic form: it is empty or holds a blank,
// a quote, an apostrophe, "<", ">", "=" or a backtick (values given as escaped text).
bool ClassicValueNeedsQuotes(std::string_view escapedValue) {
    if (escapedValue.empty()) {
        return true;
    }
    for (const char c : escapedValue) {
        if (IsBlank(c) || c == '\'' || c == '<' || c == '>' || c == '=' || c == '`') {
            return true;
        }
    }
    // Escaped forms of characters that need quotes ("<" and ">" are escaped by newer engines).
    return escapedValue.find("&quot;") != std::string_view::npos ||
           escapedValue.find("&lt;") != std::string_view::npos ||
           escapedValue.find("&gt;") != std::string_view::npos;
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
