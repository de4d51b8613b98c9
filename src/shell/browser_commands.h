#pragma once

#include <string>

namespace brannoc {

struct SessionState;
class WindowEffects;

// What every browser does: load the page again, stop a load, find in the page, and hand over
// the page's address.
void ReloadPage(SessionState& session);
void StopLoading(SessionState& session);
void FindInPage(SessionState& session, WindowEffects& window);
void FindNext(SessionState& session, WindowEffects& window);
void FindPrevious(SessionState& session, WindowEffects& window);
void ShowPageSource(SessionState& session, WindowEffects& window);
void SavePage(SessionState& session, WindowEffects& window);
// Copies the address of the page in view and says so in the status line.
void CopyAddress(SessionState& session);

// Every key of the window, one line each, "F1<TAB>Main Menu", in the order of the menus, and the
// keys of the find bar.
std::string KeysText();
void ShowKeys(SessionState& session, WindowEffects& window);

}  // namespace brannoc
