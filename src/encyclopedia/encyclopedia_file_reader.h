#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace brannoc {

// Reads the items of an encyclopedia text file one by one. Each line holds one item, normally
// in double quotes; lines end in CR LF (a bare LF or CR is taken as a line end too).
//
// Leading blanks and tabs are skipped. A quoted item runs to the next quote, and whatever
// follows it up to and including the next comma or line end is skipped. An unquoted item runs
// to the next comma or line end, without its trailing blanks. An empty line is one empty item.
class EncyclopediaFileReader {
  public:
    explicit EncyclopediaFileReader(std::string text) : text_(std::move(text)) {}

    // The whole file at path (see ReadTextFile); fails with "File not found" when missing.
    static EncyclopediaFileReader Open(const std::string& path);

    // The next item. Reading past the last item fails: the file ended early.
    std::string ReadItem();

    // The same item without a copy: a view into the reader's text, valid while the reader
    // lives. A large file's items are read with no allocation each.
    std::string_view ReadItemView();

    // Whether every item has been read.
    bool AtEnd() const noexcept { return pos_ >= text_.size(); }

  private:
    // Moves past the line end at pos_, if there is one there.
    void SkipLineEnd() noexcept;

    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace brannoc
