#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace brannoc {

// One piece of a body's markup as a browser serializes it: every element written with its end
// tag unless void, attribute values in double quotes or bare, text escaped.
struct MarkupToken {
    enum class Kind { Text, RawText, Comment, StartTag, EndTag };
    struct Attribute {
        std::string_view name;
        std::string_view value;  // as written, without its quotes
        bool quoted = false;
    };

    Kind kind = Kind::Text;
    std::size_t begin = 0;  // byte offsets in the scanned text
    std::size_t end = 0;
    std::string_view name;  // of a tag
    bool isVoid = false;    // a start tag without content or end tag
    // The element a start or end tag belongs to, numbered in document order as the browser's
    // getElementsByTagName("*") on the body numbers them; -1 inside a template's content,
    // which that list leaves out.
    long element = -1;
    // The element whose content holds the token: -1 for the body itself, -2 inside a template.
    long parent = -1;
};

// Reads the markup token by token, keeping the open elements. Fails (Next returns false and
// Failed() holds) on anything a browser's serializer does not write: an end tag that closes
// no open element, a tag that does not end, a doctype or processing instruction.
class MarkupScanner {
  public:
    // Lenient reads markup as people write it: names in any letter case, values in either
    // quote or none, attributes without values.
    enum class Form { Serialized, Lenient };
    explicit MarkupScanner(std::string_view html, Form form = Form::Serialized);

    // The next token into token, reusing its storage; false at the end or on failure.
    bool Next(MarkupToken& token);
    bool Failed() const { return failed_; }
    // At the end: every element closed again.
    bool Balanced() const { return !failed_ && open_.empty(); }
    long ElementCount() const { return elements_; }
    const std::vector<MarkupToken::Attribute>& Attributes() const { return attributes_; }

  private:
    bool Fail();
    bool ReadStartTag(MarkupToken& token);
    bool ReadEndTag(MarkupToken& token);

    struct Open {
        std::string_view name;
        long element;
        bool rawText;
        bool templateContent;  // this element is a template
    };

    bool StartsMarkup(std::size_t at) const;
    bool SameName(std::string_view a, std::string_view b) const;
    bool ReadLenientAttribute(std::size_t& at);
    bool ReadLenientAttributes(std::size_t& at);
    bool ReadSerializedAttributes(std::size_t& at);
    void OpenElement(MarkupToken& token);

    std::string_view html_;
    Form form_;
    std::size_t position_ = 0;
    std::vector<Open> open_;
    std::vector<MarkupToken::Attribute> attributes_;
    long elements_ = 0;
    int templateDepth_ = 0;
    bool failed_ = false;
};

// The void elements of HTML, and those whose text is written without entities.
bool IsVoidElementName(std::string_view name);
bool IsRawTextElementName(std::string_view name);

}  // namespace brannoc
