#include "support/text_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "support/failure.h"

namespace brannoc {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void RequireStart(Pos start) {
    if (start < 1) {
        ThrowInvalidArgument("search from position " + std::to_string(start));
    }
}

}  // namespace

Pos Find(std::string_view text, std::string_view what, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size()) {
        return 0;
    }
    const auto found = text.find(what, from);
    return found == std::string_view::npos ? 0 : static_cast<Pos>(found) + 1;
}

namespace {

// How common a byte is in game pages (HTML markup and English text), lower is rarer. The
// any-case search hunts for the needle's rarest byte, so that it meets few false candidates.
int Commonness(char c) {
    static constexpr std::string_view kLettersByFrequency = "zqxjkvbpygfwmucldrhsnioate";
    const char lower = LowerAscii(c);
    if (const auto rank = kLettersByFrequency.find(lower); lower >= 'a' && lower <= 'z') {
        return 10 + static_cast<int>(rank) * 2;  // two scans, one per letter case
    }
    switch (c) {
        case ' ': case '<': case '>': case '/': case '=': case '"': case '\'': case '\n':
        case '\r': case '\t':
            return 100;
        default:
            return (c >= '0' && c <= '9') ? 40 : 5;
    }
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
    std::size_t anchor = 0;
    for (std::size_t k = 1; k < what.size(); ++k) {
        if (Commonness(what[k]) < Commonness(what[anchor])) {
            anchor = k;
        }
    }
    // Both letter cases of the anchor are hunted with memchr; the next hit of each is kept,
    // so every byte is scanned once.
    const char lower = LowerAscii(what[anchor]);
    const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 'a' + 'A') : lower;
    const char* const begin = text.data();
    const char* const first = begin + from + anchor;
    const char* const limit = begin + (text.size() - what.size()) + anchor + 1;
    const auto next = [limit](const char* at, char c) -> const char* {
        if (at >= limit) {
            return limit;
        }
        const void* hit = std::memchr(at, c, static_cast<std::size_t>(limit - at));
        return hit == nullptr ? limit : static_cast<const char*>(hit);
    };
    const char* nextLower = next(first, lower);
    const char* nextUpper = upper == lower ? limit : next(first, upper);
    while (true) {
        const char* hit = std::min(nextLower, nextUpper);
        if (hit >= limit) {
            return 0;
        }
        const char* candidate = hit - anchor;
        bool same = true;
        for (std::size_t k = 0; k < what.size(); ++k) {
            if (LowerAscii(candidate[k]) != LowerAscii(what[k])) {
                same = false;
                break;
            }
        }
        if (same) {
            return static_cast<Pos>(candidate - begin) + 1;
        }
        if (hit == nextLower) {
            nextLower = next(hit + 1, lower);
        } else {
            nextUpper = next(hit + 1, upper);
        }
    }
}

Pos FindLast(std::string_view text, std::string_view what, Pos before) {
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
    return at <= text.size() && text.substr(at).starts_with(what);
}

std::string Mid(std::string_view text, Pos start) {
    RequireStart(start);
    const auto from = static_cast<std::size_t>(start - 1);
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
    return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string Right(std::string_view text, Pos count) {
    if (count < 0) {
        ThrowInvalidArgument("negative length " + std::to_string(count));
    }
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return std::string(text.substr(text.size() - n));
}

std::string Between(std::string_view text, Pos from, Pos to) {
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
    return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

}  // namespace brannoc
