/*
 * Turns file bytes into UTF-8 text: valid UTF-8 is kept, and anything else is read as Windows-1252
 * and converted byte by byte. IsValidUtf8 decides, scanning plain ASCII eight bytes at a time and
 * checking each multi-byte sequence in full. Both decoders drop a UTF-8 byte order mark first.
 * DecodeOwnedText reuses the caller's buffer when no conversion is needed.
 */
#include "files/file_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/utf8.h"

namespace brannoc {

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // Plain ASCII, eight bytes at a time: most of every file.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            // A set top bit in any of the eight bytes marks a non-ASCII byte; the byte-by-byte
            // check then resumes at that word's first byte.
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i >= n) {
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t code = 0;
        // Leads 0xC0 and 0xC1 only begin overlong two-byte forms, and leads above 0xF4 pass
        // U+10FFFF, so the lead alone rejects them. This is also why the two-byte case needs no
        // overlong check below.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, which must lie inside the text.
        if (i + extra >= n) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

namespace {

// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to themselves.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 0x80 to 0x9F take their code points from the table, so 0x80 becomes U+20AC, three
        // UTF-8 bytes. Every other byte equals its code point, so 0xE9 becomes two bytes.
        if (c >= 0x80 && c <= 0x9F) {
            AppendUtf8(out, kHighControls[c - 0x80]);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // The mark is dropped before the check, so text with a mark but invalid after it is still read
    // as Windows-1252, without the mark.
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

std::string DecodeOwnedText(std::string&& bytes) {
    const std::size_t mark = std::string_view(bytes).starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::string_view text = std::string_view(bytes).substr(mark);
    // The check and any conversion read only the view, so bytes is left untouched until the text
    // is known to be UTF-8.
    if (!IsValidUtf8(text)) {
        return Windows1252ToUtf8(text);
    }
    // Erasing the mark in place and moving the string out hands back the caller's buffer without
    // copying the text.
    bytes.erase(0, mark);
    return std::move(bytes);
}

}  // namespace brannoc
