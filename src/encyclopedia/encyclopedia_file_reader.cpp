/*
 * Splits a whole encyclopedia text file, held in memory, into items for callers that read records
 * item by item. Open loads the file, ReadItemView takes one quoted or unquoted item and then one
 * comma or line end, and ReadItem copies that view. pos_ is the only state and only moves forward,
 * so items come out in file order and AtEnd turns true once the last separator is passed.
 */
#include "encyclopedia/encyclopedia_file_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/text_file.h"
#include "text/failure.h"

namespace brannoc {

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Position of the first comma or line end at or after from; the text's size when none.
std::size_t ItemEnd(const std::string& text, std::size_t from) {
    // The scan stops at whichever comes first: for "ab,cd\r\n" from 0 it returns 2, the comma.
    std::size_t i = from;
    while (i < text.size() && text[i] != ',' && !IsLineEnd(text[i])) {
        ++i;
    }
    return i;
}

}  // namespace

EncyclopediaFileReader EncyclopediaFileReader::Open(const std::string& path) {
    return EncyclopediaFileReader(ReadTextFile(path));
}

// Inline: it runs once for every item.
inline void EncyclopediaFileReader::SkipLineEnd() noexcept {
    // CR followed by LF counts as one line end, and a lone CR or LF counts as one too, so each
    // call moves past at most one line.
    if (pos_ < text_.size() && text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        }
    } else if (pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
    }
}

std::string EncyclopediaFileReader::ReadItem() {
    return std::string(ReadItemView());
}

std::string_view EncyclopediaFileReader::ReadItemView() {
    if (AtEnd()) {
        throw Failure(FailureCode::InputPastEnd, "Input past end of file (the file ended early)");
    }
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
        ++pos_;
    }
    std::string_view item;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        const std::size_t begin = pos_ + 1;
        // Without a closing quote the item runs to the end of the text. For "abc"x,"d" the item is
        // abc, the x is dropped, and pos_ lands after the comma.
        const void* quote = begin < text_.size()
                                ? std::memchr(text_.data() + begin, '"', text_.size() - begin)
                                : nullptr;
        const std::size_t close =
            quote != nullptr
                ? static_cast<std::size_t>(static_cast<const char*>(quote) - text_.data())
                : text_.size();
        item = std::string_view(text_).substr(begin, close - begin);
        // Whatever stands after the closing quote, up to the separator, is not part of it.
        pos_ = ItemEnd(text_, std::min(close + 1, text_.size()));
    } else {
        const std::size_t end = ItemEnd(text_, pos_);
        std::size_t last = end;
        // Only blanks are trimmed from the end, so a trailing tab stays part of the item.
        while (last > pos_ && text_[last - 1] == ' ') {
            --last;
        }
        item = std::string_view(text_).substr(pos_, last - pos_);
        pos_ = end;
    }
    // A comma lets the next item follow on the same line. Otherwise one line end is consumed,
    // which is why an empty line yields exactly one empty item.
    if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
    } else {
        SkipLineEnd();
    }
    return item;
}

}  // namespace brannoc
