#include "shell/mage_page_bindings.h"

#include <string>

#include "pages/hero_page.h"
#include "pages/mage_history.h"
#include "shell/contexts.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

void ShowHistoryCommand(SessionState& session) {
    HistoryStatsContext context = HistoryStatsContextOf(session);
    ShowHistory(context);
}

void TestHeroCommand(SessionState& session) {
    session.platform.browser.ReadBody([&session](std::string body) {
        // The body may come back later, from the browser's own events: the failure is shown
        // here, as nobody is left to pass it to.
        try {
            std::string pageText = session.CssHeader + body;
            HeroContext context = HeroContextOf(session);
            session.platform.browser.WriteBody(GetHero(context, pageText));
        } catch (...) {
            const FailureInfo failure = DescribeCurrentException();
            session.platform.dialogs.MessageBox(failure.description, std::to_string(failure.number),
                                                MessageButtons::Ok, MessageIcon::Critical);
        }
    });
}

}  // namespace brannoc
