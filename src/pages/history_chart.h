#pragma once

#include <string>
#include <vector>

#include "pages/mage_history.h"

namespace brannoc {

struct HistoryChartContext;

inline constexpr const char* kHistoryChartFileName = "HistoryChart.html";

// The stretches of the history the chart shows, each on a page of its own beside the history,
// linked from the others.
enum class HistoryRange { All, Last90Days, Last30Days };

// "HistoryChart.html" for the whole history, "HistoryChart90.html" and "HistoryChart30.html".
const char* HistoryChartFileName(HistoryRange range);

// The records of the range in file order: for the last n days, those from n times 24 hours
// before now up to now and later.
std::vector<HistoryRecord> RecordsInRange(const std::vector<HistoryRecord>& records,
                                          HistoryRange range, const LocalDateTime& now);

// The figures of the history that get a chart, in page order.
enum class HistoryFigure { Power, Land, Rank, Geld };

// A chart in the page's own drawing units: x grows to the right, y downwards.
struct ChartPoint {
    double x = 0;
    double y = 0;
    std::string title;  // "Net Power 1,362,480 on 2007-03-12 12:00", shown on hover
};
struct ChartLabel {
    double at = 0;  // x for a time label, y for a figure label
    std::string text;
};
struct FigureChart {
    std::string title;
    std::vector<ChartPoint> points;  // one per record, in file order
    std::vector<ChartLabel> timeLabels;
    std::vector<ChartLabel> figureLabels;
};

// The drawing area of every chart.
inline constexpr double kChartLeft = 90;
inline constexpr double kChartRight = 630;
inline constexpr double kChartTop = 20;
inline constexpr double kChartBottom = 180;

// The chart of one figure: each record at its date and time, the time axis labelled with dates
// (and hours when the history spans less than two days), the figure axis with whole figures in
// the thousands form. The ranking runs from the best at the top; records without a ranking (0)
// have no point in its chart. A single moment or a single value sits in the middle.
FigureChart ChartOfFigure(const std::vector<HistoryRecord>& records, HistoryFigure figure);

// The chart's heading and its inline SVG: frame, labels, the line through the points and, as
// long as they can be told apart, the points with their titles.
std::string ChartSvg(const FigureChart& chart);

// The whole page of the range's records: a heading, links to the pages of the other ranges,
// one inline SVG chart per figure and the table of best figures. No script and nothing loaded
// from elsewhere.
std::string HistoryChartPage(const std::string& mageName, const std::vector<HistoryRecord>& records,
                             HistoryRange range = HistoryRange::All);

// "History Chart": reads the current mage's "History.txt" as the History button does, writes
// the page of each range beside it and shows the one of the whole history. A history that
// can't be read is told in a message box, and no page is written.
void ShowHistoryChart(HistoryChartContext& context);

}  // namespace brannoc
