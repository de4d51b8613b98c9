/*
 * Builds the history chart pages. Records from the history file are filtered for each range, and
 * each of four figures becomes a FigureChart of chart coordinates and labels. ChartSvg renders
 * each chart as inline SVG inside an HTML page, with links between the ranges and a table of best
 * figures. ShowHistoryChart ties these together: it writes one file for each entry of kRangePages
 * and opens the whole-history page in the browser. Dates become seconds through a calendar
 * computation of the file's own, with no time zone involved.
 */
#include "pages/history_chart.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "files/text_file.h"
#include "pages/mage_history.h"
#include "pages/page_context.h"
#include "text/failure.h"
#include "text/html_entities.h"
#include "text/html_text.h"
#include "text/number_conversion.h"

namespace brannoc {

namespace {

constexpr int kLabelCount = 5;
constexpr double kSecondsPerDay = 86400;

struct RangePage {
    HistoryRange range;
    const char* fileName;
    const char* caption;
    // A days value of 0 also makes RecordsInRange keep every record.
    int days;  // 0 for the whole history
};
// In the order of the links on each page.
constexpr RangePage kRangePages[] = {
    {HistoryRange::Last30Days, "HistoryChart30.html", "Last 30 days", 30},
    {HistoryRange::Last90Days, "HistoryChart90.html", "Last 90 days", 90},
    {HistoryRange::All, kHistoryChartFileName, "Everything", 0},
};

const RangePage& PageOf(HistoryRange range) {
    for (const RangePage& page : kRangePages) {
        if (page.range == range) {
            return page;
        }
    }
    // A range that is not in the table falls back to the whole-history page.
    return kRangePages[2];
}

// Seconds from 1970-01-01 of a local date and time, by the proleptic Gregorian calendar.
double SecondsOf(const LocalDateTime& moment) {
    // January and February count as months of the year before, so a leap day is the last day of
    // its year. era is a 400-year cycle of 146097 days, floored for negative years.
    const int y = moment.year - (moment.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int month = moment.month + (moment.month > 2 ? -3 : 9);
    const int dayOfYear = (153 * month + 2) / 5 + moment.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Worked example: 1970-01-01 gives y 1969, era 4, yearOfEra 369, month 10, dayOfYear 306 and
    // dayOfEra 135080, and 4 x 146097 + 135080 - 719468 = 0.
    const double days = static_cast<double>(era) * 146097 + dayOfEra - 719468;
    return days * kSecondsPerDay + moment.hour * 3600 + moment.minute * 60 + moment.second;
}

LocalDateTime MomentOf(double seconds) {
    const long long total = static_cast<long long>(seconds);
    long long days = total / 86400;
    long long rest = total % 86400;
    // A negative total is floored to whole days: -1 second gives day -1 at 23:59:59, that is
    // 1969-12-31. Any fraction of a second was already cut toward zero by the cast.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    LocalDateTime moment;
    moment.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // year.
    moment.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    moment.year = static_cast<int>(yearOfEra + era * 400 + (moment.month <= 2 ? 1 : 0));
    moment.hour = static_cast<int>(rest / 3600);
    moment.minute = static_cast<int>(rest / 60 % 60);
    moment.second = static_cast<int>(rest % 60);
    return moment;
}

std::string TimeLabel(double seconds, bool withHour) {
    const LocalDateTime moment = MomentOf(seconds);
    char text[32];
    if (withHour) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", moment.year, moment.month,
                      moment.day, moment.hour, moment.minute);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", moment.year, moment.month, moment.day);
    }
    return text;
}

std::string MomentText(const LocalDateTime& moment) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", moment.year, moment.month,
                  moment.day, moment.hour, moment.minute);
    return text;
}

std::optional<double> FigureOf(const HistoryRecord& record, HistoryFigure figure) {
    switch (figure) {
        case HistoryFigure::Power:
            return record.Power;
        case HistoryFigure::Land:
            return record.Land;
        case HistoryFigure::Rank:
            // A rank of 0 or less means no rank, and such a record gets no point on the Ranking
            // chart.
            return record.Rank > 0 ? std::optional<double>(record.Rank) : std::nullopt;
        case HistoryFigure::Geld:
            return record.Geld;
    }
    return std::nullopt;
}

const char* TitleOf(HistoryFigure figure) {
    switch (figure) {
        case HistoryFigure::Power:
            return "Net Power";
        case HistoryFigure::Land:
            return "Land";
        case HistoryFigure::Rank:
            return "Ranking";
        case HistoryFigure::Geld:
            return "Geld";
    }
    return "";
}

// Where a value lies between low and high, from 0 to 1; a span of nothing puts it halfway.
double Share(double value, double low, double high) {
    // Example: 150 between 100 and 200 gives 0.5. Equal bounds also give 0.5, which centres the
    // point.
    return high > low ? (value - low) / (high - low) : 0.5;
}

std::string Number(double value) {
    char text[32];
    // Every coordinate and size is written with one decimal.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

// The title and label texts are escaped before they enter the markup.
std::string ChartSvg(const FigureChart& chart) {
    std::string page =
        "<h3>" + EscapeHtml(chart.title) +
        "</h3>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"680\" height=\"220\" "
        "viewBox=\"0 0 680 220\" role=\"img\" aria-label=\"" +
        EscapeHtml(chart.title) + "\">\r\n";
    // The frame is drawn from the same chart bounds that ChartOfFigure uses for its labels and
    // points, so they fall inside it.
    page += "<rect x=\"" + Number(kChartLeft) + "\" y=\"" + Number(kChartTop) + "\" width=\"" +
            Number(kChartRight - kChartLeft) + "\" height=\"" + Number(kChartBottom - kChartTop) +
            "\" fill=\"none\" stroke=\"#553311\"/>\r\n";
    for (const ChartLabel& label : chart.figureLabels) {
        page += "<line x1=\"" + Number(kChartLeft) + "\" x2=\"" + Number(kChartRight) + "\" y1=\"" +
                Number(label.at) + "\" y2=\"" + Number(label.at) +
                "\" stroke=\"#332211\"/><text x=\"" + Number(kChartLeft - 6) + "\" y=\"" +
                Number(label.at + 4) + "\" text-anchor=\"end\">" + EscapeHtml(label.text) +
                "</text>\r\n";
    }
    for (const ChartLabel& label : chart.timeLabels) {
        page += "<text x=\"" + Number(label.at) + "\" y=\"" + Number(kChartBottom + 18) +
                "\" text-anchor=\"middle\">" + EscapeHtml(label.text) + "</text>\r\n";
    }
    if (!chart.points.empty()) {
        page += "<polyline fill=\"none\" stroke=\"#AA7744\" stroke-width=\"1.5\" points=\"";
        for (const ChartPoint& point : chart.points) {
            page += Number(point.x) + "," + Number(point.y) + " ";
        }
        page += "\"/>\r\n<g fill=\"#DDAA77\">";
        // Points only where they can still be told apart; a long history is its line.
        if (chart.points.size() <= 400) {
            for (const ChartPoint& point : chart.points) {
                page += "<circle cx=\"" + Number(point.x) + "\" cy=\"" + Number(point.y) +
                        "\" r=\"2.5\"><title>" + EscapeHtml(point.title) + "</title></circle>";
            }
        }
        page += "</g>\r\n";
    }
    page += "</svg>\r\n";
    return page;
}

FigureChart ChartOfFigure(const std::vector<HistoryRecord>& records, HistoryFigure figure) {
    FigureChart chart;
    chart.title = TitleOf(figure);
    if (records.empty()) {
        return chart;
    }
    // The records need not be in order: the span runs from the earliest moment to the latest.
    double firstTime = SecondsOf(records.front().Moment);
    double lastTime = firstTime;
    for (const HistoryRecord& record : records) {
        firstTime = std::min(firstTime, SecondsOf(record.Moment));
        lastTime = std::max(lastTime, SecondsOf(record.Moment));
    }
    std::optional<double> low;
    std::optional<double> high;
    for (const HistoryRecord& record : records) {
        if (const auto value = FigureOf(record, figure)) {
            // low and high stay empty when no record carries the figure, for example when every
            // rank is 0.
            low = std::min(low.value_or(*value), *value);
            high = std::max(high.value_or(*value), *value);
        }
    }
    const double width = kChartRight - kChartLeft;
    const double height = kChartBottom - kChartTop;
    const auto xOf = [&](double seconds) {
        return kChartLeft + width * Share(seconds, firstTime, lastTime);
    };
    const auto yOf = [&](double value) {
        const double share = Share(value, *low, *high);
        // The best ranking is the lowest number: it goes to the top.
        return figure == HistoryFigure::Rank ? kChartTop + height * share
                                             : kChartBottom - height * share;
    };
    // A span under two days shows the hour in each time label.
    const bool withHour = lastTime - firstTime < 2 * kSecondsPerDay;
    const int timeLabels = lastTime > firstTime ? kLabelCount : 1;
    for (int i = 0; i < timeLabels; ++i) {
        // With five labels over 100 days, they sit at days 0, 25, 50, 75 and 100. A single moment
        // gets one label at mid-width, since Share of an empty span is 0.5.
        const double seconds =
            timeLabels == 1 ? firstTime : firstTime + (lastTime - firstTime) * i / (timeLabels - 1);
        chart.timeLabels.push_back({xOf(seconds), TimeLabel(seconds, withHour)});
    }
    if (!low) {
        // Without any value, the chart keeps its time labels but has no figure labels or points.
        return chart;
    }
    const int figureLabels = *high > *low ? kLabelCount : 1;
    for (int i = 0; i < figureLabels; ++i) {
        const double value =
            figureLabels == 1 ? *low : *low + (*high - *low) * i / (figureLabels - 1);
        chart.figureLabels.push_back({yOf(value), FormatWhole(value)});
    }
    // Each point's title gives the figure's name, its whole value and the record's moment.
    for (const HistoryRecord& record : records) {
        if (const auto value = FigureOf(record, figure)) {
            chart.points.push_back(
                {xOf(SecondsOf(record.Moment)), yOf(*value),
                 chart.title + " " + FormatWhole(*value) + " on " + MomentText(record.Moment)});
        }
    }
    return chart;
}

const char* HistoryChartFileName(HistoryRange range) {
    return PageOf(range).fileName;
}

std::vector<HistoryRecord> RecordsInRange(const std::vector<HistoryRecord>& records,
                                          HistoryRange range, const LocalDateTime& now) {
    const int days = PageOf(range).days;
    if (days == 0) {
        // The whole-history range returns every record unchanged.
        return records;
    }
    // Example: with 30 days, a record exactly 30 days before now is kept.
    const double from = SecondsOf(now) - days * kSecondsPerDay;
    std::vector<HistoryRecord> kept;
    std::copy_if(records.begin(), records.end(), std::back_inserter(kept),
                 [from](const HistoryRecord& record) { return SecondsOf(record.Moment) >= from; });
    return kept;
}

// mageName is decoded from entities and then escaped, so "&amp;" in a name shows as "&".
std::string HistoryChartPage(const std::string& mageName, const std::vector<HistoryRecord>& records,
                             HistoryRange range) {
    std::string page =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>History of " +
        EscapeHtml(DecodeEntities(mageName)) +
        "</title>\r\n<style>body{background:#000000;color:#886644;font-family:sans-serif;"
        "text-align:center}svg{display:block;margin:0 auto;max-width:100%;height:auto}svg "
        "text{fill:#886644;"
        "font-size:11px}table{margin:1em auto;border-collapse:collapse}td{padding:2px 12px;"
        "text-align:right}td:first-child{text-align:left}a{color:#DDAA77}</style></"
        "head>\r\n<body><h2>History "
        "of " +
        EscapeHtml(DecodeEntities(mageName)) + "</h2>\r\n<p>" + std::to_string(records.size()) +
        (records.size() == 1 ? " record" : " records");
    const RangePage& shown = PageOf(range);
    if (shown.days != 0) {
        page += " in the last " + std::to_string(shown.days) + " days";
    }
    page += "</p>\r\n<p>";
    for (const RangePage& other : kRangePages) {
        page += other.range == range
                    ? std::string("<b>") + other.caption + "</b>"
                    : std::string("<a href=\"") + other.fileName + "\">" + other.caption + "</a>";
        // The separator relies on the All entry coming last in the table, because that entry
        // closes the paragraph.
        page += other.range == HistoryRange::All ? "</p>\r\n" : " | ";
    }
    for (const HistoryFigure figure :
         {HistoryFigure::Power, HistoryFigure::Land, HistoryFigure::Rank, HistoryFigure::Geld}) {
        // An empty record list gives charts that hold only a title.
        page += ChartSvg(ChartOfFigure(records, figure));
    }
    page += "<h3>Best figures</h3>\r\n<table>\r\n";
    // There is one row for each labelled best figure of the same records, each shown as a whole
    // number.
    for (const auto& [label, value] : LabelledBestFigures(BestOfHistory(records))) {
        page +=
            std::string("<tr><td>") + label + "</td><td>" + FormatWhole(value) + "</td></tr>\r\n";
    }
    page += "</table>\r\n</body></html>";
    return page;
}

void ShowHistoryChart(HistoryChartContext& context) {
    std::vector<HistoryRecord> records;
    try {
        // An empty file is treated as malformed, so it is reported like an unreadable one.
        records = ReadHistoryRecords(ReadTextFile(context.RecordsPath + kHistoryFileName));
        if (records.empty()) {
            throw Failure(FailureCode::Malformed, "it holds no records");
        }
    } catch (...) {
        const FailureInfo failure = DescribeCurrentException();
        // A missing file means there is no history yet, and it gets an information box instead.
        if (failure.number == static_cast<int>(FailureCode::FileNotFound)) {
            context.dialogs.MessageBox(NoHistoryYetText(context.CurrentMage.Name), kProgramTitle,
                                       MessageButtons::Ok, MessageIcon::Information);
            return;
        }
        context.dialogs.MessageBox(
            "The history of " + context.CurrentMage.Name +
                " can't be read, so there is no chart: " + failure.description,
            kProgramTitle, MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    const LocalDateTime now = context.clock.ToLocal(context.clock.Now());
    for (const RangePage& page : kRangePages) {
        // All three pages are filtered against one now, so they agree on the time.
        SaveTextFile(HistoryChartPage(context.CurrentMage.Name,
                                      RecordsInRange(records, page.range, now), page.range),
                     page.fileName, "", context.RecordsPath);
    }
    // The whole-history page is the one opened.
    context.browser.Navigate(context.RecordsPath + kHistoryChartFileName);
}

}  // namespace brannoc
