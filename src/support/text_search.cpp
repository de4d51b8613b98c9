/*
 * Searches and slices text by 1-based positions, where 0 means not found. Find and FindLast wrap
 * string_view's find and rfind. FindAnyCase ignores ASCII letter case: it picks the needle's
 * rarest byte as an anchor and scans for it, with memchr for a caseless byte, or for a letter by
 * testing three needle bytes sixteen candidates at a time. Each candidate is then confirmed byte
 * by byte. Mid, Left, Right and Between throw an invalid-argument Failure for a start below 1 or a
 * negative length, and return empty beyond the end.
 */
#include "support/text_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/failure.h"

namespace brannoc {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Positions count from 1, so 0 and negatives are rejected rather than answered with 0.
void RequireStart(Pos start) {
    if (start < 1) {
        ThrowInvalidArgument("search from position " + std::to_string(start));
    }
}

}  // namespace

Pos Find(std::string_view text, std::string_view what, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
    // A start one past the end is allowed, so an empty needle is found there: Find("abc", "", 4)
    // gives 4, while start 5 gives 0.
    if (from > text.size()) {
        return 0;
    }
    const auto found = text.find(what, from);
    return found == std::string_view::npos ? 0 : static_cast<Pos>(found) + 1;
}

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A byte matches a needle byte in any letter case when (byte | fold) == folded: for a letter
// fold is 0x20, for anything else 0.
struct CaseFold {
    explicit CaseFold(char c)
        : fold(IsAsciiLetter(c) ? 0x20 : 0x00),
          folded(static_cast<unsigned char>(static_cast<unsigned char>(c) | fold)) {}
    // For 'k', fold is 0x20 and folded 0x6B: 'K' (0x4B) and 'k' both OR to 0x6B, and no other byte
    // does. For '@' fold is 0, so '`', which differs from it only by 0x20, does not match.
    bool Matches(char c) const { return (static_cast<unsigned char>(c) | fold) == folded; }
    unsigned char fold;
    unsigned char folded;
};

// How common a byte is in game pages (HTML markup and English text), lower is rarer. The
// any-case search hunts for the needle's rarest byte, so that it meets few false candidates.
constexpr std::array<unsigned char, 256> MakeCommonness() {
    // Markup bytes and whitespace score 100, digits 40, letters 10 to 60 by English frequency, and
    // any other byte 5.
    std::array<unsigned char, 256> table{};
    for (auto& entry : table) {
        entry = 5;  // punctuation and anything else
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = 40;
    }
    for (const char c : {' ', '<', '>', '/', '=', '"', '\'', '\n', '\r', '\t'}) {
        table[static_cast<unsigned char>(c)] = 100;
    }
    constexpr std::string_view kLettersByFrequency = "zqxjkvbpygfwmucldrhsnioate";
    for (std::size_t rank = 0; rank < kLettersByFrequency.size(); ++rank) {
        const auto lower = static_cast<unsigned char>(kLettersByFrequency[rank]);
        // z gets 10 and e gets 60, and both cases of a letter share the weight.
        const auto weight = static_cast<unsigned char>(10 + rank * 2);  // one scan per case
        table[lower] = weight;
        table[lower - 'a' + 'A'] = weight;
    }
    return table;
}
constexpr std::array<unsigned char, 256> kCommonness = MakeCommonness();

int Commonness(char c) {
    return kCommonness[static_cast<unsigned char>(c)];
}

}  // namespace

Pos FindAnyCase(std::string_view text, std::string_view what, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size()) {
        return 0;
    }
    if (what.empty()) {
        return start;
    }
    if (what.size() > text.size() || from > text.size() - what.size()) {
        return 0;
    }
    // Only a strictly rarer byte moves the anchor, so ties keep the earliest. For "<td>Gold" the
    // anchor is index 4, 'G' (28), ahead of 'l' (40), 'd' (42) and the markup bytes (100).
    std::size_t anchor = 0;
    for (std::size_t k = 1; k < what.size(); ++k) {
        if (Commonness(what[k]) < Commonness(what[anchor])) {
            anchor = k;
        }
    }
    const char* const begin = text.data();
    // lastCandidate is the last start at which the needle still fits. The size check above keeps
    // this subtraction from wrapping.
    const std::size_t lastCandidate = text.size() - what.size();
    // The full comparison lowers both sides, so a candidate is accepted only when every byte
    // matches apart from ASCII case.
    const auto matchesAt = [&](std::size_t candidate) {
        for (std::size_t k = 0; k < what.size(); ++k) {
            if (LowerAscii(begin[candidate + k]) != LowerAscii(what[k])) {
                return false;
            }
        }
        return true;
    };

    if (!IsAsciiLetter(what[anchor])) {
        // A byte without letter case: memchr finds it at memory speed.
        const char* const first = begin + from + anchor;
        // memchr hunts only the anchor's column: a hit at p is a candidate at p - anchor. limit
        // stops where that candidate would pass lastCandidate.
        const char* const limit = begin + lastCandidate + anchor + 1;
        for (const char* at = first; at < limit;) {
            const void* hit = std::memchr(at, what[anchor], static_cast<std::size_t>(limit - at));
            if (hit == nullptr) {
                return 0;
            }
            const auto candidate =
                static_cast<std::size_t>(static_cast<const char*>(hit) - begin) - anchor;
            if (matchesAt(candidate)) {
                return static_cast<Pos>(candidate) + 1;
            }
            // After a near miss the hunt resumes one byte past the hit, so overlapping candidates
            // are still tried in text order.
            at = static_cast<const char*>(hit) + 1;
        }
        return 0;
    }

    // A letter: candidates are where the anchor and its neighbour match in any case, tested
    // sixteen at a time. (byte | 0x20) equals a lower-case letter only for its two cases.
    const std::size_t pair =
        anchor + 1 < what.size() ? anchor + 1 : (anchor > 0 ? anchor - 1 : anchor);
    const std::size_t tail =
        what.size() - 1;  // a third byte, far from the two, drops most near-misses
    // The pair is the byte after the anchor, or the byte before it when the anchor is last. For a
    // one-byte needle the anchor, the pair and the tail are all the same byte.
    const CaseFold anchorFold(what[anchor]);
    const CaseFold pairFold(what[pair]);
    const CaseFold tailFold(what[tail]);
    std::size_t i = from;
    // The three cheap probes are checked first, and the whole needle is compared only when all
    // three pass.
    const auto scalarMatch = [&](std::size_t candidate) {
        return anchorFold.Matches(begin[candidate + anchor]) &&
               pairFold.Matches(begin[candidate + pair]) &&
               tailFold.Matches(begin[candidate + tail]) && matchesAt(candidate);
    };
    // Most searches of a handler find their marker a few cells on: look there first, before
    // setting up the wide scan.
    for (const std::size_t nearEnd = std::min(lastCandidate, from + 47); i <= nearEnd; ++i) {
        // At most 48 candidates, from through from + 47, are tried one at a time. The loop leaves
        // i at the first untried candidate, where the wide scan starts.
        if (scalarMatch(i)) {
            return static_cast<Pos>(i) + 1;
        }
    }
#if defined(__SSE2__)
    // Each fold and want pair is the CaseFold of one probed byte, copied into all sixteen lanes.
    const __m128i fold0 = _mm_set1_epi8(static_cast<char>(anchorFold.fold));
    const __m128i want0 = _mm_set1_epi8(static_cast<char>(anchorFold.folded));
    const __m128i fold1 = _mm_set1_epi8(static_cast<char>(pairFold.fold));
    const __m128i want1 = _mm_set1_epi8(static_cast<char>(pairFold.folded));
    const __m128i fold2 = _mm_set1_epi8(static_cast<char>(tailFold.fold));
    const __m128i want2 = _mm_set1_epi8(static_cast<char>(tailFold.folded));
    const auto load = [begin](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
    };
    // Lane j is all ones when candidate + j passes all three probes. Each loaded block is ORed
    // with its fold and compared with the folded byte.
    const auto hitsAt = [&](std::size_t candidate) {
        const __m128i a = _mm_cmpeq_epi8(_mm_or_si128(load(candidate + anchor), fold0), want0);
        const __m128i b = _mm_cmpeq_epi8(_mm_or_si128(load(candidate + pair), fold1), want1);
        const __m128i c = _mm_cmpeq_epi8(_mm_or_si128(load(candidate + tail), fold2), want2);
        return _mm_and_si128(_mm_and_si128(a, b), c);
    };
    const auto firstMatch = [&](std::size_t base, __m128i hits) -> std::size_t {
        // The lowest set bit is taken first, so candidates are tried in text order and the first
        // full match is the leftmost.
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (mask != 0) {
            const std::size_t candidate = base + static_cast<std::size_t>(__builtin_ctz(mask));
            if (matchesAt(candidate)) {
                return candidate;
            }
            mask &= mask - 1;
        }
        return std::string_view::npos;
    };
    // Sixteen candidates read bytes up to candidate + 15 + tail, which stays inside the text
    // while candidate + 15 <= lastCandidate.
    while (i + 64 <= lastCandidate + 1) {
        // Four blocks are tested together and examined only when some lane hit, so text without
        // probe hits costs few instructions per 64 candidates. The blocks are then searched in
        // order 0, 16, 32, 48, so the leftmost match wins.
        const __m128i h0 = hitsAt(i);
        const __m128i h1 = hitsAt(i + 16);
        const __m128i h2 = hitsAt(i + 32);
        const __m128i h3 = hitsAt(i + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3))) != 0) {
            for (const auto& [offset, hits] : {std::pair{0, h0}, {16, h1}, {32, h2}, {48, h3}}) {
                if (const auto found = firstMatch(i + static_cast<std::size_t>(offset), hits);
                    found != std::string_view::npos) {
                    return static_cast<Pos>(found) + 1;
                }
            }
        }
        i += 64;
    }
    // The leftover runs of sixteen are checked here. The scalar loop below covers the last fewer
    // than sixteen candidates, or all of them without SSE2.
    while (i + 16 <= lastCandidate + 1) {
        if (const auto found = firstMatch(i, hitsAt(i)); found != std::string_view::npos) {
            return static_cast<Pos>(found) + 1;
        }
        i += 16;
    }
#endif
    for (; i <= lastCandidate; ++i) {
        if (scalarMatch(i)) {
            return static_cast<Pos>(i) + 1;
        }
    }
    return 0;
}

Pos FindLast(std::string_view text, std::string_view what, Pos before) {
    // -1 means the end of the text; any other start must be at least 1. A match may begin at
    // position before itself: FindLast("a.b.c", ".", 4) searches with limit 3 and gives 4.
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
    const auto at = static_cast<std::size_t>(pos - 1);
    // A pos one past the end is still tested, so an empty needle is found there. A pos beyond that
    // gives false rather than an error.
    return at <= text.size() && text.substr(at).starts_with(what);
}

std::string Mid(std::string_view text, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
    // A start past the end gives an empty string instead of letting substr throw.
    return from >= text.size() ? std::string() : std::string(text.substr(from));
}

std::string Mid(std::string_view text, Pos start, Pos length) {
    RequireStart(start);
    if (length < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(length));
    }
    const auto from = static_cast<std::size_t>(start - 1);
    return from >= text.size() ? std::string()
                               : std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::string Left(std::string_view text, Pos count) {
    if (count < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(count));
    }
    // substr clamps count to the text's length, so Left("abc", 5) gives "abc".
    return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string Right(std::string_view text, Pos count) {
    if (count < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(count));
    }
    // count is clamped to the text's length, so Right("abc", 5) gives "abc" and the subtraction
    // cannot wrap.
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return std::string(text.substr(text.size() - n));
}

std::string Between(std::string_view text, Pos from, Pos to) {
    // to is exclusive: Between("abcdef", 2, 4) gives "bc". A to before from makes a negative
    // length, which Mid rejects.
    return Mid(text, from, to - from);
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
}

bool EqualsAnyCase(std::string_view a, std::string_view b) {
    // Comparing sizes first spares the two lowered copies when the lengths differ.
    return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

}  // namespace brannoc
