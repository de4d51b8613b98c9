#include "common/test_session.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "shell/startup.h"

namespace brannoc::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    const fs::path base =
        fs::temp_directory_path() /
        ("brannoc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(base);
    fs::create_directories(base);
    path_ = base.string() + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

TestSession::TestSession() : TestSession("quorvel-game.net") {}

TestSession::TestSession(const std::string& gameDomain)
    : session(
          PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events, window},
          ProgramSettings{gameDomain, "help@example.org", "https://companion.example.org/"},
          folder.path()) {
    clock.SetLocal(2026, 12, 15, 9, 47, 12);
    BindPageHandlers(session);
    StartUp(session);
    browser.navigations.clear();
    dialogs.messages.clear();  // a first start without unit files warns; tests start clean
}

void TestSession::SetUnits(std::initializer_list<std::pair<const char*, std::int32_t>> units) {
    session.Units.clear();
    for (const auto& [name, power] : units) {
        UnitRecord unit;
        unit.Name = name;
        unit.PowerRank = power;
        session.Units.push_back(unit);
    }
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Fixture(const std::string& relativePath) {
    return ReadWholeFile(fs::path(BRANNOC_TEST_DIR) / relativePath);
}

}  // namespace brannoc::testing
