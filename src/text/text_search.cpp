/*
 * Implements the 1-based search and slicing helpers declared in text_search.h. Each public
 * function checks its Pos, turns it into a 0-based index, and hands the work to std::string_view,
 * FindExact or any_case::FindFast. It then turns the result back into a position, with npos
 * becoming 0. FindExact does the heavy lifting: with SSE2 it tests sixteen candidate starts at
 * once on their first and last bytes, and only then compares the middle with memcmp. Bad arguments
 * fail through ThrowInvalidArgument, and Require raises a Failure when a search found nothing.
 */
#include "text/text_search.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/failure.h"
#include "text/find_any_case.h"

namespace brannoc {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t FindExact(std::string_view text, std::string_view what, std::size_t from) {
    // Needles of 0 or 1 bytes have no separate first and last byte, so they go to the library
    // find; this also keeps tail - 1 in matchesAt from wrapping around.
    if (what.size() < 2) {
        return text.find(what, from);
    }
    // The size test comes first so that text.size() - what.size() cannot wrap; e.g. text 5, needle
    // 3, from 3: 3 > 2 gives npos.
    if (what.size() > text.size() || from > text.size() - what.size()) {
        return std::string_view::npos;
    }
    // A candidate must match the needle's first and last byte before the middle is compared:
    // that drops most near matches, which keyword lists in short texts are full of.
    const char* const begin = text.data();
    const std::size_t lastCandidate = text.size() - what.size();
    const std::size_t tail = what.size() - 1;
    const char first = what.front();
    const char last = what.back();
    const auto matchesAt = [&](std::size_t at) {
        // Only bytes 1 to tail - 1 are compared, because every caller has already matched the
        // first and last byte.
        return std::memcmp(begin + at + 1, what.data() + 1, tail - 1) == 0;
    };
    std::size_t i = from;
#if defined(__SSE2__)
    // The vector path runs only when at least sixteen candidates remain; e.g. text 40, needle 5,
    // from 20: lastCandidate 35 leaves exactly 16.
    if (lastCandidate + 1 - from >= 16) {
        // Sixteen candidates at a time; they read bytes up to candidate + 15 + tail, inside
        // the text while candidate + 15 <= lastCandidate.
        const __m128i firsts = _mm_set1_epi8(first);
        const __m128i lasts = _mm_set1_epi8(last);
        const auto firstMatchOfBlock = [&](std::size_t base, unsigned wanted) {
            const __m128i atFirst = _mm_cmpeq_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + base)), firsts);
            const __m128i atLast = _mm_cmpeq_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + base + tail)), lasts);
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(atFirst, atLast)));
            // wanted clears candidates already tested, and the lowest set bit is tried first, so
            // the earliest match wins.
            for (mask &= wanted; mask != 0; mask &= mask - 1) {
                const std::size_t candidate = base + static_cast<std::size_t>(__builtin_ctz(mask));
                if (matchesAt(candidate)) {
                    return candidate;
                }
            }
            return std::string_view::npos;
        };
        for (; i + 16 <= lastCandidate + 1; i += 16) {
            if (const std::size_t found = firstMatchOfBlock(i, 0xFFFFu);
                found != std::string_view::npos) {
                return found;
            }
        }
        // The block loop used up every candidate exactly, so none is left.
        if (i > lastCandidate) {
            return std::string_view::npos;
        }
        // The last candidates: one more block that ends at the last candidate, leaving out the
        // candidates it shares with the block before.
        const std::size_t base = lastCandidate + 1 - 16;
        // E.g. lastCandidate 35, from 0: blocks at 0 and 16 leave i = 32 and base = 20, and the
        // shift by 12 keeps only candidates 32 to 35.
        return firstMatchOfBlock(base, 0xFFFFu << (i - base));
    }
#endif
    for (; i <= lastCandidate; ++i) {
        if (begin[i] == first && begin[i + tail] == last && matchesAt(i)) {
            return i;
        }
    }
    return std::string_view::npos;
}

void RequireStart(Pos start) {
    if (start < 1) {
        ThrowInvalidArgument("search from position " + std::to_string(start));
    }
}

Pos Find(std::string_view text, std::string_view what, Pos start) {
    RequireStart(start);
    // from may equal text.size(): Find("abc", "", 4) gives 4, the empty needle just past the end.
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size()) {
        return 0;
    }
    const auto found = FindExact(text, what, from);
    return found == std::string_view::npos ? 0 : static_cast<Pos>(found) + 1;
}

Pos FindAnyCase(std::string_view text, std::string_view what, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size()) {
        return 0;
    }
    const std::size_t found = any_case::FindFast(text, what, from);
    return found == any_case::kNotFound ? 0 : static_cast<Pos>(found) + 1;
}

Pos FindLast(std::string_view text, std::string_view what, Pos before) {
    // -1 is the only negative value allowed and stands for the whole text; otherwise rfind takes
    // occurrences starting at index before - 1 or earlier.
    if (before == 0 || before < -1) {
        ThrowInvalidArgument("reverse search from position " + std::to_string(before));
    }
    std::size_t limit = std::string_view::npos;
    if (before != -1) {
        limit = static_cast<std::size_t>(before - 1);
    }
    const auto found = text.rfind(what, limit);
    return found == std::string_view::npos ? 0 : static_cast<Pos>(found) + 1;
}

bool HasAt(std::string_view text, Pos pos, std::string_view what) {
    if (pos < 1) {
        return false;
    }
    // at == text.size() is allowed, so an empty what matches just past the end.
    const auto at = static_cast<std::size_t>(pos - 1);
    return at <= text.size() && text.substr(at).starts_with(what);
}

std::string Mid(std::string_view text, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
    // A start past the end returns an empty text, where substr would throw out_of_range.
    return from >= text.size() ? std::string() : std::string(text.substr(from));
}

std::string Mid(std::string_view text, Pos start, Pos length) {
    RequireStart(start);
    if (length < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(length));
    }
    const auto from = static_cast<std::size_t>(start - 1);
    // substr cuts a length that runs past the end, so Mid("abc", 2, 10) gives "bc".
    return from >= text.size() ? std::string()
                               : std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::string Left(std::string_view text, Pos count) {
    if (count < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(count));
    }
    return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string Right(std::string_view text, Pos count) {
    if (count < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(count));
    }
    // min keeps the subtraction from wrapping: Right("abc", 5) gives "abc".
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return std::string(text.substr(text.size() - n));
}

std::string Between(std::string_view text, Pos from, Pos to) {
    // A to before from gives a negative length, which Mid rejects; Between("abcdef", 2, 5) is
    // Mid(2, 3), "bcd".
    return Mid(text, from, to - from);
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
}

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time. Compared as signed bytes, everything from 0x80 on is below 'a'.
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= upper.size(); i += 16) {
        auto* const at = reinterpret_cast<__m128i*>(upper.data() + i);
        const __m128i bytes = _mm_loadu_si128(at);
        const __m128i lower =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        // Lanes that hold a lower-case letter lose 0x20 and become capitals; every other lane
        // subtracts 0 and stays as it is.
        _mm_storeu_si128(at, _mm_sub_epi8(bytes, _mm_and_si128(lower, caseBit)));
    }
#endif
    for (; i < upper.size(); ++i) {
        if (upper[i] >= 'a' && upper[i] <= 'z') {
            upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
        }
    }
    return upper;
}

bool EqualsAnyCase(std::string_view a, std::string_view b) {
    // The size test comes first, so texts of different lengths are never copied and lowered.
    return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

Pos Require(Pos found, std::string_view what, std::string_view where) {
    if (found == 0) {
        std::string description = "'" + std::string(what) + "' not found";
        if (!where.empty()) {
            description += " in " + std::string(where);
        }
        Failure failure(FailureCode::InvalidArgument, description);
        // Only the description names where; the text given to SetMissing names what alone, e.g.
        // Require(0, "id", "page") describes "'id' not found in page".
        throw failure.SetMissing("'" + std::string(what) + "' not found");
    }
    return found;
}

}  // namespace brannoc
