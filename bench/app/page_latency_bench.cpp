// How long the desktop app takes to show a game page: the real main window, against the demo
// game, loads main menus of a few sizes from a local server and reports, per size, the page's
// own load, the time from its load to the enriched page written, and that with the layout.
//
//   brannoc_page_bench [--loads N] [--sizes 3k,100k,1m]
//
// Prints a Markdown table on stdout. Needs a display and, as root, Chromium's sandbox switched
// off: scripts/page-latency sets both up.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/main_window.h"
#include "app/prog_scheme.h"
#include "app_test_support.h"
#include "demo/demo_game.h"
#include "demo/demo_mages.h"
#include "demo/game_pages.h"
#include "one_page_server.h"

using namespace brannoc;
using namespace brannoc::app;
using namespace brannoc::app::testing;

namespace {

constexpr int kWarmUpLoads = 2;
constexpr int kPageTimeoutMs = 30000;

struct Timing {
    QUrl url;
    PageTiming times;
};

struct PageSize {
    std::string name;  // as given: "3k", "100k", "1m"
    std::size_t bytes;
};

struct Options {
    int loads = 20;
    std::vector<PageSize> sizes;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "brannoc_page_bench: %s\n", message.c_str());
    std::exit(1);
}

// "3k" is 3,000 bytes, "1m" 1,000,000; a plain number is bytes.
PageSize ParseSize(const std::string& text) {
    std::size_t used = 0;
    unsigned long long number = 0;
    try {
        number = std::stoull(text, &used);
    } catch (const std::exception&) {
        Fail("not a page size: " + text);
    }
    const std::string unit = text.substr(used);
    if (unit == "k" || unit == "K") {
        number *= 1000;
    } else if (unit == "m" || unit == "M") {
        number *= 1000000;
    } else if (!unit.empty()) {
        Fail("not a page size: " + text);
    }
    return {text, static_cast<std::size_t>(number)};
}

Options ParseOptions(const QStringList& arguments) {
    Options options;
    QString sizes = QStringLiteral("3k,100k,1m");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if ((argument == QLatin1String("--loads") || argument == QLatin1String("--sizes")) &&
            i + 1 < arguments.size()) {
            const QString value = arguments.at(++i);
            if (argument == QLatin1String("--sizes")) {
                sizes = value;
                continue;
            }
            bool ok = false;
            options.loads = value.toInt(&ok);
            if (!ok || options.loads < 1) {
                Fail("--loads wants a positive number, not " + value.toStdString());
            }
        } else {
            Fail("usage: brannoc_page_bench [--loads N] [--sizes 3k,100k,1m]");
        }
    }
    for (const QString& size : sizes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        options.sizes.push_back(ParseSize(size.trimmed().toStdString()));
    }
    return options;
}

// The guild mage's main menu, grown to about the given size with rows of turn reports such as
// a long-played mage's menu carries.
std::string MainMenuOfSize(const std::string& gameDomain, std::size_t bytes) {
    std::string page = demo::MainMenuHtml(*demo::MageOnServer("guild"), gameDomain);
    const std::string tableStart = "<table class=panel>";
    const std::string tableEnd = "</table>";
    std::string rows;
    for (int i = 0; page.size() + tableStart.size() + rows.size() + tableEnd.size() < bytes; ++i) {
        rows += "<tr><td class=small width=120>Turn " + std::to_string(i) +
                "</td><td align=right>1,234 &amp; more</td><td><a href=report.cgi?x=" +
                std::to_string(i) + ">Report</a></td></tr>\n";
    }
    if (!rows.empty()) {
        page.insert(page.rfind("</body>"), tableStart + rows + tableEnd);
    }
    return page;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// "12.3 (10.1–15.0)": the median and the range.
std::string Summary(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return Figure(Median(values)) + " (" + Figure(*low) + "–" + Figure(*high) + ")";
}

std::string WithThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

class Bench {
  public:
    explicit Bench(MainWindow& window) : window_(window) {
        QObject::connect(&window_.browser(), &WebBrowser::pageTimed, &window_,
                         [this](const QUrl& url, const PageTiming& times) {
                             timings_.push_back({url, times});
                         });
        QObject::connect(&window_.browser(), &WebBrowser::documentCompleted, &window_,
                         [this] { ++documents_; });
    }

    // Waits for the start page, the first document the window shows.
    void WaitForStartPage() {
        if (!WaitUntil([&] { return documents_ > 0; }, kPageTimeoutMs)) {
            Fail("the start page was not shown within " + std::to_string(kPageTimeoutMs / 1000) +
                 " s");
        }
    }

    // Navigates to the address and waits until the app has handled that page.
    Timing Load(const std::string& address) {
        const QUrl url(QString::fromStdString(address));
        const std::size_t mark = timings_.size();
        const auto handled = [&]() -> std::optional<Timing> {
            for (std::size_t i = mark; i < timings_.size(); ++i) {
                if (timings_[i].url.port() == url.port() && timings_[i].url.path() == url.path()) {
                    return timings_[i];
                }
            }
            return std::nullopt;
        };
        window_.browser().Navigate(address);
        if (!WaitUntil([&] { return handled().has_value(); }, kPageTimeoutMs)) {
            Fail(address + " was not handled within " + std::to_string(kPageTimeoutMs / 1000) +
                 " s");
        }
        return *handled();
    }

  private:
    MainWindow& window_;
    std::vector<Timing> timings_;
    int documents_ = 0;
};

struct SizeRows {
    std::string figures;    // the row of the main table
    std::string breakdown;  // the row of the table of where the time goes
};

// The rows for the size: the page served by a server of its own, which the app takes for the
// guild server's.
SizeRows MeasureSize(MainWindow& window, Bench& bench, const std::string& gameDomain,
                     const PageSize& size, int loads) {
    const std::string page = MainMenuOfSize(gameDomain, size.bytes);
    OnePageServer server(QByteArray::fromStdString(page));
    const std::string cgiBase =
        "http://guild.localhost:" + std::to_string(server.port()) + "/cgi-bin/";
    window.session().CgiBaseUrl = cgiBase;
    const std::string address = cgiBase + "mainmenu.cgi";

    std::vector<PageTiming> measured;
    std::set<std::string> paths;
    for (int run = 0; run < kWarmUpLoads + loads; ++run) {
        const PageTiming times = bench.Load(address).times;
        std::fprintf(stderr, "%s %s load %d: load %.1f ms, enriched %.1f ms, laid out %.1f ms\n",
                     size.name.c_str(), run < kWarmUpLoads ? "warm-up" : "measured", run + 1,
                     times.loadMs, times.enrichedMs, times.laidOutMs);
        if (run < kWarmUpLoads) {
            continue;
        }
        measured.push_back(times);
        paths.insert(times.insertPath ? "insert" : "whole");
    }
    // A menu that was not enriched would time nothing worth knowing.
    const QString body =
        RunScript(window.browser().page(), QStringLiteral("document.body.innerHTML")).toString();
    if (!body.contains(QLatin1String("Edit Note:"))) {
        Fail("the " + size.name + " main menu was shown without the program's additions");
    }

    const auto column = [&](double PageTiming::*field) {
        std::vector<double> values;
        for (const PageTiming& times : measured) {
            values.push_back(times.*field);
        }
        return values;
    };
    std::string pathText;
    for (const std::string& path : paths) {
        pathText += (pathText.empty() ? "" : ", ") + path;
    }
    const double ratio =
        100 * Median(column(&PageTiming::laidOutMs)) / Median(column(&PageTiming::loadMs));
    SizeRows rows;
    rows.figures = "| " + size.name + " | " + WithThousands(page.size()) + " | " +
                   Summary(column(&PageTiming::loadMs)) + " | " +
                   Summary(column(&PageTiming::enrichedMs)) + " | " +
                   Summary(column(&PageTiming::laidOutMs)) + " | " + Figure(ratio) + " % | " +
                   pathText + " |";
    rows.breakdown = "| " + size.name;
    for (double PageTiming::*field :
         {&PageTiming::readWaitMs, &PageTiming::readMs, &PageTiming::handlingMs,
          &PageTiming::writeWaitMs, &PageTiming::writeMs, &PageTiming::layoutMs,
          &PageTiming::acknowledgedMs}) {
        rows.breakdown += " | " + Figure(Median(column(field)));
    }
    rows.breakdown += " |";
    return rows;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Everything the window writes stays in a temporary folder, as in the end-to-end tests.
    QTemporaryDir home;
    UseAsHome(home);

    RegisterProgScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brannoc"));
    const Options options = ParseOptions(QApplication::arguments());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/config");

    demo::DemoGame demoGame;
    demoGame.Start();
    const std::string gameDomain = demoGame.GameDomain();
    const QString data = home.filePath(QStringLiteral("program"));
    const std::string dataFolder = PrepareDataFolder(data, gameDomain, true);
    CopyDemoUnitFiles(QStringLiteral(BRANNOC_DEMO_DATA_DIR), data);

    ProgSchemeHandler progScheme;
    QWebEngineProfile profile;
    InstallProgScheme(profile, progScheme);
    // A box would otherwise wait for a user; each is answered and told about.
    ModalAnswerer answerer;

    std::vector<SizeRows> rows;
    {
        MainWindow window(
            profile,
            ProgramSettings{gameDomain, "help@example.org", "https://companion.example.org/", {}},
            dataFolder);
        Bench bench(window);
        window.StartUp();
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            Fail("the window never became active");
        }
        bench.WaitForStartPage();
        // The demo game's own main menu first, so that the guild mage is known.
        bench.Load("http://guild." + gameDomain + "/cgi-bin/mainmenu.cgi");
        for (const PageSize& size : options.sizes) {
            rows.push_back(MeasureSize(window, bench, gameDomain, size, options.loads));
        }
        window.close();
    }
    for (const ModalAnswerer::Box& box : answerer.boxes) {
        std::fprintf(stderr, "note: a %s box was answered: %s\n", qPrintable(box.kind),
                     qPrintable(box.text));
    }

    std::printf("Main menu of the guild mage, %d loads per size after %d warm-up loads.\n\n",
                options.loads, kWarmUpLoads);
    std::printf(
        "| page | bytes | load ms median (range) | enriched ms median (range) "
        "| laid out ms median (range) | laid out / load | path |\n");
    std::printf("|---|--:|--:|--:|--:|--:|---|\n");
    for (const SizeRows& row : rows) {
        std::printf("%s\n", row.figures.c_str());
    }
    std::printf(
        "\nWhere the time goes, medians in ms: from load finished to our reading script running "
        "in the page, the reading script, from its end to the write sent (transfer, conversion, "
        "the core), to the writing script running, the writing script, the layout it asks for, "
        "and from load finished to the write's answer back in the program.\n\n");
    std::printf(
        "| page | read wait | read | handling | write wait | write | layout | answer back |\n");
    std::printf("|---|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const SizeRows& row : rows) {
        std::printf("%s\n", row.breakdown.c_str());
    }
    return 0;
}
