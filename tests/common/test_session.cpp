#include "common/test_session.h"

#include "common/test_units.h"
#include "shell/startup.h"
#include "shell/unit_files.h"

namespace brannoc::testing {

TestSession::TestSession() : TestSession("quorvel-game.net") {}

TestSession::TestSession(const std::string& gameDomain)
    : session(PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events,
                               window, notifier, loginOffer, unitFilesBar},
              ProgramSettings{gameDomain, "help@example.org", "https://companion.example.org/", {}},
              folder.path()) {
    clock.SetLocal(2026, 12, 15, 9, 47, 12);
    BindSessionHooks(session);
    // The first start's offer to download the unit files is declined: tests start offline.
    dialogs.yesNoAnswer = MessageResult::No;
    StartUp(session);
    dialogs.yesNoAnswer = MessageResult::Yes;
    browser.navigations.clear();
    dialogs.messages.clear();  // a first start without unit files warns; tests start clean
    settings.values.clear();   // and remembers that it asked
}

void TestSession::SetUnits(std::initializer_list<std::pair<const char*, std::int32_t>> units) {
    session.Units = UnitsOf(units);
    // As a load of present unit files leaves it.
    session.unitFiles.filesMissing = false;
    TellUnitFiles(session);
}

}  // namespace brannoc::testing
