/*
 * Scans a page once, from left to right, into tags, text stretches and forms. Comments,
 * declarations and raw text elements are skipped whole, so nothing inside them yields a tag or a
 * text. PageReader drives the scan and ReadTag reads each tag. One form is open at a time and
 * collects the texts, inputs and formaction values met before its end tag. DecodeAttributeValue
 * later resolves references in the raw values, which the scan keeps as views into the page.
 */
#include "logins/login_forms.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

// Elements whose content a browser reads as text up to their own end tag, not as markup.
bool HoldsRawText(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kRaw = {
        "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"};
    for (const std::string_view raw : kRaw) {
        if (name == raw) {
            return true;
        }
    }
    return false;
}

// Where the end tag of a raw text element begins, at or after from; the page's end if none.
std::size_t RawTextEnd(std::string_view page, std::string_view name, std::size_t from) {
    // FindAnyCase counts from 1 and gives 0 for no match, hence the +1 on from and the at - 1 back
    // to a 0-based offset.
    const std::string closing = "</" + std::string(name);
    for (Pos at = FindAnyCase(page, closing, static_cast<Pos>(from) + 1); at > 0;
         at = FindAnyCase(page, closing, at + 1)) {
        const std::size_t after = static_cast<std::size_t>(at - 1) + closing.size();
        // A match counts only when a blank, "/", ">" or the page's end follows it, so "</scriptx"
        // inside a script does not end it while "</SCRIPT >" does.
        if (after >= page.size() || IsSpace(page[after]) || page[after] == '/' ||
            page[after] == '>') {
            return static_cast<std::size_t>(at - 1);
        }
    }
    return page.size();
}

// One attribute value starting at pos (after "=" and blanks): quoted, or bare up to a blank
// or ">". Returns where the attribute ends, npos when the page ends first.
std::size_t ReadValue(std::string_view page, std::size_t pos, HtmlAttribute& attribute) {
    const char quote = page[pos];
    if (quote == '"' || quote == '\'') {
        // A quoted value runs to the same quote character; with none, the tag never ends and is
        // dropped.
        const std::size_t close = page.find(quote, pos + 1);
        if (close == npos) {
            return npos;
        }
        attribute.value = page.substr(pos + 1, close - pos - 1);
        return close + 1;
    }
    std::size_t end = pos;
    while (end < page.size() && !IsSpace(page[end]) && page[end] != '>') {
        ++end;
    }
    attribute.value = page.substr(pos, end - pos);
    return end;
}

// Reads the attributes of a tag whose name ends at pos, up to its ">". False when the page
// ends first: a browser drops such a tag.
bool ReadAttributes(std::string_view page, std::size_t pos, HtmlTag& tag) {
    while (true) {
        const std::size_t gapStart = pos;
        while (pos < page.size() && (IsSpace(page[pos]) || page[pos] == '/')) {
            ++pos;
        }
        if (pos >= page.size()) {
            return false;
        }
        if (page[pos] == '>') {
            tag.end = pos + 1;
            // Only a "/" right before ">", with something skipped in this gap, makes the tag
            // self-closing: in <input a=b/> the bare value "b/" swallowed the slash, the gap is
            // empty, and insertAt is the ">".
            const bool selfClosing = pos > gapStart && page[pos - 1] == '/';
            tag.insertAt = selfClosing ? pos - 1 : pos;
            return true;
        }
        HtmlAttribute attribute;
        attribute.begin = pos;
        ++pos;  // a name may begin with "="
        while (pos < page.size() && !IsSpace(page[pos]) && page[pos] != '/' && page[pos] != '>' &&
               page[pos] != '=') {
            ++pos;
        }
        attribute.name = ToLowerAscii(page.substr(attribute.begin, pos - attribute.begin));
        attribute.end = pos;
        std::size_t next = pos;
        while (next < page.size() && IsSpace(page[next])) {
            ++next;
        }
        // Only an "=" after the name gives a value; otherwise the attribute is a bare name with an
        // empty value and ends at its name.
        if (next < page.size() && page[next] == '=') {
            ++next;
            while (next < page.size() && IsSpace(page[next])) {
                ++next;
            }
            if (next >= page.size()) {
                return false;
            }
            // An "=" followed at once by ">" leaves the value empty, and the next turn of the loop
            // closes the tag.
            pos = page[next] == '>' ? next : ReadValue(page, next, attribute);
            if (pos == npos) {
                return false;
            }
            attribute.end = pos;
        }
        tag.attributes.push_back(std::move(attribute));
    }
}

// Reads the tag whose "<" is at `at`; endTag when it is "</". False when the page ends first.
bool ReadTag(std::string_view page, std::size_t at, bool endTag, HtmlTag& tag) {
    tag.begin = at;
    // Steps over "<" or "</" to the name's first character, which Read has already checked is a
    // letter.
    std::size_t pos = at + (endTag ? 2 : 1);
    const std::size_t nameBegin = pos;
    while (pos < page.size() && !IsSpace(page[pos]) && page[pos] != '/' && page[pos] != '>') {
        ++pos;
    }
    tag.name = ToLowerAscii(page.substr(nameBegin, pos - nameBegin));
    return ReadAttributes(page, pos, tag);
}

// Past a comment, doctype or other markup declaration that begins at `at` with "<!", "<?"
// or an end tag without a name.
std::size_t SkipDeclaration(std::string_view page, std::size_t at) {
    // A comment ends at "-->" or "--!>", whichever comes first; "<!-->" and "<!--->" close at
    // once, and an unclosed comment runs to the page's end.
    if (page.substr(at, 4) == "<!--") {
        if (page.substr(at + 4, 1) == ">") {
            return at + 5;
        }
        if (page.substr(at + 4, 2) == "->") {
            return at + 6;
        }
        const std::size_t close = page.find("-->", at + 4);
        const std::size_t bang = page.find("--!>", at + 4);
        if (close == npos && bang == npos) {
            return page.size();
        }
        return close < bang ? close + 3 : bang + 4;
    }
    // Other declarations, and a "</" followed by no letter, run to the next ">", or to the page's
    // end without one.
    const std::size_t close = page.find('>', at + 2);
    return close == npos ? page.size() : close + 1;
}

// Collects the page's forms and texts, tag by tag.
class PageReader {
  public:
    explicit PageReader(std::string_view page) : page_(page) {}

    HtmlPage Read() {
        std::size_t pos = 0;
        std::size_t textStart = 0;
        while ((pos = page_.find('<', pos)) != npos) {
            const std::string_view rest = page_.substr(pos);
            // Only "<" followed by a letter, "</" followed by a letter, or "<!", "<?" or "</"
            // opens markup; any other "<", as in "a < b", stays text and the scan moves on by one.
            const bool endTag = rest.size() > 2 && rest[1] == '/' && IsAsciiLetter(rest[2]);
            const bool startTag = rest.size() > 1 && IsAsciiLetter(rest[1]);
            const bool declaration =
                rest.size() > 1 && (rest[1] == '!' || rest[1] == '?' || rest[1] == '/');
            if (!endTag && !startTag && !declaration) {
                ++pos;
                continue;
            }
            // The text before the markup is closed off here, so no text stretch ever includes a
            // tag.
            AddText(textStart, pos);
            if (declaration && !endTag) {
                pos = textStart = SkipDeclaration(page_, pos);
                continue;
            }
            HtmlTag tag;
            if (!ReadTag(page_, pos, endTag, tag)) {
                // An unfinished tag drops everything from its "<" on: no text is recorded after
                // it, and no later tag is read.
                textStart = page_.size();
                break;
            }
            pos = textStart = tag.end;
            if (endTag) {
                EndTag(tag);
            } else if (HoldsRawText(tag.name) || tag.name == "plaintext") {
                pos = textStart =
                    tag.name == "plaintext" ? page_.size() : RawTextEnd(page_, tag.name, pos);
            } else {
                StartTag(std::move(tag));
            }
        }
        AddText(textStart, page_.size());
        // A form left without an end tag stretches to the page's end.
        if (open_) {
            result_.forms.back().end = page_.size();
        }
        return std::move(result_);
    }

  private:
    void AddText(std::size_t begin, std::size_t end) {
        if (end <= begin) {
            return;
        }
        result_.texts.push_back({begin, end});
        if (open_) {
            result_.forms.back().texts.push_back({begin, end});
        }
    }

    void EndTag(const HtmlTag& tag) {
        // A stray </form> with no form open is ignored.
        if (tag.name == "form" && open_) {
            result_.forms.back().end = tag.end;
            open_ = false;
        }
    }

    void StartTag(HtmlTag tag) {
        if (tag.name == "base" && !result_.baseHref) {
            if (const HtmlAttribute* href = tag.Attribute("href")) {
                result_.baseHref = href->value;
            }
        }
        if (tag.name == "input") {
            tag.inputIndex = inputCount_++;
        }
        if (tag.name == "form") {
            // A form inside a form is dropped by the browser's parser.
            if (!open_) {
                result_.forms.push_back(HtmlForm{std::move(tag), page_.size(), {}, {}, {}});
                open_ = true;
            }
            return;
        }
        // Outside a form, only base and the input count matter; the rest of the tag is dropped.
        if (!open_) {
            return;
        }
        HtmlForm& form = result_.forms.back();
        if (const HtmlAttribute* formAction = tag.Attribute("formaction")) {
            form.formActions.push_back(formAction->value);
        }
        if (tag.name == "input") {
            form.inputs.push_back(std::move(tag));
        }
    }

    std::string_view page_;
    HtmlPage result_;
    bool open_ = false;
    std::size_t inputCount_ = 0;
};

// Reads a numeric character reference after "&#" at pos into decoded; the position after it,
// or npos when it stands for something this reader does not take.
std::size_t ReadNumericReference(std::string_view value, std::size_t pos, std::string& decoded) {
    const bool hex = pos < value.size() && (value[pos] == 'x' || value[pos] == 'X');
    pos += hex ? 1 : 0;
    unsigned long code = 0;
    const std::size_t digitsBegin = pos;
    for (; pos < value.size(); ++pos) {
        // Or-ing with 0x20 lowers ASCII letters, so "A" to "F" compare as "a" to "f"; decimal is
        // tested on the original character.
        const char c = static_cast<char>(value[pos] | 0x20);
        const bool decimal = value[pos] >= '0' && value[pos] <= '9';
        if (!decimal && !(hex && c >= 'a' && c <= 'f')) {
            break;
        }
        code = code * (hex ? 16 : 10) +
               static_cast<unsigned long>(decimal ? value[pos] - '0' : c - 'a' + 10);
        // Stopping as soon as the code reaches 0x80 also keeps it from overflowing on a long run
        // of digits; "&#128;" fails on its last digit.
        if (code >= 0x80) {
            return npos;  // only plain ASCII is taken at its word
        }
    }
    // "&#;", "&#x;" and "&#0;" all fail: there are no digits, or the code is zero.
    if (pos == digitsBegin || code == 0) {
        return npos;
    }
    decoded.push_back(static_cast<char>(code));
    // The closing ";" is optional: "&#65x" decodes to "A" and leaves "x" for the caller.
    return pos < value.size() && value[pos] == ';' ? pos + 1 : pos;
}

}  // namespace

const HtmlAttribute* HtmlTag::Attribute(std::string_view attributeName) const {
    for (const HtmlAttribute& attribute : attributes) {
        if (attribute.name == attributeName) {
            return &attribute;
        }
    }
    return nullptr;
}

HtmlPage ScanHtmlPage(std::string_view page) {
    return PageReader(page).Read();
}

std::size_t FindInTexts(std::string_view page, const std::vector<HtmlText>& texts,
                        std::string_view what, bool anyCase, std::size_t from) {
    for (const HtmlText& text : texts) {
        if (text.end <= from) {
            continue;
        }
        // A stretch that began before from is searched from from on; one that ends at or before
        // from is passed over.
        const std::size_t begin = std::max(text.begin, from);
        const std::string_view inside = page.substr(begin, text.end - begin);
        const Pos found = anyCase ? FindAnyCase(inside, what) : Find(inside, what);
        if (found > 0) {
            // found counts from 1 as well, so found - 1 is the offset inside the stretch.
            return begin + static_cast<std::size_t>(found - 1);
        }
    }
    return npos;
}

std::optional<std::string> DecodeAttributeValue(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}}};
    std::string decoded;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t amp = value.find('&', pos);
        decoded.append(value.substr(pos, amp == npos ? npos : amp - pos));
        if (amp == npos) {
            break;
        }
        pos = amp + 1;
        if (pos < value.size() && value[pos] == '#') {
            // A numeric reference that cannot be read rejects the whole value.
            pos = ReadNumericReference(value, pos + 1, decoded);
            if (pos == npos) {
                return std::nullopt;
            }
            continue;
        }
        // In "a & b", or with a trailing "&", the "&" is kept; an "&" followed by a letter or
        // digit must start a known name, so "&x" fails the value.
        if (pos >= value.size() || !IsAsciiAlnum(value[pos])) {
            decoded.push_back('&');  // a lone "&" is itself
            continue;
        }
        bool known = false;
        for (const auto& [name, character] : kNamed) {
            // Named references need their ";": "&amp" without it is unknown and fails.
            if (value.substr(pos).starts_with(name)) {
                decoded.push_back(character);
                pos += name.size();
                known = true;
                break;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    return decoded;
}

}  // namespace brannoc
