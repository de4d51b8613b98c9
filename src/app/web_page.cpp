/*
 * A set filter may refuse any navigation first; with none set, the base page alone decides.
 */
#include "app/web_page.h"

namespace brannoc::app {

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (filter_ && !filter_(url, isMainFrame)) {
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

}  // namespace brannoc::app
