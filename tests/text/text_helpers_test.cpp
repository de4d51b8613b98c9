#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "text/failure.h"
#include "text/find_any_case.h"
#include "text/html_text.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {
namespace {

TEST(TextSearch, FindsFromOneBasedPositionsAndGivesZeroWhenAbsent) {
    EXPECT_EQ(Find("abcabc", "bc"), 2);
    EXPECT_EQ(Find("abcabc", "bc", 3), 5);
    EXPECT_EQ(Find("abcabc", "x"), 0);
    EXPECT_EQ(Find("abc", "a", 4), 0);   // at the end: nothing
    EXPECT_EQ(Find("abc", "a", 99), 0);  // past the end: nothing, no failure
}

TEST(TextSearch, ExactSearchAgreesWithTheStandardFind) {
    // Texts of few letters, so that first and last bytes match often without the rest.
    const std::string needles[] = {"", "a", "ab", "aba", "abba", "bab", "abcab", "cc", "aaaa"};
    unsigned seed = 11;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = static_cast<std::size_t>(round % 80);
        while (text.size() < length) {
            seed = seed * 1103515245u + 12345u;
            text.push_back("abc"[(seed >> 16) % 3]);
        }
        const std::string_view view = text;
        for (const std::string& needle : needles) {
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(FindExact(text, needle, from), view.find(needle, from))
                    << needle << " from " << from << " in " << text;
            }
        }
    }
    // A long needle behind near matches that share its first and last byte.
    const std::string longNeedle = "<td class=cost>Gold</td>";
    std::string text;
    for (int k = 0; k < 5; ++k) {
        text += "<td class=cost>Mana</td> ";
    }
    text += longNeedle + "!";
    const std::string_view view = text;
    for (std::size_t from = 0; from <= text.size(); ++from) {
        ASSERT_EQ(FindExact(text, longNeedle, from), view.find(longNeedle, from)) << from;
    }
}

TEST(TextSearch, SearchFromZeroOrBelowFails) {
    for (const Pos start : {0LL, -1LL, -100LL}) {
        EXPECT_THROW(Find("abc", "a", start), Failure) << start;
        EXPECT_THROW(FindAnyCase("abc", "a", start), Failure) << start;
        EXPECT_THROW(Mid("abc", start), Failure) << start;
    }
    EXPECT_THROW(FindLast("abc", "a", 0), Failure);
}

TEST(TextSearch, AnyCaseIgnoresOnlyLetterCase) {
    EXPECT_EQ(FindAnyCase("xx War.CGI", "war.cgi"), 4);
    EXPECT_EQ(FindAnyCase("<TD>1</td>", "</TD>", 2), 6);
    EXPECT_EQ(FindAnyCase("aaaaAb", "ab"), 5);
    EXPECT_EQ(FindAnyCase("a-b", "a_b"), 0);
    EXPECT_EQ(FindAnyCase("abc", "abcd"), 0);
}

TEST(TextSearch, CapitalsForAsciiLettersOnly) {
    EXPECT_EQ(ToUpperAscii("Caf\xC3\xA9 az AZ @[`{ 0-9"), "CAF\xC3\xA9 AZ AZ @[`{ 0-9");
    EXPECT_EQ(ToUpperAscii(""), "");
    // Every byte value, at every place of the blocks the text is folded in.
    std::string bytes;
    for (int k = 0; k < 3 * 256; ++k) {
        bytes.push_back(static_cast<char>(k * 7 % 256));
    }
    for (std::size_t length = 0; length < 40; ++length) {
        const std::string text = bytes.substr(length * 5, length + 200);
        std::string expected = text;
        for (char& c : expected) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        }
        ASSERT_EQ(ToUpperAscii(text), expected) << length;
    }
    // An exact search of the capitals finds a needle written in capitals where the any-case
    // search finds it, also for bytes next to the letters ('@' and '`', '[' and '{').
    const std::string texts[] = {"x Flying y", "fLYING", "@`[{ FLYINg", "flyin g",
                                 "\xC3\xA9"
                                 "flying"};
    for (const std::string& text : texts) {
        for (const char* needle : {"FLYING", "@`", "[{", "G"}) {
            EXPECT_EQ(Find(ToUpperAscii(text), needle), FindAnyCase(text, needle))
                << text << " / " << needle;
        }
    }
}

TEST(TextSearch, FindLastLooksAtOrBeforeAPosition) {
    const std::string text = "<b>x</b> (#";
    EXPECT_EQ(FindLast(text, ">"), 8);
    EXPECT_EQ(FindLast(text, ">", 7), 3);
    EXPECT_EQ(FindLast(text, ">", 3), 3);
    EXPECT_EQ(FindLast(text, ">", 2), 0);
    EXPECT_EQ(FindLast(text, ". "), 0);
}

TEST(TextEdit, RemoveText) {
    EXPECT_EQ(RemoveText("abc?def", 4, 1), "abcdef");
    EXPECT_EQ(RemoveText("abc?def", 4, 0), "abc?def");
    EXPECT_EQ(RemoveText("abc", 1, 3), "");
    EXPECT_THROW(RemoveText("abc", 0, 1), Failure);
    EXPECT_THROW(RemoveText("abc", 3, 2), Failure);
}

TEST(TextEdit, InsertTextAcceptsOneToLengthPlusOneOnly) {
    EXPECT_EQ(InsertText("abc", "X", 1), "Xabc");
    EXPECT_EQ(InsertText("abc", "X", 3), "abXc");
    EXPECT_EQ(InsertText("abc", "X", 4), "abcX");
    EXPECT_EQ(InsertText("", "X", 1), "X");
    try {
        InsertText("abc", "X", 0);  // what a failed search hands on
        FAIL() << "insertion at 0 must fail";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::InvalidArgument);
    }
    EXPECT_THROW(InsertText("abc", "X", 5), Failure);
}

TEST(TextEdit, StripBreaksRemovesBreaksAndOuterBlanksOnly) {
    EXPECT_EQ(StripBreaks("\r\n  12,345 \t\r\n"), "12,345");
    EXPECT_EQ(StripBreaks("Magic     Speciality"), "Magic     Speciality");
    EXPECT_EQ(StripBreaks("a\r\nb"), "ab");
    EXPECT_EQ(StripBreaks(" \xC2\xA0x "), "\xC2\xA0x");  // other white space stays
    EXPECT_EQ(StripBreaks("   "), "");
}

TEST(TextEdit, StripBreaksAgreesWithRemovingBreaksThenTrimming) {
    // Breaks and blanks mixed at both ends and inside, in every order.
    const char pieces[] = {' ', '\r', '\n', '\t', 'a', '\xA0', '"'};
    unsigned seed = 11;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        seed = seed * 1103515245u + 12345u;
        const unsigned length = (seed >> 16) % 12;
        for (unsigned i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text.push_back(pieces[(seed >> 16) % std::size(pieces)]);
        }
        std::string expected;
        for (const char c : text) {
            if (c != '\r' && c != '\n' && c != '\t') {
                expected.push_back(c);
            }
        }
        expected.erase(0, expected.find_first_not_of(' '));
        expected.erase(expected.find_last_not_of(' ') + 1);
        ASSERT_EQ(StripBreaks(text), expected) << "[" << text << "]";
        ASSERT_EQ(StrippedLength(text), expected.size()) << "[" << text << "]";
    }
}

}  // namespace
}  // namespace brannoc

namespace brannoc {
namespace {

// The any-case search tests many candidates at once on long texts: every offset, both ends
// and every case mix must still be found where a plain scan finds it.
TEST(TextSearch, AnyCaseAgreesWithAPlainScanOnLongTexts) {
    const std::string needles[] = {"war.cgi", "</TABLE>", "x", "Your entry is expired", "ab"};
    for (const std::string& needle : needles) {
        for (std::size_t offset = 0; offset < 70; offset += 3) {
            for (std::size_t tail = 0; tail < 20; tail += 7) {
                std::string text(offset, '-');
                std::string mixed = needle;
                for (std::size_t k = 0; k < mixed.size(); k += 2) {
                    mixed[k] =
                        static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[k])));
                }
                text += mixed + std::string(tail, '+');
                EXPECT_EQ(FindAnyCase(text, needle), static_cast<Pos>(offset) + 1)
                    << needle << " " << offset << " " << tail;
                EXPECT_EQ(FindAnyCase(text, needle, static_cast<Pos>(offset) + 2), 0);
            }
        }
    }
    // Near-misses: the first two bytes match often, the rest does not.
    std::string text;
    for (int k = 0; k < 200; ++k) {
        text += "Your entry is expirex ";
    }
    EXPECT_EQ(FindAnyCase(text, "Your entry is expired"), 0);
    text += "YOUR ENTRY IS EXPIRED";
    EXPECT_EQ(FindAnyCase(text, "Your entry is expired"), static_cast<Pos>(200 * 22) + 1);
    EXPECT_EQ(FindAnyCase(std::string(100, '@'), "`"), 0);  // '@' | 0x20 is '`', not a letter
}

TEST(TextSearch, NearMatchesInTheWideScanAreSkippedOneByOne) {
    // The first candidate of a block matches its probed bytes but not the whole needle: a
    // broken mask update would stop the scan or skip the real match after it.
    EXPECT_EQ(FindAnyCase(std::string(64, '-') + "expXred expired", "expired"), 73);
    EXPECT_EQ(FindAnyCase(std::string(64, '-') + "expXred eXpXred", "expired"), 0);
}

TEST(TextSearch, TheFastScanAgreesWithThePortableLoop) {
    // Texts made of near matches of every kind, at every offset of the sixteen-byte blocks.
    const std::string needles[] = {"expired", "war.cgi", "</td>", "<td", "Q",
                                   "zq",      "qz",      "a-b",   "@`"};
    const std::string pieces[] = {"expXred ", "EXPIRED", "war.cgX", "</TD>",   "q", "ZQ",
                                  "a_b",      "@@",      "-",       "eXpirEd", "`@"};
    unsigned seed = 7;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        while (text.size() < 200) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
        for (const std::string& needle : needles) {
            for (const std::size_t from : {std::size_t{0}, std::size_t{5}, std::size_t{49}}) {
                ASSERT_EQ(any_case::FindFast(text, needle, from),
                          any_case::FindPortable(text, needle, from))
                    << needle << " from " << from << " in " << text;
            }
        }
    }
}

}  // namespace
}  // namespace brannoc
