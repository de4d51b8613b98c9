#include "shell/mage_page_bindings.h"

#include <string>

#include "pages/hero_page.h"
#include "pages/item_pages.h"
#include "pages/mage_history.h"
#include "pages/recruiting_page.h"
#include "shell/contexts.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

void BindMagePageHandlers(SessionState& session) {
    PageHandlers& h = session.handlers;
    h.GetRecruiting = [](SessionState& s, LoadedPage& page) {
        PageContext context = PageContextOf(s, &page);
        GetRecruiting(context, page.text);
    };
    h.GetHero = [](SessionState& s, LoadedPage& page) {
        PageContext context = PageContextOf(s, &page);
        GetHero(context, page.text);
    };
    h.GetUseItem = [](SessionState& s, LoadedPage& page) {
        PageContext context = PageContextOf(s, &page);
        GetUseItem(context, page.text);
    };
    h.GetSellItem = [](SessionState&, LoadedPage& page) { GetSellItem(page.text); };
    h.WriteHistory = [](SessionState& s) {
        PageContext context = PageContextOf(s);
        WriteHistory(context);
    };
}

void ShowHistoryCommand(SessionState& session) {
    PageContext context = PageContextOf(session);
    ShowHistory(context);
}

void TestHeroCommand(SessionState& session) {
    session.platform.browser.ReadBody([&session](std::string body) {
        // The body may come back later, from the browser's own events: the failure is shown
        // here, as nobody is left to pass it to.
        try {
            std::string pageText = session.CssHeader + body;
            PageContext context = PageContextOf(session);
            session.platform.browser.WriteBody(GetHero(context, pageText));
        } catch (...) {
            const FailureInfo failure = DescribeCurrentException();
            session.platform.dialogs.MessageBox(failure.description, std::to_string(failure.number),
                                                MessageButtons::Ok, MessageIcon::Critical);
        }
    });
}

}  // namespace brannoc
