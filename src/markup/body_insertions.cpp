#include "markup/body_insertions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "markup/body_markup.h"

namespace brannoc {

namespace {

// More pieces than this is no insertion but a rewrite.
constexpr std::size_t kMaxInsertions = 2000;
// How far an insertion may be moved to the left to find a place between tags.
constexpr std::size_t kMaxSlide = 512;

struct RawInsertion {
    std::size_t at;  // in the markup read
    std::string_view text;
};

struct Point {
    long anchorElement = -1;
    bool afterAnchor = false;
    std::string_view anchorName;
    long units = 0;
};

std::size_t CommonRun(std::string_view a, std::size_t at, std::string_view b, std::size_t bt) {
    std::size_t n = 0;
    const std::size_t most = std::min(a.size() - at, b.size() - bt);
    constexpr std::size_t kBlock = 64;
    while (n + kBlock <= most && std::memcmp(a.data() + at + n, b.data() + bt + n, kBlock) == 0) {
        n += kBlock;
    }
    while (n < most && a[at + n] == b[bt + n]) {
        ++n;
    }
    return n;
}

// Where the markup read from a goes on in the markup written after b: the insertion at a ends
// there. The first place where a short stretch of it comes again is taken, unless a longer
// stretch comes again soon after (the short one then was part of the inserted text).
std::size_t ResumePoint(std::string_view read, std::size_t a, std::string_view written,
                        std::size_t b) {
    constexpr std::size_t kShort = 16;
    constexpr std::size_t kLong = 64;
    constexpr std::size_t kLookFurther = 8192;
    std::size_t resume = written.find(read.substr(a, kShort), b + 1);
    if (resume == std::string_view::npos) {
        // Insertions closer together than the short stretch: look near for a few characters.
        const std::size_t near =
            written.substr(0, b + 1 + kLookFurther).find(read.substr(a, 4), b + 1);
        return near;
    }
    const std::size_t run = CommonRun(read, a, written, resume);
    if (run >= kLong || a + run == read.size()) {
        return resume;
    }
    const std::size_t further =
        written.substr(0, resume + 1 + kLookFurther).find(read.substr(a, kLong), resume + 1);
    return further != std::string_view::npos ? further : resume;
}

// The written markup as the markup read with pieces inserted, each at its rightmost place.
std::optional<std::vector<RawInsertion>> FindInsertions(std::string_view read,
                                                        std::string_view written) {
    std::vector<RawInsertion> found;
    std::size_t a = 0;
    std::size_t b = 0;
    while (true) {
        const std::size_t run = CommonRun(read, a, written, b);
        a += run;
        b += run;
        if (a == read.size()) {
            if (b < written.size()) {
                found.push_back({a, written.substr(b)});
            }
            return found;
        }
        if (b == written.size() || found.size() >= kMaxInsertions) {
            return std::nullopt;
        }
        const std::size_t resume = ResumePoint(read, a, written, b);
        if (resume == std::string_view::npos) {
            return std::nullopt;
        }
        found.push_back({a, written.substr(b, resume - b)});
        b = resume;
    }
}

// UTF-16 units of escaped text; false if it holds an entity the serializer does not write.
// With stop, counts only up to that byte, which must begin a character.
bool TextUnits(std::string_view text, bool escaped, long& units, std::size_t stop) {
    std::size_t at = 0;
    while (at < stop) {
        const char c = text[at];
        if (escaped && c == '&') {
            const std::string_view rest = text.substr(at);
            std::size_t length = 0;
            for (const std::string_view entity : {"&amp;", "&lt;", "&gt;", "&nbsp;"}) {
                if (rest.starts_with(entity)) {
                    length = entity.size();
                }
            }
            if (length == 0) {
                return false;
            }
            at += length;
            ++units;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return at == stop;
}

// The tags and comments of the markup read, without its text: what names a place in it.
class ReadMarkup {
  public:
    explicit ReadMarkup(std::string_view html) : html_(html) {
        // One allocation of the right size: a long page would otherwise be copied over and
        // over into fresh memory as the list grows.
        std::size_t tags = 0;
        for (const char* at = html.data();
             (at = static_cast<const char*>(std::memchr(at, '<', html.data() + html.size() - at)));
             ++at) {
            ++tags;
        }
        marks_.reserve(tags);
        MarkupScanner scanner(html);
        MarkupToken token;
        while (scanner.Next(token)) {
            if (token.kind == MarkupToken::Kind::Text || token.kind == MarkupToken::Kind::RawText) {
                continue;
            }
            const bool opaque = token.kind == MarkupToken::Kind::StartTag &&
                                (IsRawTextElementName(token.name) || token.name == "template");
            marks_.push_back(
                {static_cast<std::uint32_t>(token.begin), static_cast<std::uint32_t>(token.end),
                 static_cast<std::int32_t>(token.element), static_cast<std::int32_t>(token.parent),
                 token.kind, token.isVoid, opaque});
        }
        valid_ = scanner.Balanced() && html.size() < 0xFFFFFFFFu;
        elementCount_ = scanner.ElementCount();
    }

    bool Valid() const { return valid_; }
    long ElementCount() const { return elementCount_; }

    // The place in the page of a point of the markup, if one can be named there.
    std::optional<Point> PointAt(std::size_t at) const {
        auto next = std::lower_bound(
            marks_.begin(), marks_.end(), at,
            [](const Mark& mark, std::size_t where) { return mark.begin < where; });
        long units = 0;
        // The text before the point, back to the mark before it.
        std::size_t textBegin = next == marks_.begin() ? 0 : std::prev(next)->end;
        if (at < textBegin) {
            return std::nullopt;  // inside a tag or a comment
        }
        if (!TextUnits(html_.substr(textBegin), true, units, at - textBegin)) {
            return std::nullopt;  // inside an entity or a character
        }
        // Back to the tag before it, over comments and text.
        for (auto mark = next; mark != marks_.begin();) {
            --mark;
            switch (mark->kind) {
                case MarkupToken::Kind::Comment: {
                    const std::string_view data =
                        html_.substr(mark->begin + 4, mark->end - mark->begin - 7);
                    units += 7;
                    if (!TextUnits(data, false, units, data.size())) {
                        return std::nullopt;
                    }
                    textBegin = mark == marks_.begin() ? 0 : std::prev(mark)->end;
                    if (!TextUnits(html_.substr(textBegin), true, units, mark->begin - textBegin)) {
                        return std::nullopt;
                    }
                    break;
                }
                case MarkupToken::Kind::StartTag:
                    if (mark->element < 0 || mark->opaque || (mark->isVoid && mark->parent == -2)) {
                        return std::nullopt;  // in a script, a style or a template
                    }
                    return Point{mark->element, mark->isVoid, NameOf(*mark), units};
                case MarkupToken::Kind::EndTag:
                    if (mark->element < 0 || mark->parent == -2) {
                        return std::nullopt;
                    }
                    return Point{mark->element, true, NameOf(*mark), units};
                default:
                    return std::nullopt;
            }
        }
        return Point{-1, false, {}, units};
    }

  private:
    struct Mark {
        std::uint32_t begin;
        std::uint32_t end;
        std::int32_t element;
        std::int32_t parent;
        MarkupToken::Kind kind;
        bool isVoid;
        bool opaque;  // a start tag whose content has no places of ours
    };

    std::string_view NameOf(const Mark& mark) const {
        const std::size_t begin = mark.begin + (mark.kind == MarkupToken::Kind::EndTag ? 2 : 1);
        const std::size_t end = html_.find_first_of(" >", begin);
        return html_.substr(begin, end - begin);
    }

    std::string_view html_;
    std::vector<Mark> marks_;
    bool valid_ = false;
    long elementCount_ = 0;
};

bool IsBalanced(std::string_view fragment) {
    MarkupScanner scanner(fragment, MarkupScanner::Form::Lenient);
    MarkupToken token;
    while (scanner.Next(token)) {
    }
    return scanner.Balanced();
}

}  // namespace

std::optional<BodyInsertionPlan> PlanBodyInsertions(std::string_view read,
                                                    std::string_view written) {
    const std::optional<std::vector<RawInsertion>> raw = FindInsertions(read, written);
    if (!raw) {
        return std::nullopt;
    }
    const ReadMarkup markup(read);
    if (!markup.Valid()) {
        return std::nullopt;
    }

    BodyInsertionPlan plan;
    plan.elementCount = markup.ElementCount();
    std::size_t lowest = 0;
    for (const RawInsertion& insertion : *raw) {
        const std::size_t length = insertion.text.size();
        const std::size_t at = insertion.at;
        // The same result comes from moving the piece left while the character before it
        // equals its last one; that may put it between tags.
        std::size_t slide = 0;
        while (slide < kMaxSlide && at - slide > lowest) {
            const char last =
                slide < length ? insertion.text[length - 1 - slide] : read[at - slide + length - 1];
            if (read[at - slide - 1] != last) {
                break;
            }
            ++slide;
        }
        std::string extended(read.substr(at - slide, slide));
        extended.append(insertion.text);
        bool placed = false;
        for (std::size_t k = 0; k <= slide && !placed; ++k) {
            const std::optional<Point> point = markup.PointAt(at - k);
            if (!point) {
                continue;
            }
            const std::string_view piece = std::string_view(extended).substr(slide - k, length);
            if (!IsBalanced(piece)) {
                continue;
            }
            plan.insertions.push_back(BodyInsertion{point->anchorElement, point->afterAnchor,
                                                    std::string(point->anchorName), point->units,
                                                    std::string(piece), at - k});
            lowest = at - k + 1;
            placed = true;
        }
        if (!placed) {
            return std::nullopt;
        }
    }

    return plan;
}

}  // namespace brannoc
