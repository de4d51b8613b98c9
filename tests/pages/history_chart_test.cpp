/*
 * Checks the history of a mage from three sides. ReadHistoryRecords parses CRLF lines of twelve
 * comma-separated fields and skips blank lines. ChartOfFigure places one figure of the records on
 * a plot area where x runs from 90 to 630 in proportion to time and y from 180 for the smallest
 * value to 20 for the largest (inverted for ranks), with labels and hover titles. HistoryChartPage
 * and ChartSvg turn these charts into a self-contained HTML page. ShowHistoryChart reads
 * History.txt under the session's records folder, writes one chart page for each range and sends
 * the browser to the full one, or shows a dialog and writes nothing.
 */
#include "pages/history_chart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/page_fixture.h"

namespace brannoc {
namespace {

// Rankings 57, none and 40 over four days; power from 1,000,000 up to 1,362,480 and back down.
constexpr const char* kHistory =
    "#2007-03-10#,#12:00:00#,57,400,1000000,10,5000,100,90000,2000,20,900\r\n"
    "#2007-03-12#,#12:00:00#,0,480,1362480,12,1.234568E+07,48250.5,96000,2850,24,1043\r\n"
    "\r\n"
    "#2007-03-14#,#12:00:00#,40,450,1200000,12,8000,200,95000,2500,24,1100\r\n";

std::vector<HistoryRecord> Records(const char* text) {
    return ReadHistoryRecords(text);
}

std::vector<std::string> Texts(const std::vector<ChartLabel>& labels) {
    std::vector<std::string> texts;
    for (const ChartLabel& label : labels) {
        texts.push_back(label.text);
    }
    return texts;
}

struct Spot {
    double x;
    double y;
};

// Sizes are asserted first, so the loop never indexes past either vector; coordinates match within
// 0.01.
void ExpectPoints(const FigureChart& chart, const std::vector<Spot>& expected) {
    ASSERT_EQ(chart.points.size(), expected.size()) << chart.title;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(chart.points[i].x, expected[i].x, 0.01) << chart.title << " point " << i;
        EXPECT_NEAR(chart.points[i].y, expected[i].y, 0.01) << chart.title << " point " << i;
    }
}

TEST(HistoryChart, PointsAtTheirMomentsWithTheBestRankingAtTheTop) {
    const std::vector<HistoryRecord> records = Records(kHistory);
    ASSERT_EQ(records.size(), 3U);

    const FigureChart power = ChartOfFigure(records, HistoryFigure::Power);
    EXPECT_EQ(power.title, "Net Power");
    // The span is 4 days, so day 0 falls at x=90, day 2 at 90+540*2/4 = 360 and day 4 at 630;
    // power 1,000,000 is the bottom (180), 1,362,480 the top (20), and 1,200,000 sits
    // 200000/362480 of the 160-unit height above the bottom.
    ExpectPoints(power, {{90, 180}, {360, 20}, {630, 180 - 160 * 200000.0 / 362480}});
    EXPECT_EQ(Texts(power.timeLabels),
              (std::vector<std::string>{"2007-03-10", "2007-03-11", "2007-03-12", "2007-03-13",
                                        "2007-03-14"}));
    // One label per day over 4 days: the second sits a quarter of 540 past 90, at 225.
    EXPECT_NEAR(power.timeLabels[1].at, 225, 0.01);
    // Five evenly spaced figure labels, each step being a quarter of the 362,480 range, i.e.
    // 90,620.
    EXPECT_EQ(Texts(power.figureLabels),
              (std::vector<std::string>{"1,000,000", "1,090,620", "1,181,240", "1,271,860",
                                        "1,362,480"}));
    EXPECT_NEAR(power.figureLabels.front().at, 180, 0.01);
    EXPECT_NEAR(power.figureLabels.back().at, 20, 0.01);

    // The record without a ranking has no point; the lowest number is the top.
    const FigureChart rank = ChartOfFigure(records, HistoryFigure::Rank);
    // A ranking of 0 stands for none and gives no point; the lowest rank, 40, is drawn at the top,
    // y=20.
    ExpectPoints(rank, {{90, 180}, {630, 20}});
    EXPECT_EQ(rank.figureLabels.front().text, "40");
    EXPECT_NEAR(rank.figureLabels.front().at, 20, 0.01);
    EXPECT_EQ(rank.figureLabels.back().text, "57");

    const FigureChart geld = ChartOfFigure(records, HistoryFigure::Geld);
    // A figure written in exponent form, 1.234568E+07, is read as 12,345,680.
    EXPECT_EQ(geld.figureLabels.back().text, "12,345,680");
    ExpectPoints(ChartOfFigure(records, HistoryFigure::Land),
                 {{90, 180}, {360, 20}, {630, 180 - 160 * 50.0 / 80}});
}

TEST(HistoryChart, OneRecordIsOnePointInTheMiddle) {
    const FigureChart land = ChartOfFigure(
        Records("#2007-03-10#,#08:30:00#,57,400,1000000,10,5000,100,90000,2000,20,900"),
        HistoryFigure::Land);
    // With no span of time or value to scale against, the single point goes to the middle of the
    // area, (360, 100), and its time label carries the clock time as well as the date.
    ExpectPoints(land, {{360, 100}});
    EXPECT_EQ(Texts(land.timeLabels), std::vector<std::string>{"2007-03-10 08:30"});
    EXPECT_EQ(Texts(land.figureLabels), std::vector<std::string>{"400"});
}

TEST(HistoryChart, ThePageStandsAlone) {
    const std::string page = HistoryChartPage("Dorn<wick>", Records(kHistory));
    // No script, external file or stylesheet import may appear, and the raw name must not appear
    // unescaped.
    for (const char* absent : {"<script", "src=", "url(", "@import", "Dorn<wick>"}) {
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    }
    // Its only links are to the pages of the other ranges beside it.
    std::vector<std::string> links;
    for (std::size_t at = page.find("href=\""); at != std::string::npos;
         at = page.find("href=\"", at + 1)) {
        // 6 is the length of href=" , so each link runs from just after it to the next double
        // quote.
        links.push_back(page.substr(at + 6, page.find('"', at + 6) - at - 6));
    }
    EXPECT_EQ(links, (std::vector<std::string>{"HistoryChart30.html", "HistoryChart90.html"}));
    std::size_t charts = 0;
    for (std::size_t at = page.find("<svg"); at != std::string::npos;
         at = page.find("<svg", at + 1)) {
        ++charts;
    }
    EXPECT_EQ(charts, 4U);
    EXPECT_NE(page.find("History of Dorn&lt;wick&gt;"), std::string::npos);
    EXPECT_NE(page.find("<circle cx=\"630.0\" cy=\"20.0\""), std::string::npos);
    EXPECT_NE(page.find("<tr><td>Highest Rank</td><td>40</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><td>Highest Power</td><td>1,362,480</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><td>Turns Used</td><td>1,100</td></tr>"), std::string::npos);
}

// The chart's table and the History page show the same figures under the same labels, in the
// same order.
TEST(HistoryChart, TheTableOfBestFiguresReadsAsTheHistoryPage) {
    const std::vector<HistoryRecord> records = Records(kHistory);
    // Builds the expected table from the stats page: each "label: value" line after the History
    // heading and before its "\n<BR>" ending becomes one row, in the same order.
    std::string expected = "<h3>Best figures</h3>\r\n<table>\r\n";
    const std::string stats = HistoryStatsPage(BestOfHistory(records), "\n");
    const std::string heading = "<h2>History</h2>";
    const std::string lineEnd = "\n<BR>";
    std::size_t at = stats.find(heading) + heading.size();
    while (stats.find(lineEnd, at) != std::string::npos) {
        const std::size_t end = stats.find(lineEnd, at);
        const std::string line = stats.substr(at, end - at);
        at = end + lineEnd.size();
        const std::size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        expected += "<tr><td>" + line.substr(0, colon) + "</td><td>" + line.substr(colon + 2) +
                    "</td></tr>\r\n";
    }
    expected += "</table>\r\n</body></html>";
    EXPECT_TRUE(HistoryChartPage("Dornwick", records).ends_with(expected)) << expected;
    EXPECT_NE(expected.find("<tr><td>Highest Population</td><td>96,000</td></tr>\r\n<tr><td>"
                            "Spell Level</td><td>24</td></tr>"),
              std::string::npos)
        << expected;
}

// The name comes from the game's page, as HTML: it is shown as the game shows it.
TEST(HistoryChart, TheMagesNameIsEscapedOnce) {
    // The name is already HTML: &amp; stays as it is, while < and > are escaped, and nothing is
    // escaped twice.
    const std::string page = HistoryChartPage("Tom &amp; <Jo>", Records(kHistory));
    EXPECT_NE(page.find("<title>History of Tom &amp; &lt;Jo&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<h2>History of Tom &amp; &lt;Jo&gt;</h2>"), std::string::npos);
    EXPECT_EQ(page.find("&amp;amp;"), std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searches restart one character past each hit, so overlapping matches are counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(HistoryChart, EachPointTellsItsDateAndFigureOnHover) {
    const std::vector<HistoryRecord> records = Records(kHistory);
    std::vector<std::string> titles;
    for (const ChartPoint& point : ChartOfFigure(records, HistoryFigure::Rank).points) {
        titles.push_back(point.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Ranking 57 on 2007-03-10 12:00",
                                                "Ranking 40 on 2007-03-14 12:00"}));
    EXPECT_EQ(ChartOfFigure(records, HistoryFigure::Geld).points[1].title,
              "Geld 12,345,680 on 2007-03-12 12:00");

    const std::string page = HistoryChartPage("Dornwick", records);
    // The highest power, on 2007-03-12, is drawn at the top centre, with its hover title nested in
    // the circle.
    EXPECT_NE(page.find("<circle cx=\"360.0\" cy=\"20.0\" r=\"2.5\"><title>Net Power 1,362,480 on "
                        "2007-03-12 12:00</title></circle>"),
              std::string::npos);
    // The page's own title, and one for each point: three of power, land and geld, two rankings.
    EXPECT_EQ(Count(page, "<title>"), 1U + 3 + 3 + 2 + 3);
    EXPECT_EQ(Count(page, "</title></circle>"), 11U);
}

TEST(HistoryChart, PointTitlesAreEscapedOnce) {
    FigureChart chart;
    chart.title = "Tom & <Jo>";
    // Unlike the page name, point titles are plain text: every &, <, > and " is escaped once, so a
    // literal "&amp;" comes out as "&amp;amp;".
    chart.points = {{100, 100, "Tom & <Jo> \"1,000\""}, {200, 50, "&amp;"}};
    const std::string svg = ChartSvg(chart);
    EXPECT_NE(svg.find("<title>Tom &amp; &lt;Jo&gt; &quot;1,000&quot;</title></circle>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<title>&amp;amp;</title>"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("<Jo>"), std::string::npos) << svg;
    EXPECT_EQ(Count(svg, "</title></circle>"), 2U);
}

class HistoryChartCommand : public ::testing::Test {
  protected:
    // Each test starts with the records of the mage Dornwick open, and reads and writes files
    // under t.session.RecordsPath.
    HistoryChartCommand() { t.OpenMageRecords("Dornwick", 77); }
    void WriteHistoryFile(const std::string& bytes) const {
        std::ofstream(t.session.RecordsPath + "History.txt", std::ios::binary) << bytes;
    }
    bool ChartWritten() const {
        return std::filesystem::exists(t.session.RecordsPath + "HistoryChart.html");
    }
    testing::PageFixture t;
};

TEST_F(HistoryChartCommand, WritesThePageBesideTheHistoryAndShowsIt) {
    WriteHistoryFile(kHistory);
    const std::string stats = t.session.RecordsPath + "HistoryStats.html";
    ShowHistoryChart(t.context);
    const std::string chart = t.session.RecordsPath + "HistoryChart.html";
    EXPECT_EQ(t.browser.navigations, std::vector<std::string>{chart});
    // The written file is the page followed by one CRLF.
    EXPECT_EQ(testing::ReadWholeFile(chart),
              HistoryChartPage("Dornwick", Records(kHistory)) + "\r\n");
    // Only the chart pages are written; the stats page is left alone.
    EXPECT_FALSE(std::filesystem::exists(stats));
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(HistoryChartCommand, AHistoryThatCantBeReadIsToldAndWritesNoPage) {
    // History records hold no text, so a Windows-1252 byte from an older installation (here a
    // no-break space) can only sit where a figure belongs.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "\r\n", "no records"},
        {"short record", "#2007-03-10#,#12:00:00#,57\r\n", "fields, not 12"},
        {"Windows-1252",
         "#2007-03-10#,#12:00:00#,57,400,1000000,10,5000,100,90000,2000,20,900\r\n"
         "#2007-03-11#,#12:00:00#,57,\xA0"
         "400,1000000,10,5000,100,90000,2000,20,900\r\n",
         "Type mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(t.session.RecordsPath + "History.txt");
        if (std::string(c.name) != "missing") {
            WriteHistoryFile(c.bytes);
        }
        // Messages are cleared on each pass, so exactly one dialog is counted per case.
        t.dialogs.messages.clear();
        ShowHistoryChart(t.context);
        ASSERT_EQ(t.dialogs.messages.size(), 1U);
        EXPECT_NE(t.dialogs.messages[0].text.find("The history of Dornwick can't be read"),
                  std::string::npos);
        EXPECT_NE(t.dialogs.messages[0].text.find(c.reason), std::string::npos)
            << t.dialogs.messages[0].text;
        // Neither a chart file nor a navigation may follow a failed read.
        EXPECT_FALSE(ChartWritten());
        EXPECT_TRUE(t.browser.navigations.empty());
    }
}

// A mage without a history file is no failure: the player learns when its first record comes.
TEST_F(HistoryChartCommand, AMageWithoutHistorySaysWhenItsFirstRecordComes) {
    std::filesystem::remove(t.session.RecordsPath + "History.txt");
    ShowHistoryChart(t.context);
    ASSERT_EQ(t.dialogs.messages.size(), 1U);
    EXPECT_EQ(t.dialogs.messages[0].text,
              "Dornwick has no history yet: its first record is written when you leave the mage "
              "(another server, or closing Brannoc).");
    // A missing history is reported with an information icon, not as an error.
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_FALSE(ChartWritten());
    EXPECT_TRUE(t.browser.navigations.empty());
}

// Six records, the clock at 2007-04-10 12:00: the last 30 days start at 2007-03-11 12:00, the
// last 90 at 2007-01-10 12:00.
TEST_F(HistoryChartCommand, EachRangeIsAPageOfItsOwnWithTheRecordsOfItsDays) {
    std::string history;
    for (const char* moment :
         {"#2007-01-01#,#12:00:00#", "#2007-02-20#,#12:00:00#", "#2007-03-11#,#11:59:00#",
          "#2007-03-11#,#12:00:00#", "#2007-04-05#,#12:00:00#", "#2007-04-09#,#12:00:00#"}) {
        // Every record carries the same figures, so only its moment decides which ranges hold it.
        history += std::string(moment) + ",57,400,1000000,10,5000,100,90000,2000,20,900\r\n";
    }
    WriteHistoryFile(history);
    // The clock sets the "now" from which the 30- and 90-day ranges are measured back.
    t.clock.SetLocal(2007, 4, 10, 12, 0, 0);
    ShowHistoryChart(t.context);
    EXPECT_EQ(t.browser.navigations,
              std::vector<std::string>{t.session.RecordsPath + "HistoryChart.html"});

    const struct {
        HistoryRange range;
        const char* file;
        std::size_t points;
        const char* count;
        const char* links;
    } cases[] = {
        {HistoryRange::Last30Days, "HistoryChart30.html", 3, "<p>3 records in the last 30 days</p>",
         "<p><b>Last 30 days</b> | <a href=\"HistoryChart90.html\">Last 90 days</a> | <a "
         "href=\"HistoryChart.html\">Everything</a></p>"},
        {HistoryRange::Last90Days, "HistoryChart90.html", 5, "<p>5 records in the last 90 days</p>",
         "<p><a href=\"HistoryChart30.html\">Last 30 days</a> | <b>Last 90 days</b> | <a "
         "href=\"HistoryChart.html\">Everything</a></p>"},
        {HistoryRange::All, "HistoryChart.html", 6, "<p>6 records</p>",
         "<p><a href=\"HistoryChart30.html\">Last 30 days</a> | <a "
         "href=\"HistoryChart90.html\">Last 90 days</a> | <b>Everything</b></p>"},
    };
    const std::vector<HistoryRecord> records = Records(history.c_str());
    const LocalDateTime now{2007, 4, 10, 12, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(HistoryChartFileName(c.range), std::string(c.file));
        // Starts are inclusive: 30 days back from 2007-04-10 12:00 is 2007-03-11 12:00, which
        // keeps that record, 04-05 and 04-09 (3) but drops 11:59; the 90-day range drops only
        // 01-01 (5).
        EXPECT_EQ(RecordsInRange(records, c.range, now).size(), c.points);
        const std::string page = testing::ReadWholeFile(t.session.RecordsPath + c.file);
        // A point of each record in each of the four charts.
        EXPECT_EQ(Count(page, "<circle "), c.points * 4);
        EXPECT_NE(page.find(c.count), std::string::npos);
        // The current range is shown in bold, and the other two link to their own files.
        EXPECT_NE(page.find(c.links), std::string::npos);
    }
    // The oldest record that the last 30 days still hold is the one right at their start.
    EXPECT_NE(testing::ReadWholeFile(t.session.RecordsPath + "HistoryChart30.html")
                  .find("on 2007-03-11 12:00</title>"),
              std::string::npos);
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "HistoryChart30.html")
                  .find("on 2007-03-11 11:59</title>"),
              std::string::npos);
}

}  // namespace
}  // namespace brannoc
