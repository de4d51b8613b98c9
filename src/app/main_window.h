#pragma once

#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/background_http_client.h"
#include "app/caption_button.h"
#include "app/dbus_notifier.h"
#include "app/debug_string_window.h"
#include "app/desktop_services.h"
#include "app/downloads.h"
#include "app/downloads_bar.h"
#include "app/find_bar.h"
#include "app/login_offer.h"
#include "app/protected_login_store.h"
#include "app/qt_dialogs.h"
#include "app/qt_settings_store.h"
#include "app/records_bar.h"
#include "app/source_window.h"
#include "app/unit_files_bar.h"
#include "app/web_browser.h"
#include "net/curl_http_client.h"
#include "shell/command_table.h"
#include "shell/session_state.h"
#include "shell/window_commands.h"
#include "system/system_clock.h"

class QMenu;
class QWebEngineProfile;

namespace brannoc::app {

// The main window frmMain: the game's browser, four buttons on its left, two status labels and
// the menu bar. Every command and browser event is handed to the core.
class MainWindow : public QMainWindow, public brannoc::WindowView, public brannoc::WindowEffects {
    Q_OBJECT
  public:
    // dialogs replaces the window's own message and input boxes when given (tests answer them),
    // clock the system's clock (tests set the time).
    MainWindow(QWebEngineProfile& profile, brannoc::ProgramSettings settings,
               std::string dataFolder, brannoc::Dialogs* dialogs = nullptr,
               const brannoc::Clock* clock = nullptr);
    ~MainWindow() override;

    // The start-up steps: the place, size and zoom of the last run, the core's session, then the
    // start page and the unit database.
    void StartUp();
    // Carries out a command by the name of its menu item or button.
    void RunCommand(const QString& name);
    // Closes as the close button does, but asks nothing: the desktop or a signal ends the run.
    void CloseWithoutQuestions();

    brannoc::SessionState& session() { return *session_; }
    // Keeps the settings in folder (the demo's own) rather than the user's; before StartUp.
    void UseSettingsFolder(const QString& folder) { settings_.UseFolder(folder); }
    WebBrowser& browser() { return browser_; }
    QColor backColor() const { return client_.palette().color(QPalette::Window); }
    const brannoc::ResizableLayout& resizableLayout() const { return layout_; }

    void SetBackColor(int red, int green, int blue) override;
    void SetProgStatus(const std::string& text) override;
    void SetStatus(const std::string& text) override;
    void SetProgress(int done, int total) override;
    void ShowRecordsProblem(const std::string& text) override;
    void HideRecordsProblem() override;

    void ShowEncyclopediaMenu() override;
    int OuterWidthTwips() const override;
    int OuterHeightTwips() const override;
    void ShowDebugString(const std::string& text, std::int32_t selectionStart,
                         std::int32_t selectionLength) override;
    std::string EngineVersion() const override;
    void Zoom(int steps) override;
    void ShowFindBar() override;
    void FindAgain(bool backwards) override;
    void ShowPageSource() override;
    void SavePage() override;
    std::optional<brannoc::ProgramSettings> EditSettings(const brannoc::ProgramSettings& current,
                                                         const std::string& dataFolder) override;
    DebugStringWindow& debugStringWindow() { return frmDebugString_; }
    LoginBar& loginBar() { return loginBar_; }
    FindBar& findBar() { return findBar_; }
    RecordsBar& recordsBar() { return recordsBar_; }
    UnitsBar& unitsBar() { return unitsBar_; }
    Downloads& downloads() { return *downloads_; }
    DownloadsBar& downloadsBar() { return downloadsBar_; }
    SourceWindow& sourceWindow() { return sourceWindow_; }

  signals:
    // A login the player sent was looked at; waiting tells whether it now waits for the game's
    // answer, the next page, which decides whether the bar asks about it.
    void loginSentChecked(bool waiting);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void ApplyLayout();
    void UpdateRecordItems();
    // The saved-login commands work while the Secret Service can be reached.
    void UpdateLoginItems();
    void ConnectBrowserEvents();
    void ConnectFindBar();
    // New windows the pages ask for, their downloads and "View page source".
    void ConnectNewWindowsAndDownloads(QWebEngineProfile& profile);
    void ShowLoading(bool loading, int percent);

    QtDialogs qtDialogs_;
    QtSettingsStore settings_;
    ProtectedLoginStore secrets_;
    BackgroundHttpClient http_{std::make_unique<brannoc::CurlHttpClient>()};
    QtDesktopShell shell_;
    brannoc::SystemClock clock_;
    QtEventPump events_;
    DbusNotifier notifier_;

    // Children of the client area, which they must not outlive.
    QWidget client_;
    CaptionButton cmdBack_;
    CaptionButton cmdForward_;
    CaptionButton command1_;
    CaptionButton cmdHistory_;
    QLabel lblProgStatus_;
    QLabel lblStatus_;
    QProgressBar progress_;          // at the right end of the status line, while a download runs
    QPushButton cmdCancelDownload_;  // beside the bar: stops the download, keeping the old files
    WebBrowser browser_;
    LoginBar loginBar_;
    RecordsBar recordsBar_;  // above the login bar, while records are kept unwritten
    FindBar findBar_;        // at the bottom of the page, while the player finds in it
    QProgressBar loading_;   // where the download's bar goes, while a page loads and none runs
    UnitsBar unitsBar_;      // below the records bar, while unit files or units are missing
    // At the bottom of the page, above the find bar, while a download runs or once it ended.
    DownloadsBar downloadsBar_;
    std::unique_ptr<Downloads> downloads_;

    DebugStringWindow frmDebugString_;
    SourceWindow sourceWindow_;
    bool endWithoutQuestions_ = false;
    QMenu* mnuEncyclopedia_ = nullptr;  // owned by the menu bar
    QAction* mnuEveryPage_ = nullptr;   // owned by its menu
    QAction* mnuStop_ = nullptr;        // owned by its menu; enabled while a page loads
    // The player stopped the load under way: its end is said in the status line.
    bool stopAsked_ = false;
    // Enabled only while a mage is known.
    std::vector<QAction*> mageItems_;
    // Items enabled by a condition of their own: the encyclopedia pages, while their files are
    // there.
    std::vector<std::pair<QAction*, const WindowCommand*>> conditionalItems_;
    brannoc::ResizableLayout layout_;
    bool framed_ = false;
    // The place and size of the last run came back, so the default size is not applied.
    bool sizeRemembered_ = false;
    std::unique_ptr<brannoc::SessionState> session_;
};

}  // namespace brannoc::app
