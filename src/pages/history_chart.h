#pragma once

#include <string>
#include <vector>

#include "pages/mage_history.h"

namespace brannoc {

struct PageContext;

inline constexpr const char* kHistoryChartFileName = "HistoryChart.html";

// The figures of the history that get a chart, in page order.
enum class HistoryFigure { Power, Land, Rank, Geld };

// A chart in the page's own drawing units: x grows to the right, y downwards.
struct ChartPoint {
    double x = 0;
    double y = 0;
};
struct ChartLabel {
    double at = 0;  // x for a time label, y for a figure label
    std::string text;
};
struct FigureChart {
    std::string Title;
    std::vector<ChartPoint> Points;  // one per record, in file order
    std::vector<ChartLabel> TimeLabels;
    std::vector<ChartLabel> FigureLabels;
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

// The whole page: a heading, one inline SVG chart per figure and the table of best figures.
// No script and nothing loaded from elsewhere.
std::string HistoryChartPage(const std::string& mageName,
                             const std::vector<HistoryRecord>& records);

// "History Chart": reads the current mage's "History.txt" as the History button does, writes
// "HistoryChart.html" beside it and shows it. A history that can't be read is told in a
// message box, and no page is written.
void ShowHistoryChart(PageContext& context);

}  // namespace brannoc
