/*
 * Splits a body's markup into text, raw text, comment and tag tokens, one per Next call, while a
 * stack of open elements checks that every end tag closes the innermost open element. Next picks
 * the token kind from the open stack and the next characters, and hands tags to ReadStartTag and
 * ReadEndTag. Start tags read their attributes into the shared attributes_ list, which is cleared
 * at each start tag, and OpenElement numbers the element and pushes it unless it is void. The
 * element numbers and the template depth together give each token's element and parent. Any
 * failure sets failed_, and from then on Next returns false.
 */
#include "markup/body_markup.h"

#include <algorithm>
#include <array>

#include "text/find_any_case.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// Compared byte for byte, so a Lenient scan looks names up in lower case (see OpenElement). A void
// element is never pushed on the open stack, so an end tag for one always fails.
constexpr std::array<std::string_view, 18> kVoidElements = {
    "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr",
    "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};

// An element named here has its content read as one RawText token up to its own end tag, so a "<"
// inside a script or style never starts a tag.
constexpr std::array<std::string_view, 8> kRawTextElements = {
    "iframe", "noembed", "noframes", "noscript", "plaintext", "script", "style", "xmp"};

// Space, tab, line feed, form feed and carriage return; these are the blanks that separate names
// and attributes in Lenient form.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace

bool IsVoidElementName(std::string_view name) {
    return std::find(kVoidElements.begin(), kVoidElements.end(), name) != kVoidElements.end();
}

bool IsRawTextElementName(std::string_view name) {
    return std::find(kRawTextElements.begin(), kRawTextElements.end(), name) !=
           kRawTextElements.end();
}

// The scanner keeps only a view of html, so the text must outlive the scanner and every token name
// and attribute read from it.
MarkupScanner::MarkupScanner(std::string_view html, Form form) : html_(html), form_(form) {}

// Serialized names must match byte for byte. Lenient names must have equal length and match in any
// letter case, so "SCRIPT" closes "script".
bool MarkupScanner::SameName(std::string_view a, std::string_view b) const {
    if (form_ == Form::Serialized) {
        return a == b;
    }
    return a.size() == b.size() && any_case::MatchesAt(a, 0, b);
}

// name, name=value, name='value' or name="value", blanks around "=".
bool MarkupScanner::ReadLenientAttribute(std::size_t& at) {
    // Called only on a character that is not blank, "/" or ">", so the name takes at least one
    // character and the caller's loop always advances. An "=" ends the name only past its first
    // character.
    const std::size_t nameBegin = at;
    while (at < html_.size() && !IsBlank(html_[at]) && html_[at] != '>' && html_[at] != '/' &&
           (html_[at] != '=' || at == nameBegin)) {
        ++at;
    }
    MarkupToken::Attribute attribute;
    attribute.name = html_.substr(nameBegin, at - nameBegin);
    std::size_t next = at;
    while (next < html_.size() && IsBlank(html_[next])) {
        ++next;
    }
    // Blanks before "=" are looked past but not consumed. Without an "=", at stays right after the
    // name, the blanks are left to ReadLenientAttributes, and the attribute keeps an empty,
    // unquoted value.
    if (next < html_.size() && html_[next] == '=') {
        at = next + 1;
        while (at < html_.size() && IsBlank(html_[at])) {
            ++at;
        }
        if (at >= html_.size()) {
            return false;
        }
        // A quoted value runs to the next quote of the same kind, with no escapes. In
        // title='it"s', the double quote is part of the value.
        if (html_[at] == '"' || html_[at] == '\'') {
            const std::size_t close = html_.find(html_[at], at + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            attribute.value = html_.substr(at + 1, close - at - 1);
            attribute.quoted = true;
            at = close + 1;
        } else {
            // A bare value ends only at a blank or ">", so "/" stays in it: href=a/b/ gives
            // "a/b/".
            const std::size_t valueBegin = at;
            while (at < html_.size() && !IsBlank(html_[at]) && html_[at] != '>') {
                ++at;
            }
            attribute.value = html_.substr(valueBegin, at - valueBegin);
        }
    }
    attributes_.push_back(attribute);
    // False when the attribute runs to the end of the text, because the tag then has no ">".
    return at < html_.size();
}

// A serializer escapes every "<" of text; people leave one bare before anything but a letter.
bool MarkupScanner::StartsMarkup(std::size_t at) const {
    // In Lenient form a "<" starts markup only before "/", "!" or an ASCII letter, so "a < b" and
    // "<3" stay text. A "<" as the last character counts as markup, which makes ReadStartTag fail.
    if (form_ == Form::Serialized || at + 1 >= html_.size()) {
        return true;
    }
    const char next = html_[at + 1];
    return next == '/' || next == '!' || (next >= 'a' && next <= 'z') ||
           (next >= 'A' && next <= 'Z');
}

// The flag sticks: Next returns false at once from then on, so a caller can tell a failure from
// the end of the text only through Failed().
bool MarkupScanner::Fail() {
    failed_ = true;
    return false;
}

bool MarkupScanner::Next(MarkupToken& token) {
    if (failed_ || position_ >= html_.size()) {
        return false;
    }
    token.begin = position_;
    token.name = {};
    token.isVoid = false;
    token.element = -1;
    // A start tag's parent is the innermost open element, or -2 when any template is open
    // (templateDepth_ > 0). ReadEndTag replaces this value for end tags.
    if (!open_.empty()) {
        token.parent = templateDepth_ > 0 ? -2 : open_.back().element;
    } else {
        token.parent = -1;
    }

    if (!open_.empty() && open_.back().rawText) {
        // Text written as it stands runs to its element's end tag, whatever it holds.
        const std::string_view name = open_.back().name;
        std::size_t at = position_;
        while (true) {
            at = html_.find("</", at);
            if (at == std::string_view::npos) {
                return Fail();
            }
            // A match needs the open element's name followed directly by ">". Inside a script,
            // "</b>" or "</scripts>" is skipped and the search resumes two bytes further on.
            if (SameName(html_.substr(at + 2, name.size()), name) &&
                at + 2 + name.size() < html_.size() && html_[at + 2 + name.size()] == '>') {
                break;
            }
            at += 2;
        }
        // An empty run, or the call after a RawText token whose end left position_ on the end tag,
        // reads that end tag. So <script>x</script> gives RawText "x" and then an EndTag.
        if (at == position_) {
            return ReadEndTag(token);
        }
        token.kind = MarkupToken::Kind::RawText;
        token.end = at;
        position_ = at;
        return true;
    }

    // Text runs to the next "<" that starts markup, or to the end of the text if there is none.
    // Starting the search one past position_ lets a "<" that starts no markup begin the text.
    if (html_[position_] != '<' || !StartsMarkup(position_)) {
        std::size_t lt = html_.find('<', position_ + 1);
        while (lt != std::string_view::npos && !StartsMarkup(lt)) {
            lt = html_.find('<', lt + 1);
        }
        token.kind = MarkupToken::Kind::Text;
        token.end = lt == std::string_view::npos ? html_.size() : lt;
        position_ = token.end;
        return true;
    }
    // Tags inside a comment are neither opened nor closed. A comment without "-->" fails.
    if (html_.substr(position_, 4) == "<!--") {
        const std::size_t close = html_.find("-->", position_ + 4);
        if (close == std::string_view::npos) {
            return Fail();
        }
        token.kind = MarkupToken::Kind::Comment;
        token.end = close + 3;
        position_ = token.end;
        return true;
    }
    if (html_.substr(position_, 2) == "</") {
        return ReadEndTag(token);
    }
    return ReadStartTag(token);
}

// Everything between "</" and ">" is the name, so "</p >" does not match an open p and fails. An
// end tag must close the innermost open element; it never implies closing others.
bool MarkupScanner::ReadEndTag(MarkupToken& token) {
    const std::size_t close = html_.find('>', position_ + 2);
    if (close == std::string_view::npos || open_.empty()) {
        return Fail();
    }
    const std::string_view name = html_.substr(position_ + 2, close - position_ - 2);
    if (!SameName(name, open_.back().name)) {
        return Fail();
    }
    token.kind = MarkupToken::Kind::EndTag;
    token.name = name;
    token.element = open_.back().element;
    // Closing the template itself leaves its content, so elements after it are numbered again.
    if (open_.back().templateContent) {
        --templateDepth_;
    }
    open_.pop_back();
    // The end tag's parent is the element around the one it closes, or -2 while an outer template
    // is still open.
    token.parent = open_.empty() ? -1 : (templateDepth_ > 0 ? -2 : open_.back().element);
    token.end = close + 1;
    position_ = token.end;
    return true;
}

bool MarkupScanner::ReadStartTag(MarkupToken& token) {
    // Serialized names end only at a space or ">". Lenient ones also end at any blank or "/", so
    // <br/> is named "br".
    std::size_t at = position_ + 1;
    const std::size_t nameBegin = at;
    while (at < html_.size() && html_[at] != ' ' && html_[at] != '>' &&
           (form_ == Form::Serialized || (!IsBlank(html_[at]) && html_[at] != '/'))) {
        ++at;
    }
    if (at == nameBegin || at >= html_.size()) {
        return Fail();  // "<" in text is always escaped, so this is no tag of ours
    }
    const std::string_view name = html_.substr(nameBegin, at - nameBegin);
    if (name.front() == '!' || name.front() == '?' || name.front() == '/') {
        return Fail();  // doctype, processing instruction
    }
    attributes_.clear();
    // A Lenient tag reads its attributes up to ">" first. The serialized reader then sees ">" at
    // once and takes nothing more, so both forms reach the same ">" check.
    if (form_ == Form::Lenient && !ReadLenientAttributes(at)) {
        return Fail();
    }
    if (!ReadSerializedAttributes(at) || html_[at] != '>') {
        return Fail();
    }
    token.kind = MarkupToken::Kind::StartTag;
    token.name = name;
    token.end = at + 1;
    position_ = token.end;
    // Numbering happens only after the whole tag has been read, so a tag that fails takes no
    // number.
    OpenElement(token);
    return true;
}

// Up to the tag's ">", which at is left on; false when the tag does not end.
bool MarkupScanner::ReadLenientAttributes(std::size_t& at) {
    while (true) {
        while (at < html_.size() && (IsBlank(html_[at]) || html_[at] == '/')) {
            ++at;
        }
        if (at >= html_.size()) {
            return false;
        }
        if (html_[at] == '>') {
            return true;
        }
        if (!ReadLenientAttribute(at)) {
            return false;
        }
    }
}

// Each attribute after one blank, its value in double quotes or bare; at is left on the first
// character after them, inside the text. False on anything else.
bool MarkupScanner::ReadSerializedAttributes(std::size_t& at) {
    // Each attribute needs exactly one space before it and an "=". Two spaces give an empty name
    // and fail, as does a name with no value, as in <input disabled>.
    while (html_[at] == ' ') {
        ++at;
        const std::size_t attributeBegin = at;
        // A name never holds a blank, ">" or "=" past its first character.
        while (at < html_.size() && html_[at] != '=' && html_[at] != ' ' && html_[at] != '>') {
            ++at;
        }
        if (at == attributeBegin || at >= html_.size() || html_[at] != '=') {
            return false;
        }
        MarkupToken::Attribute attribute;
        attribute.name = html_.substr(attributeBegin, at - attributeBegin);
        ++at;
        if (at < html_.size() && html_[at] == '"') {
            const std::size_t close = html_.find('"', at + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            attribute.value = html_.substr(at + 1, close - at - 1);
            attribute.quoted = true;
            at = close + 1;
        } else {
            const std::size_t valueBegin = at;
            while (at < html_.size() && html_[at] != ' ' && html_[at] != '>') {
                // A bare value that holds a double quote, or is empty, fails.
                if (html_[at] == '"') {
                    return false;
                }
                ++at;
            }
            if (at == valueBegin) {
                return false;
            }
            attribute.value = html_.substr(valueBegin, at - valueBegin);
        }
        // A tag cut off after a value has no ">" and fails here. This check also keeps html_[at]
        // in range for the loop test.
        if (at >= html_.size()) {
            return false;
        }
        attributes_.push_back(attribute);
    }
    return true;
}

// Numbers the element of a start tag and keeps it open unless it is void.
void MarkupScanner::OpenElement(MarkupToken& token) {
    const bool inTemplate = templateDepth_ > 0;
    // Elements inside template content get -1 and don't advance elements_, matching the browser's
    // count. The template element itself is numbered, because the depth rises only after it is
    // pushed.
    token.element = inTemplate ? -1 : elements_++;
    // Lenient names are lowered only for the lookups. token.name and the open entry keep the name
    // as written, and SameName compares it in any case.
    const std::string lower = form_ == Form::Lenient ? ToLowerAscii(token.name) : std::string();
    const std::string_view known = form_ == Form::Lenient ? std::string_view(lower) : token.name;
    token.isVoid = IsVoidElementName(known);
    if (!token.isVoid) {
        const bool isTemplate = known == "template";
        // The open entry records -2 for elements inside template content; this is the parent that
        // later tokens report.
        open_.push_back(
            {token.name, inTemplate ? -2 : token.element, IsRawTextElementName(known), isTemplate});
        if (isTemplate) {
            ++templateDepth_;
        }
    }
}

}  // namespace brannoc
