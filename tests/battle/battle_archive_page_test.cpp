#include "battle/battle_archive_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_archive.h"
#include "battle/battle_export.h"
#include "battle/battle_test_support.h"
#include "common/unwritable_folder.h"
#include "files/file_address.h"
#include "files/path_text.h"

namespace brannoc {
namespace {

// A row of the page: the figure each cell sorts by, and the text of the role and the
// opponent, read back as text.
struct PageRow {
    std::string Moment, Role, Opponent, OwnLoss, OpponentLoss, LossPercent, Link;
};

std::string Unescaped(std::string text) {
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + c.size())) {
            text.replace(at, entity.size(), c);
        }
    }
    return text;
}

std::vector<PageRow> RowsOf(const std::string& page) {
    static const std::regex row(
        "<tr><td data-v=\"([^\"]*)\"><a href=\"([^\"]*)\">[^<]*</a></td><td>([^<]*)</td><td>([^<]*)"
        "</td><td data-v=\"([^\"]*)\">[^<]*</td><td data-v=\"([^\"]*)\">[^<]*</td><td "
        "data-v=\"([^\"]*)\">[^<]*</td></tr>");
    std::vector<PageRow> rows;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), row);
         match != std::sregex_iterator(); ++match) {
        const auto& m = *match;
        rows.push_back({m[1], Unescaped(m[3]), Unescaped(m[4]), m[5], m[6], m[7], Unescaped(m[2])});
    }
    return rows;
}

// The fields of a line of "Battles.csv", quotes undone.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = csv.find("\r\n");  // behind the header
    // The file ends with a line end of its own.
    while (at != std::string::npos && at + 2 < csv.size()) {
        const std::size_t end = csv.find("\r\n", at + 2);
        rows.push_back(
            CsvFields(csv.substr(at + 2, end == std::string::npos ? end : end - at - 2)));
        at = end;
    }
    return rows;
}

class BattleArchivePageTest : public ::testing::Test {
  protected:
    BattleArchivePageTest() { t.MakeCurrent("Dornwick", 347); }

    // The address of the records folder, as the page's links are taken relative to it.
    std::string FolderAddress() const {
        const std::string page = FileAddress(t.session.RecordsPath + "BattleArchive.html");
        return page.substr(0, page.rfind('/') + 1);
    }
    std::string Page() const {
        return testing::ReadWholeFile(t.session.RecordsPath + "BattleArchive.html");
    }

    testing::BattleFixture t;
};

TEST_F(BattleArchivePageTest, NewestFirstWithTheFiguresOfTheExport) {
    const MageStatus me = t.session.CurrentMage;
    t.Archive(2, 14, 0, me, 1000, testing::MageNamed("Sel, \"the\" Grim", 12), 3400);
    t.Archive(1, 9, 501, testing::MageNamed("Karth", 211), 2500, me, -1000);
    t.session.CurrentMage.Name = "Dornwick the Old";  // no percentage
    t.Archive(3, 10, 502, testing::MageNamed("Mira", 90), 700, me, 300);
    t.session.CurrentMage = me;
    t.Archive(3, 8, 0, me, 1250, testing::MageNamed("Karth", 211), 1250000);
    // No figures can be read from it, and its name holds no time: it goes last.
    std::ofstream(t.session.RecordsPath + "Offense/old report - Vex.htm") << "<p>torn</p>";

    EXPECT_EQ(WriteBattleArchivePage(t.session.RecordsPath, "Dornwick"), 5U);
    ExportBattleArchive(t.session.RecordsPath);
    const std::vector<PageRow> rows = RowsOf(Page());
    std::vector<std::vector<std::string>> csv =
        CsvRows(testing::ReadWholeFile(t.session.RecordsPath + "Battles.csv"));
    ASSERT_EQ(rows.size(), 5U);
    ASSERT_EQ(csv.size(), 5U);

    std::vector<std::string> order;
    for (const PageRow& row : rows) {
        order.push_back(row.Moment + " " + row.Opponent);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"2007-04-03 10:05:09 Mira", "2007-04-03 08:05:09 Karth",
                                        "2007-04-02 14:05:09 Sel, \"the\" Grim",
                                        "2007-04-01 09:05:09 Karth", " Vex"}));
    // The same figures as the export, the mage's own loss first whatever its side.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& line = csv[csv.size() - 1 - i];
        SCOPED_TRACE(line[10]);
        const PageRow& row = rows[i];
        const bool offense = line[2] == "Offense";
        EXPECT_EQ(row.Moment, line[0].empty() ? "" : line[0] + " " + line[1]);
        EXPECT_EQ(row.Role, line[2]);
        EXPECT_EQ(row.Opponent, line[3]);
        EXPECT_EQ(row.OwnLoss, offense ? line[5] : line[7]);
        EXPECT_EQ(row.OpponentLoss, offense ? line[7] : line[5]);
        EXPECT_EQ(row.LossPercent, line[9]);
        EXPECT_EQ(LocalPathOfAddress(FolderAddress() + row.Link),
                  t.session.RecordsPath + line[2] + "/" + line[10]);
    }
    EXPECT_EQ(rows[1].OpponentLoss, "1250000");
    EXPECT_EQ(rows[3].OwnLoss, "-1000");
    EXPECT_EQ(rows[3].LossPercent, "-1.25");
    EXPECT_EQ(rows[0].LossPercent, "");
    // Figures read in the thousands form, and sort by themselves.
    const std::string page = Page();
    EXPECT_NE(page.find("<td data-v=\"1250\">1,250</td><td data-v=\"1250000\">1,250,000</td><td "
                        "data-v=\"1.56\">1.56%</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td data-v=\"-1000\">-1,000</td>"), std::string::npos);
    EXPECT_NE(page.find("<span id=\"shown\">5</span> of 5 reports"), std::string::npos);
}

// Names come from other players: each is shown as its text, escaped once, and the only
// script of the page is its own.
TEST_F(BattleArchivePageTest, AHostileOpponentsNameIsShownAsText) {
    const std::string hostile = "<script>alert(\"x\")</script> & 'Co' <img src=x onerror=y>";
    t.Archive(2, 14, 0, t.session.CurrentMage, 10, testing::MageNamed(hostile, 12), 20);
    WriteBattleArchivePage(t.session.RecordsPath, "Tom &amp; <Jo>");
    const std::string page = Page();
    EXPECT_NE(page.find("<td>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; 'Co' "
                        "&lt;img src=x onerror=y&gt;</td>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("&amp;amp;"), std::string::npos);
    EXPECT_NE(page.find("<h2>Battle archive of Tom &amp; &lt;Jo&gt;</h2>"), std::string::npos);
    std::size_t scripts = 0;
    for (std::size_t at = page.find("<script"); at != std::string::npos;
         at = page.find("<script", at + 1)) {
        ++scripts;
    }
    EXPECT_EQ(scripts, 1U);
    ASSERT_EQ(RowsOf(page).size(), 1U);
    EXPECT_EQ(RowsOf(page)[0].Opponent, hostile);
}

TEST_F(BattleArchivePageTest, AnEmptyOrMissingArchiveIsAPageWithoutRows) {
    EXPECT_EQ(WriteBattleArchivePage(t.session.RecordsPath, "Dornwick"), 0U);
    std::filesystem::remove_all(t.session.RecordsPath + "Offense");
    std::filesystem::remove_all(t.session.RecordsPath + "Defense");
    EXPECT_EQ(WriteBattleArchivePage(t.session.RecordsPath, "Dornwick"), 0U);
    const std::string page = Page();
    EXPECT_NE(page.find("<tbody>\r\n</tbody>"), std::string::npos) << page;
    EXPECT_NE(page.find("<span id=\"shown\">0</span> of 0 reports"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</html>\r\n"));
}

// Each link, taken relative to the page's own address, names its report's file on disk.
TEST_F(BattleArchivePageTest, ReportFilesWithOddNamesAreLinkedToThemselves) {
    const char* const names[] = {
        "2007-04-02_08-00-00 - Vex%2FOne.htm",
        // "?" and '"' as the archive writes them, so that every file system takes the name.
        "2007-04-02_09-00-00 - #1 %3Fa=b&c 'd' %22e%22.htm",
        "2007-04-02_10-00-00 - Zo\xC3\xAB 100%.htm",
        "2007-04-02_11-00-00 - a%20b+c;d.htm",
    };
    for (const char* name : names) {
        std::ofstream(NativePath(t.session.RecordsPath + "Defense/" + name)) << "<p>report</p>";
    }
    WriteBattleArchivePage(t.session.RecordsPath, "Dornwick");
    const std::vector<PageRow> rows = RowsOf(Page());
    ASSERT_EQ(rows.size(), std::size(names));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& link = rows[i].Link;
        SCOPED_TRACE(link);
        EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-._~/%"),
                  std::string::npos);
        const auto path = LocalPathOfAddress(FolderAddress() + link);
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, t.session.RecordsPath + "Defense/" + names[std::size(names) - 1 - i]);
        EXPECT_TRUE(std::filesystem::exists(NativePath(*path)));
    }
    EXPECT_EQ(rows[0].Link, "Defense/2007-04-02_11-00-00%20-%20a%2520b%2Bc%3Bd.htm");
}

// A long archive shows its first 200 rows with the page; the older ones wait, in order, in the
// page's template until the script adds them.
TEST(BattleArchivePage, RowsPastTheFirstTwoHundredWaitInATemplate) {
    std::vector<ArchivedBattle> battles(201);
    for (std::size_t i = 0; i < battles.size(); ++i) {
        battles[i].Role = "Offense";
        battles[i].Opponent = "Mage " + std::to_string(i);
        battles[i].Date = "2007-04-02";
        battles[i].Time = std::to_string(1000 + i);
        battles[i].FileName = std::to_string(i) + ".htm";
    }
    const std::string page = BattleArchivePage("Dornwick", battles);
    const std::size_t split = page.find("</tbody></table>\r\n<template id=\"more\">");
    ASSERT_NE(split, std::string::npos);
    EXPECT_LT(page.find("<td>Mage 1</td>"), split);
    EXPECT_GT(page.find("<td>Mage 0</td>"), split);
    EXPECT_LT(page.find("<td>Mage 0</td>"), page.find("</template>"));
    EXPECT_EQ(RowsOf(page).size(), 201U);
    EXPECT_NE(page.find("<span id=\"shown\">201</span> of 201 reports"), std::string::npos);

    battles.pop_back();
    const std::string shortPage = BattleArchivePage("Dornwick", battles);
    EXPECT_NE(shortPage.find("</tr>\r\n</tbody></table>\r\n<template id=\"more\"></template>"),
              std::string::npos);
}

// Stored reports of one opponent viewed within one second: each is archived in a file of its
// own (the name numbered " (2)" on), each catalogued battle has its file, and the page lists
// them all, each linked to its own report.
class OneSecondArchive : public BattleArchivePageTest, public ::testing::WithParamInterface<int> {};

TEST_P(OneSecondArchive, EveryReportOfOneNameIsArchivedInAFileOfItsOwn) {
    const int reports = GetParam();
    const MageStatus karth = testing::MageNamed("Karth", 211);
    std::string catalog;
    for (int i = 0; i < reports; ++i) {
        t.Archive(2, 14, 500 + i, karth, 1000 + i, t.session.CurrentMage, 2000);
        catalog += " " + std::to_string(500 + i) + " \r\n";
    }
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "BCatalog.txt"), catalog);
    const std::vector<std::string> files = t.FilesIn("Defense");
    ASSERT_EQ(files.size(), static_cast<std::size_t>(reports));
    for (int number = 1; number <= reports; ++number) {
        const std::string name = BattleArchiveFileName({2007, 4, 2, 14, 5, 9}, "Karth", number);
        EXPECT_EQ(name, number == 1
                            ? "2007-04-02_14-05-09 - Karth.htm"
                            : "2007-04-02_14-05-09 - Karth (" + std::to_string(number) + ").htm");
        EXPECT_TRUE(std::find(files.begin(), files.end(), name) != files.end()) << name;
    }

    // Each file holds its own report: the invader's losses tell them apart.
    std::set<std::string> losses;
    for (const ArchivedBattle& battle : ReadBattleArchive(t.session.RecordsPath)) {
        ASSERT_TRUE(battle.Summary) << battle.FileName;
        losses.insert(battle.Summary->InvaderLoss);
        EXPECT_EQ(battle.Opponent, "Karth");
    }
    EXPECT_EQ(losses.size(), static_cast<std::size_t>(reports));

    EXPECT_EQ(WriteBattleArchivePage(t.session.RecordsPath, "Dornwick"),
              static_cast<std::size_t>(reports));
    std::set<std::string> linked;
    for (const PageRow& row : RowsOf(Page())) {
        const auto path = LocalPathOfAddress(FolderAddress() + row.Link);
        ASSERT_TRUE(path);
        EXPECT_TRUE(std::filesystem::exists(NativePath(*path))) << *path;
        EXPECT_EQ(row.Opponent, "Karth");
        linked.insert(*path);
    }
    EXPECT_EQ(linked.size(), static_cast<std::size_t>(reports));
}

INSTANTIATE_TEST_SUITE_P(TwoAndFifty, OneSecondArchive, ::testing::Values(2, 50));

// The number leaves room in a name as long as a file name takes: the name is shortened, never
// the number or the stamp.
TEST(ArchiveNames, ANumberedNameStaysWithinTheLengthOfAFileName) {
    const std::string longName(300, 'k');
    for (const int number : {1, 2, 999}) {
        const std::string name = BattleArchiveFileName({2007, 4, 2, 14, 5, 9}, longName, number);
        EXPECT_LE(name.size() + 13, kMaxFileNameBytes) << number;
        EXPECT_TRUE(name.starts_with("2007-04-02_14-05-09 - kkk"));
        if (number > 1) {
            EXPECT_TRUE(name.ends_with(" (" + std::to_string(number) + ").htm")) << name;
        }
    }
}

// A report kept for a folder that can't be written takes its name among the kept ones too:
// reports of one name kept together are written under names of their own once it is back.
TEST(ArchiveNames, ReportsKeptForAnUnwritableFolderGetNamesOfTheirOwn) {
    testing::BattleFixture t;
    t.MakeCurrent("Dornwick", 347);
    const MageStatus karth = testing::MageNamed("Karth", 211);
    t.Archive(2, 14, 499, karth, 999, t.session.CurrentMage, 2000);
    {
        testing::UnwritableFolder blocked(t.session.RecordsPath + "Defense");
        for (int i = 0; i < 3; ++i) {
            t.Archive(2, 14, 500 + i, karth, 1000 + i, t.session.CurrentMage, 2000);
        }
        EXPECT_EQ(t.FilesIn("Defense").size(),
                  blocked.reason() == RecordProblemReason::ReadOnly ? 1U : 0U);
    }
    EXPECT_TRUE(t.records.Flush());
    EXPECT_EQ(t.FilesIn("Defense").size(), 4U);
    EXPECT_EQ(ReadBattleArchive(t.session.RecordsPath).size(), 4U);
}

}  // namespace
}  // namespace brannoc
