#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brannoc {

// Text positions count from 1; a search that finds nothing gives 0. A search told to start at
// position 0 or below fails with an invalid-argument failure; one that starts past the end
// finds nothing. Positions count bytes of the UTF-8 text, so the markers the handlers look
// for (all ASCII) keep their meaning.
using Pos = long long;

// First occurrence of what at or after start, exact letter case.
Pos Find(std::string_view text, std::string_view what, Pos start = 1);
// The same, ignoring the letter case of ASCII letters.
Pos FindAnyCase(std::string_view text, std::string_view what, Pos start = 1);
// Last occurrence that begins at or before `before` (the whole text when before is -1).
// Fails for before == 0 or below -1.
Pos FindLast(std::string_view text, std::string_view what, Pos before = -1);

// The index (from 0) of the first occurrence of what at or after index from, npos when none:
// the same as std::string_view::find, quicker where the needle's first byte is common.
std::size_t FindExact(std::string_view text, std::string_view what, std::size_t from = 0);

// Fails with an invalid argument for a search start below 1.
void RequireStart(Pos start);

// Whether text holds what at position pos (1-based), exact letter case.
bool HasAt(std::string_view text, Pos pos, std::string_view what);

// Characters from start (1-based) to the end, or length characters. start < 1 fails;
// a negative length fails; a start past the end gives an empty text.
std::string Mid(std::string_view text, Pos start);
std::string Mid(std::string_view text, Pos start, Pos length);
// The first / last count characters (all of them when count exceeds the length).
std::string Left(std::string_view text, Pos count);
std::string Right(std::string_view text, Pos count);

// Text between two 1-based positions: characters from `from` up to, not including, `to`.
std::string Between(std::string_view text, Pos from, Pos to);

// found itself, or a failure when a search found nothing: "'what' not found", followed by
// " in " and where when where is given.
Pos Require(Pos found, std::string_view what, std::string_view where = {});

std::string ToLowerAscii(std::string_view text);
// Capitals for the ASCII letters only; every other byte, and so every position, stays.
std::string ToUpperAscii(std::string_view text);
bool EqualsAnyCase(std::string_view a, std::string_view b);

}  // namespace brannoc
