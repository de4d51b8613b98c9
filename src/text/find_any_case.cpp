#include "text/find_any_case.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brannoc::any_case {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How common a byte is in game pages (HTML markup and English text), lower is rarer.
constexpr std::array<unsigned char, 256> MakeCommonness() {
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

// A byte matches a needle byte in any letter case when (byte | fold) == folded: for a letter
// fold is 0x20, for anything else 0.
struct CaseFold {
    explicit CaseFold(char c)
        : fold(IsAsciiLetter(c) ? 0x20 : 0x00),
          folded(static_cast<unsigned char>(static_cast<unsigned char>(c) | fold)) {}
    bool Matches(char c) const { return (static_cast<unsigned char>(c) | fold) == folded; }
    unsigned char fold;
    unsigned char folded;
};

// A byte without letter case: memchr finds it at memory speed.
std::size_t FindByCaselessAnchor(std::string_view text, std::string_view what, std::size_t from,
                                 std::size_t anchor) {
    const char* const begin = text.data();
    const std::size_t lastCandidate = text.size() - what.size();
    const char* const limit = begin + lastCandidate + anchor + 1;
    for (const char* at = begin + from + anchor; at < limit;) {
        const void* hit = std::memchr(at, what[anchor], static_cast<std::size_t>(limit - at));
        if (hit == nullptr) {
            return kNotFound;
        }
        const auto candidate =
            static_cast<std::size_t>(static_cast<const char*>(hit) - begin) - anchor;
        if (MatchesAt(text, candidate, what)) {
            return candidate;
        }
        at = static_cast<const char*>(hit) + 1;
    }
    return kNotFound;
}

// Three bytes of the needle that a candidate must match before the whole needle is compared:
// the anchor and, where the needle is long enough, its first and last bytes (far from each
// other, they drop most near misses; a needle of three bytes or fewer is then probed whole).
struct Probe {
    Probe(std::string_view what, std::size_t anchorIndex)
        : anchor(anchorIndex),
          pair(anchorIndex != 0 ? 0 : std::min<std::size_t>(1, what.size() - 1)),
          tail(anchorIndex + 1 != what.size() || what.size() < 3 ? what.size() - 1
                                                                 : what.size() - 2),
          anchorFold(what[anchor]),
          pairFold(what[pair]),
          tailFold(what[tail]) {}

    bool Matches(const char* candidate) const {
        return anchorFold.Matches(candidate[anchor]) && pairFold.Matches(candidate[pair]) &&
               tailFold.Matches(candidate[tail]);
    }

    std::size_t anchor, pair, tail;
    CaseFold anchorFold, pairFold, tailFold;
};

#if defined(__SSE2__)
// The probe's three bytes, sixteen candidates at a time.
class WideProbe {
  public:
    WideProbe(std::string_view what, const Probe& probe)
        : anchor_(probe.anchor),
          pair_(probe.pair),
          tail_(probe.tail),
          anchorFold_(FoldOf(what[anchor_])),
          anchorFolded_(FoldedOf(what[anchor_])),
          pairFold_(FoldOf(what[pair_])),
          pairFolded_(FoldedOf(what[pair_])),
          tailFold_(FoldOf(what[tail_])),
          tailFolded_(FoldedOf(what[tail_])) {}

    // The candidates base .. base + 15 whose three probed bytes match, as a bit mask.
    unsigned Sixteen(const char* base) const {
        const __m128i hits =
            _mm_and_si128(_mm_and_si128(Test(base + anchor_, anchorFold_, anchorFolded_),
                                        Test(base + pair_, pairFold_, pairFolded_)),
                          Test(base + tail_, tailFold_, tailFolded_));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }

  private:
    // The byte in all sixteen lanes, made from a register (no trip through memory).
    static __m128i Splat(unsigned byte) {
        return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(byte * 0x01010101u)), 0);
    }
    static __m128i FoldOf(char c) { return Splat(IsAsciiLetter(c) ? 0x20u : 0u); }
    static __m128i FoldedOf(char c) {
        return Splat(static_cast<unsigned char>(c) | (IsAsciiLetter(c) ? 0x20u : 0u));
    }
    static __m128i Test(const char* at, __m128i fold, __m128i folded) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_cmpeq_epi8(_mm_or_si128(bytes, fold), folded);
    }

    std::size_t anchor_, pair_, tail_;
    __m128i anchorFold_, anchorFolded_, pairFold_, pairFolded_, tailFold_, tailFolded_;
};

// The first candidate of a probe mask whose whole needle matches.
std::size_t FirstFullMatch(std::string_view text, std::string_view what, std::size_t base,
                           unsigned mask) {
    while (mask != 0) {
        const std::size_t candidate = base + static_cast<std::size_t>(__builtin_ctz(mask));
        if (MatchesAt(text, candidate, what)) {
            return candidate;
        }
        mask &= mask - 1;  // the next candidate of the mask
    }
    return kNotFound;
}
#endif

// A letter: candidates are where the three probed bytes match in any case, sixteen at a time.
std::size_t FindByLetterAnchor(std::string_view text, std::string_view what, std::size_t from,
                               std::size_t anchor) {
    const Probe probe(what, anchor);
    const std::size_t lastCandidate = text.size() - what.size();
    std::size_t i = from;
    const auto scalarUpTo = [&](std::size_t end) {
        for (; i <= end; ++i) {
            if (probe.Matches(text.data() + i) && MatchesAt(text, i, what)) {
                return i;
            }
        }
        return kNotFound;
    };
#if defined(__SSE2__)
    // Sixteen candidates read bytes up to candidate + 15 + the needle's length - 1, inside the
    // text while candidate + 15 <= lastCandidate.
    const WideProbe wide(what, probe);
    for (; i + 16 <= lastCandidate + 1; i += 16) {
        if (const unsigned mask = wide.Sixteen(text.data() + i); mask != 0) {
            if (const auto found = FirstFullMatch(text, what, i, mask); found != kNotFound) {
                return found;
            }
        }
    }
#endif
    return scalarUpTo(lastCandidate);
}

}  // namespace

std::size_t RarestByte(std::string_view what) {
    std::size_t anchor = 0;
    int rarest = what.empty() ? 0 : Commonness(what[0]);
    for (std::size_t k = 1; k < what.size(); ++k) {
        if (const int commonness = Commonness(what[k]); commonness < rarest) {
            anchor = k;
            rarest = commonness;
        }
    }
    return anchor;
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view what) {
    for (std::size_t k = 0; k < what.size(); ++k) {
        // Most bytes of a match are equal as they stand.
        if (const char c = text[at + k]; c != what[k] && LowerAscii(c) != LowerAscii(what[k])) {
            return false;
        }
    }
    return true;
}

std::size_t FindPortable(std::string_view text, std::string_view what, std::size_t from) {
    if (what.size() > text.size()) {
        return kNotFound;
    }
    for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
        if (MatchesAt(text, at, what)) {
            return at;
        }
    }
    return kNotFound;
}

std::size_t FindFast(std::string_view text, std::string_view what, std::size_t from) {
    if (what.empty()) {
        return from <= text.size() ? from : kNotFound;
    }
    if (what.size() > text.size() || from > text.size() - what.size()) {
        return kNotFound;
    }
    const std::size_t anchor = RarestByte(what);
    return IsAsciiLetter(what[anchor]) ? FindByLetterAnchor(text, what, from, anchor)
                                       : FindByCaselessAnchor(text, what, from, anchor);
}

}  // namespace brannoc::any_case
