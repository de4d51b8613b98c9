#pragma once

#include <cstddef>
#include <string_view>

// The pieces of FindAnyCase (declared in text_search.h), apart so that each can be tested
// against the others.
namespace brannoc::any_case {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// The index of the needle's byte that is rarest in game pages: candidates are hunted by it.
std::size_t RarestByte(std::string_view what);

// Whether text holds what at index at, ignoring the letter case of ASCII letters. The caller
// makes sure that at + what.size() <= text.size().
bool MatchesAt(std::string_view text, std::size_t at, std::string_view what);

// The readable reference: every candidate from index from on, one by one.
std::size_t FindPortable(std::string_view text, std::string_view what, std::size_t from);

// The same result, fast: memchr for an anchor byte without letter case, sixteen candidates at
// a time for a letter (where the machine has SSE2), the portable loop elsewhere.
std::size_t FindFast(std::string_view text, std::string_view what, std::size_t from);

}  // namespace brannoc::any_case
