// The visible text items of a page: one scan over the page that passes over everything that
// can't change its state at once.
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/byte_set.h"
#include "text/failure.h"
#include "text/html_text.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// The cleaning step counts an item's characters in 16 bits.
constexpr std::size_t kMaxItemLength = 32767;

// The text of the item being read. Page text is only noted as a stretch of the page until
// other text joins it, so that most items are read straight from the page.
class ItemText {
  public:
    explicit ItemText(std::string_view page) : page_(page) {}

    bool Empty() const { return copied_.empty() && from_ == to_; }

    // The page's characters in [from, to).
    void AppendPage(std::size_t from, std::size_t to) {
        if (from == to) {
            return;
        }
        if (from_ != to_ && to_ != from) {
            Flush();
        }
        if (from_ == to_) {
            from_ = from;
        }
        to_ = to;
    }

    void AppendOther(std::string_view text) {
        Flush();
        copied_.append(text);
    }

    // The whole text, valid until the next change.
    std::string_view View() {
        if (copied_.empty()) {
            return page_.substr(from_, to_ - from_);
        }
        Flush();
        return copied_;
    }

    void Clear() {
        copied_.clear();
        from_ = to_ = 0;
    }

  private:
    void Flush() {
        copied_.append(page_, from_, to_ - from_);
        from_ = to_ = 0;
    }

    std::string_view page_;
    std::string copied_;
    std::size_t from_ = 0;
    std::size_t to_ = 0;
};

// A text that begins with "<" or ">" can't match at a visible character: those two are always
// taken as tag brackets first.
bool CanMatchVisibly(std::string_view what) {
    return !what.empty() && what.front() != '<' && what.front() != '>';
}

// The scan of the page character by character, tested in a fixed order at each position. It
// moves from one character that can matter in its current state to the next.
class TextItemScanner {
  public:
    TextItemScanner(std::string_view page, std::string_view title, std::string_view stopText,
                    std::size_t keep)
        : keep_(keep),
          page_(page),
          accumulator_(page),
          title_(title),
          stop_(stopText),
          lowerStop_(ToLowerAscii(stopText)),
          inTagBytes_({'<', '>'}),
          beforeTitleBytes_({'<', CanMatchVisibly(title) ? title.front() : '<'}),
          textBytes_({'<', '>', '"', CanMatchVisibly(stopText) ? stopText.front() : '"',
                      CanMatchVisibly(stopText) ? lowerStop_.front() : '"'}) {}

    std::vector<std::string> Run() {
        while (!finished_ && pos_ < page_.size()) {
            if (inTag_) {
                ScanTag();
            } else if (!titleFound_) {
                ScanBeforeTitle();
            } else if (ScanText()) {
                break;  // the stop text ends the scan; the accumulator is dropped
            }
        }
        return std::move(items_);
    }

  private:
    // Both forms of the stop text have its length; their last letters rule out most places.
    bool StopsAt(std::size_t at) const {
        const std::string_view rest = page_.substr(at);
        if (rest.size() < stop_.size()) {
            return false;
        }
        const char last = rest[stop_.size() - 1];
        if (last != stop_.back() && last != lowerStop_.back()) {
            return false;
        }
        return rest.starts_with(stop_) || rest.starts_with(lowerStop_);
    }

    void ScanTag() {
        pos_ = inTagBytes_.FindIn(page_, pos_, page_.size());
        if (pos_ == page_.size()) {
            return;
        }
        if (page_[pos_] == '<') {
            OpenBracket();
        } else {
            inTag_ = false;
            ++pos_;
        }
    }

    void ScanBeforeTitle() {
        if (title_.empty()) {
            // An empty title is found at the first character that is no bracket.
            if (page_[pos_] == '<') {
                OpenBracket();
            } else if (page_[pos_] == '>') {
                ++pos_;
            } else {
                titleFound_ = true;
            }
            return;
        }
        pos_ = beforeTitleBytes_.FindIn(page_, pos_, page_.size());
        if (pos_ == page_.size()) {
            return;
        }
        if (page_[pos_] == '<') {
            OpenBracket();
        } else if (page_.substr(pos_).starts_with(title_)) {
            titleFound_ = true;
            pos_ += title_.size();
        } else {
            ++pos_;
        }
    }

    // Visible text after the title, up to the next character that matters: a bracket, a quote
    // or the stop text's first letter. True when the stop text ended the scan.
    bool ScanText() {
        if (stop_.empty()) {
            // An empty stop text is found at the first character that is no bracket.
            if (page_[pos_] == '<') {
                OpenBracket();
            } else if (page_[pos_] == '>') {
                ++pos_;
            } else {
                return true;
            }
            return false;
        }
        const std::size_t hit = textBytes_.FindIn(page_, pos_, page_.size());
        accumulator_.AppendPage(pos_, hit);
        pos_ = hit;
        if (pos_ == page_.size()) {
            return false;
        }
        const char c = page_[pos_];
        if (c == '<') {
            OpenBracket();
        } else if (c == '>') {
            ++pos_;
        } else if (StopsAt(pos_)) {
            return true;
        } else if (c == '"') {
            accumulator_.AppendOther("'");
            ++pos_;
        } else {
            accumulator_.AppendPage(pos_, pos_ + 1);
            ++pos_;
        }
        return false;
    }

    // The "<" at pos_: an inline tag stays inside the item, any other tag ends it. Inline
    // tags are "<i>", "<b>", "<u>", their closing forms and "<br>", in exact lower case.
    // Kept small, to be inlined: most brackets open a tag that ends an empty item.
    void OpenBracket() {
        const char next = pos_ + 1 < page_.size() ? page_[pos_ + 1] : '\0';
        if ((next == 'i' || next == 'b' || next == 'u' || next == '/') && InlineTag()) {
            return;
        }
        if (!accumulator_.Empty()) {
            EndItem();
        }
        inTag_ = true;
        pos_ += 1;
    }

    // Passes the inline tag at pos_; false when there is none.
    bool InlineTag() {
        const std::size_t length = InlineTagAt(pos_);
        if (length == 0) {
            return false;
        }
        if (page_[pos_ + 1] == 'b' && page_[pos_ + 2] == 'r') {
            accumulator_.AppendOther("     ");
        }
        pos_ += length;
        return true;
    }

    // The length of the inline tag that the "<" at `at` opens, 0 for any other tag.
    std::size_t InlineTagAt(std::size_t at) const {
        const std::string_view rest = page_.substr(at);
        const auto next = [&rest](std::size_t k) { return k < rest.size() ? rest[k] : '\0'; };
        const auto isInlineLetter = [](char c) { return c == 'i' || c == 'b' || c == 'u'; };
        if (isInlineLetter(next(1)) && next(2) == '>') {
            return 3;
        }
        if (next(1) == '/' && isInlineLetter(next(2)) && next(3) == '>') {
            return 4;
        }
        if (next(1) == 'b' && next(2) == 'r' && next(3) == '>') {
            return 4;
        }
        return 0;
    }

    // Whether no item after the bracket at pos_ can fail. Every later item ends at a bracket
    // that opens no inline tag, after some text outside tags (a stretch without any is empty
    // or blank), and holds at most the text since the bracket before: a byte gives at most
    // one character, a "<br>" (four bytes) five. Text after the last such bracket is never
    // an item. Items are counted as far as memory goes, so only their lengths can fail. The
    // brackets are walked in order, sixteen bytes at a time.
    bool RestCannotFail() const {
        constexpr std::size_t kLongestSafeGap = kMaxItemLength * 4 / 5;
        std::size_t previous = pos_;      // the last bracket that ended an item
        std::size_t textFrom = pos_ + 1;  // the first byte not yet accounted for
        bool inText = false;
        bool hasText = false;
        const auto bracket = [&](std::size_t at) {
            if (at < textFrom) {
                return true;  // the ">" of an inline tag
            }
            if (inText && at > textFrom) {
                hasText = true;
            }
            if (page_[at] == '>') {
                inText = true;
                textFrom = at + 1;
                return true;
            }
            const char next = at + 1 < page_.size() ? page_[at + 1] : '\0';
            if (next == 'i' || next == 'b' || next == 'u' || next == '/') {
                if (const std::size_t length = InlineTagAt(at); length != 0) {
                    textFrom = at + length;
                    return true;
                }
            }
            if (hasText && at - previous - 1 > kLongestSafeGap) {
                return false;
            }
            previous = at;
            textFrom = at + 1;
            inText = false;
            hasText = false;
            return true;
        };
        std::size_t i = pos_ + 1;
#if defined(__SSE2__)
        const __m128i open = _mm_set1_epi8('<');
        const __m128i close = _mm_set1_epi8('>');
        for (; i + 16 <= page_.size(); i += 16) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(page_.data() + i));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(block, open), _mm_cmpeq_epi8(block, close))));
            for (; mask != 0; mask &= mask - 1) {
                if (!bracket(i + static_cast<std::size_t>(__builtin_ctz(mask)))) {
                    return false;
                }
            }
        }
#endif
        for (; i < page_.size(); ++i) {
            if ((page_[i] == '<' || page_[i] == '>') && !bracket(i)) {
                return false;
            }
        }
        return true;
    }

    // Items past the kept ones are only counted, but checked all the same, unless no check
    // can fail.
    void EndItem() {
        if (accumulator_.Empty()) {
            return;
        }
        const std::string_view text = accumulator_.View();
        if (items_.size() < keep_) {
            std::string item = StripBreaks(text);
            accumulator_.Clear();
            if (item.empty() || std::string_view(item) == "&nbsp;") {
                return;
            }
            CheckItem(item.size());
            items_.push_back(std::move(item));
        } else {
            const std::size_t length = StrippedLength(text);
            const bool blank = length == 0 || (length == 6 && StripBreaks(text) == "&nbsp;");
            accumulator_.Clear();
            if (blank) {
                return;
            }
            CheckItem(length);
        }
        ++count_;
        // With the items asked for in hand, the rest is read only for its failures.
        if (count_ == keep_ && RestCannotFail()) {
            finished_ = true;
        }
    }

    void CheckItem(std::size_t length) const {
        if (length > kMaxItemLength) {
            ThrowOverflow("text item of " + std::to_string(length) + " characters");
        }
    }

    std::size_t keep_;
    std::string_view page_;
    ItemText accumulator_;
    std::string_view title_;
    std::string_view stop_;
    std::string lowerStop_;
    ByteSet<2> inTagBytes_;
    ByteSet<2> beforeTitleBytes_;
    ByteSet<5> textBytes_;
    std::size_t pos_ = 0;
    bool inTag_ = false;
    bool titleFound_ = false;
    std::vector<std::string> items_;
    std::size_t count_ = 0;
    bool finished_ = false;
};

}  // namespace

std::vector<std::string> ExtractTextItems(std::string_view page, std::string_view title,
                                          std::string_view stopText) {
    if (page.empty()) {
        return {"Error"};
    }
    return TextItemScanner(page, title, stopText, std::numeric_limits<std::size_t>::max()).Run();
}

std::vector<std::string> ExtractFirstTextItems(std::string_view page, std::string_view title,
                                               std::string_view stopText, std::size_t keep) {
    if (page.empty()) {
        return keep > 0 ? std::vector<std::string>{"Error"} : std::vector<std::string>{};
    }
    return TextItemScanner(page, title, stopText, keep).Run();
}

}  // namespace brannoc
