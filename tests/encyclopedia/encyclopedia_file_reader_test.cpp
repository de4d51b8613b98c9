/*
 * Checks EncyclopediaFileReader, which hands out the items of a text one call at a time until
 * AtEnd turns true. ReadAll drains a reader into strings, and the case tables compare its output
 * with what each quoting and line-end rule should give. Other tests check that one read past the
 * end throws a Failure with code InputPastEnd, that ReadItemView's views still hold their items
 * after the whole text is read, and that Open reports a missing file as FileNotFound.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/core_fixture.h"
#include "encyclopedia/encyclopedia_file_reader.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// Reads only while AtEnd is false, since one more ReadItem throws.
std::vector<std::string> ReadAll(const std::string& text) {
    EncyclopediaFileReader reader(text);
    std::vector<std::string> items;
    while (!reader.AtEnd()) {
        items.push_back(reader.ReadItem());
    }
    return items;
}

struct ReaderCase {
    const char* name;
    std::string text;
    std::vector<std::string> items;
};

TEST(EncyclopediaFileReader, ReadsItemsByTheQuotingRules) {
    // In the case of trailing blanks, leading blanks and tabs go as they do before a quote and the
    // trailing spaces go, but the tab before the last space stays, so "\tx\t " reads "x\t".
    const ReaderCase cases[] = {
        {"file layout", "\r\n\"Angel\"\r\n\"Race:\"\r\n\"END\"\r\n", {"", "Angel", "Race:", "END"}},
        {"LF alone ends a line", "\n\"Angel\"\n\"END\"\n", {"", "Angel", "END"}},
        {"blanks and tabs before the quote", " \t \"Angel\"\r\n", {"Angel"}},
        {"text after the closing quote is skipped",
         "\"Angel\" junk\r\n\"Lich\"\r\n",
         {"Angel", "Lich"}},
        {"comma ends an item", "\"a\",\"b\" , c\r\n", {"a", "b", "c"}},
        {"comma inside quotes is text", "\"100 Gold, 5 M.P.\"\r\n", {"100 Gold, 5 M.P."}},
        {"unquoted item loses trailing blanks only",
         "  Power Rank:   \r\n\tx\t \r\n",
         {"Power Rank:", "x\t"}},
        {"empty lines are empty items", "\r\n\r\n\"x\"\r\n", {"", "", "x"}},
        {"last line without line end", "\"a\"\r\n\"b\"", {"a", "b"}},
        {"quote never closed runs to the end", "\"a\r\nb", {"a\r\nb"}},
        {"blanks inside quotes are kept", "\"  a   b  \"\r\n", {"  a   b  "}},
    };
    for (const ReaderCase& c : cases) {
        EXPECT_EQ(ReadAll(c.text), c.items) << c.name;
    }
}

TEST(EncyclopediaFileReader, ItemsOfEveryLengthEndAtTheirQuote) {
    // Items of every length up to forty, each file also cut inside an item that never closes.
    std::string text;
    std::vector<std::string> items;
    for (std::size_t length = 0; length < 40; ++length) {
        items.push_back(std::string(length, static_cast<char>('a' + length % 26)));
        text += "\"" + items.back() + "\"\r\n";
        EXPECT_EQ(ReadAll(text), items) << length;
        // The same text followed by an opening quote and an item with neither closing quote nor
        // line end must end as that item; length 0 checks the empty item.
        EXPECT_EQ(ReadAll(text + "\"" + items.back()).back(), items.back()) << length;
    }
}

TEST(EncyclopediaFileReader, ReadingPastTheLastItemIsAFailure) {
    for (const std::string text : {"", "\r\n", "\"END\"\r\n"}) {
        EncyclopediaFileReader reader(text);
        while (!reader.AtEnd()) {
            reader.ReadItem();
        }
        try {
            reader.ReadItem();
            FAIL() << "no failure after " << text.size() << " bytes";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), FailureCode::InputPastEnd);
            EXPECT_NE(failure.description().find("ended early"), std::string::npos);
        }
    }
}

TEST(EncyclopediaFileReader, ViewsGiveTheSameItemsAndStayValid) {
    const std::string text =
        " \"Angel\" junk\r\n\"a\",\"b\" , c\r\n  Power Rank:   \r\n\r\n\"\"\n\"a\r\nb";
    // Views are compared only after the last read, so one pointing into storage the reader had
    // reused would no longer match ReadAll's copies.
    EncyclopediaFileReader reader(text);
    std::vector<std::string_view> views;
    while (!reader.AtEnd()) {
        views.push_back(reader.ReadItemView());
    }
    // Every view still holds its item once the whole file has been read.
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), ReadAll(text));
    EXPECT_THROW(reader.ReadItemView(), Failure);
}

TEST(EncyclopediaFileReader, OpensFilesAndTellsAMissingOne) {
    testing::TempFolder folder;
    // The inner catch checks the failure's code and rethrows, so EXPECT_THROW still sees the
    // Failure leave Open.
    EXPECT_THROW(
        {
            try {
                EncyclopediaFileReader::Open(folder.path() + "NoSuchUnit.txt");
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.code(), FailureCode::FileNotFound);
                throw;
            }
        },
        Failure);
}

}  // namespace
}  // namespace brannoc
