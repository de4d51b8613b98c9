// Writes every page the demo game serves, for every demo mage, into a folder: the seeds of the
// page fuzz targets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo/demo_mages.h"
#include "demo/game_pages.h"

// Expects exactly one argument, the output folder, and returns 2 with a usage line otherwise; the
// folder is created if it is missing.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brannoc_fuzz_seeds FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const std::string domain = "localhost:8080";
    // Each page is written in binary with truncation, so a rerun over the same folder replaces
    // earlier seeds.
    const auto write = [&](const std::string& name, const std::string& page) {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << page;
    };
    using namespace brannoc::demo;
    for (const DemoMage& mage : DemoMages()) {
        // Files are named by the mage's server key, so two mages sharing a key would leave only
        // the last one's pages.
        const std::string key = mage.serverKey;
        write(key + "-mainmenu.html", MainMenuHtml(mage, domain));
        write(key + "-report.html", StatusReportHtml(mage, domain));
        write(key + "-login.html", LoginPageHtml(mage, domain));
        write(key + "-chronicle.html", ChronicleHtml(mage, domain, 24, std::nullopt));
    }
    write("home.html", HomePageHtml(domain));
    return 0;
}
