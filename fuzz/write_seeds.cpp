// Writes the pages of the demo game into a folder, as seeds for the page fuzz targets: starts
// the demo server and follows every link on its own hosts from the home page and each server's
// main menu, so new demo pages become seeds without a list to keep.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "demo/demo_game.h"
#include "net/curl_http_client.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brannoc_fuzz_seeds FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    fs::create_directories(folder);

    brannoc::demo::DemoGame demo;
    demo.Start();
    const std::string domain = demo.GameDomain();
    brannoc::CurlHttpClient http;

    std::deque<std::string> queue = {"http://www." + domain + "/"};
    for (const char* server : {"app", "blitz", "guild"}) {
        queue.push_back("http://" + std::string(server) + "." + domain + "/cgi-bin/mainmenu.cgi");
        queue.push_back("http://" + std::string(server) + "." + domain + "/encyclopedia/");
    }
    std::set<std::string> seen(queue.begin(), queue.end());
    const std::regex link(R"re(href=["']?([^"' >]+))re", std::regex::icase);
    const std::regex origin(R"re(^(https?://[^/]+))re");
    int written = 0;
    while (!queue.empty() && written < 400) {
        const std::string address = queue.front();
        queue.pop_front();
        std::string page;
        try {
            page = http.Get(address);
        } catch (...) {
            continue;
        }
        if (page.empty()) {
            continue;
        }
        std::ofstream(folder / ("demo-" + std::to_string(++written) + ".html"),
                      std::ios::binary | std::ios::trunc)
            << page;
        std::smatch host;
        std::regex_search(address, host, origin);
        const std::string base = address.substr(0, address.find_last_of('/') + 1);
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link);
             it != std::sregex_iterator(); ++it) {
            std::string target = (*it)[1];
            if (target.starts_with("/")) {
                target = host[1].str() + target;
            } else if (target.find("://") == std::string::npos) {
                if (target.find(':') != std::string::npos) {
                    continue;  // prog:, javascript:, mailto:
                }
                target = base + target;
            }
            if (target.find(domain) != std::string::npos && seen.insert(target).second) {
                queue.push_back(target);
            }
        }
    }
    demo.Stop();
    std::printf("%d demo pages written\n", written);
    return 0;
}
