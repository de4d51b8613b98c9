#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brannoc {

// A few bytes that can change the scan's state. Finding the next of them, sixteen bytes at a
// time where the processor allows, lets the scan pass over everything in between at once.
// The count is fixed so that the compares unroll; a byte may be given twice.
template <std::size_t N>
class ByteSet {
  public:
    explicit ByteSet(const std::array<char, N>& bytes) {
        for (std::size_t k = 0; k < N; ++k) {
            member_[static_cast<unsigned char>(bytes[k])] = true;
#if defined(__SSE2__)
            vectors_[k] = _mm_set1_epi8(bytes[k]);
#endif
        }
    }

    // Position of the first member in [from, to) of text, or to.
    std::size_t FindIn(std::string_view text, std::size_t from, std::size_t to) const {
        std::size_t i = from;
#if defined(__SSE2__)
        while (i + 16 <= to) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i hits = Hits(block, std::make_index_sequence<N>());
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) {
                return i + static_cast<std::size_t>(__builtin_ctz(mask));
            }
            i += 16;
        }
#endif
        while (i < to && !member_[static_cast<unsigned char>(text[i])]) {
            ++i;
        }
        return i;
    }

  private:
#if defined(__SSE2__)
    // The lanes of block that hold a member, compared with every member in turn.
    template <std::size_t... K>
    __m128i Hits(__m128i block, std::index_sequence<K...>) const {
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, vectors_[K]))), ...);
        return hits;
    }
#endif

    std::array<bool, 256> member_{};
#if defined(__SSE2__)
    __m128i vectors_[N] = {};
#endif
};

}  // namespace brannoc
