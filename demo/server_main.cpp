// brannoc-demo-server: serves the demo game until interrupted.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "demo/demo_game.h"

namespace {

int Usage() {
    std::cerr << "usage: brannoc-demo-server [--port N] [--changed-layout]\n"
                 "  --port N          N = 0 picks a free port\n"
                 "  --changed-layout  some labels renamed, as a new version of the game might\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    bool changedLayout = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            const std::string value = argv[++i];
            std::size_t used = 0;
            try {
                port = std::stoi(value, &used);
            } catch (const std::exception&) {
                return Usage();
            }
            if (used != value.size() || port < 0 || port > 65535) {
                return Usage();
            }
        } else if (arg == "--changed-layout") {
            changedLayout = true;
        } else {
            return Usage();
        }
    }

    // Block the stop signals before the server starts its threads, so that they all inherit
    // the mask and only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    brannoc::demo::DemoGame game;
    game.SetChangedLayout(changedLayout);
    try {
        game.Start(port);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    std::cout << "Demo game on http://www." << game.GameDomain() << "/" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    game.Stop();
    return 0;
}
