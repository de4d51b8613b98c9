/*
 * Builds the game's main window and connects it to the core's SessionState, which the constructor
 * creates once the widgets exist. The buttons and menus come from the window command table, and
 * each of them runs its command by name through RunCommand. The browser's events are passed to the
 * core, which talks back through the WindowView and WindowEffects overrides: status texts,
 * progress, bars and zoom. Positions are held as twip rectangles in layout_; resizeEvent
 * recomputes them and ApplyLayout converts and places them. StartUp must follow construction, and
 * closeEvent saves the view and shuts the session down.
 */
#include "app/main_window.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QCloseEvent>
#include <QDebug>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <ranges>
#include <utility>

#include "app/qt_text.h"
#include "app/remembered_view.h"
#include "app/settings_dialog.h"
#include "shell/command_table.h"
#include "shell/contexts.h"
#include "shell/kept_records.h"
#include "shell/login_offer.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/record_exports.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

// At 15 twips per pixel, the window's 12300 by 9720 twips become 820 by 648 pixels.
constexpr int kTwipsPerPixel = 15;

// The window's own place and size on the screen, in twips.
constexpr int kLeft = 1635;
constexpr int kTop = 1710;
constexpr int kWidth = 12300;
constexpr int kHeight = 9720;

// Rounds to the nearest pixel: 1635 gives 109, 975 gives 65 and 255 gives 17.
int Pixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

// Each field is rounded on its own, so a right edge can differ by a pixel from rounding left plus
// width.
QRect PixelRect(const TwipsRect& rect) {
    return {Pixels(rect.left), Pixels(rect.top), Pixels(rect.width), Pixels(rect.height)};
}

}  // namespace

// Members start in declaration order, and client_ comes before every widget parented to it, so it
// exists before they do.
MainWindow::MainWindow(QWebEngineProfile& profile, ProgramSettings settings, std::string dataFolder,
                       Dialogs* dialogs, const Clock* clock)
    : qtDialogs_(this),
      notifier_(*this),
      client_(this),
      cmdBack_(&client_),
      cmdForward_(&client_),
      command1_(&client_),
      cmdHistory_(&client_),
      lblProgStatus_(&client_),
      lblStatus_(&client_),
      progress_(&client_),
      cmdCancelDownload_(&client_),
      browser_(profile, &client_, dataFolder),
      loginBar_(&client_),
      recordsBar_(&client_),
      findBar_(&client_),
      loading_(&client_),
      unitsBar_(&client_),
      downloadsBar_(&client_),
      sourceWindow_(this) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brannoc"));
    setWindowIcon(QIcon(QStringLiteral(":/brannoc/brannoc.png")));
    setCentralWidget(&client_);
    client_.setAutoFillBackground(true);
    SetBackColor(0, 128, 0);

    BuildControls();
    BuildMenus();

    move(Pixels(kLeft), Pixels(kTop));
    resize(Pixels(kWidth), Pixels(kHeight));

    // Null dialogs or clock fall back to the window's own Qt dialogs and system clock. The
    // settings and data folder are moved in here and not read again in the constructor.
    session_ = std::make_unique<SessionState>(
        PlatformServices{browser_, dialogs != nullptr ? *dialogs : qtDialogs_, settings_, secrets_,
                         http_, shell_, clock != nullptr ? *clock : clock_, events_, *this,
                         notifier_, loginBar_, unitsBar_},
        std::move(settings), std::move(dataFolder));
    // These handlers dereference session_, so they are connected only after it exists.
    ConnectBrowserEvents();
    ConnectFindBar();
    ConnectNewWindowsAndDownloads(profile);
    // The mage becomes known, or is left, while a page is handled.
    connect(&browser_, &WebBrowser::pageWrittenBack, this, [this] { UpdateRecordItems(); });
    connect(&browser_, &WebBrowser::documentCompleted, this, [this] { UpdateRecordItems(); });
    // Sets the initial enabled state of the mage, conditional and login items before any page
    // arrives.
    UpdateRecordItems();
    UpdateLoginItems();
    connect(&loginBar_, &LoginBar::remember, this,
            [this] { AnswerLoginOffer(*session_, LoginOfferAnswer::Remember); });
    connect(&loginBar_, &LoginBar::notNow, this,
            [this] { AnswerLoginOffer(*session_, LoginOfferAnswer::NotNow); });
    connect(&loginBar_, &LoginBar::never, this,
            [this] { AnswerLoginOffer(*session_, LoginOfferAnswer::Never); });
    connect(&recordsBar_, &RecordsBar::tryAgain, this, [this] { FlushKeptRecords(*session_); });
    // The units bar's commands take the same path as menu items, so the playback check and record
    // items are refreshed after each one.
    connect(&unitsBar_, &UnitsBar::runCommand, this, &MainWindow::RunCommand);
    connect(&unitsBar_, &UnitsBar::shownOrHidden, this, [this] { ApplyLayout(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    const struct {
        CaptionButton& button;
        const char* name;
        TwipsRect rect;
    } buttons[] = {
        {cmdBack_, "cmdBack", {120, 120, 975, 375}},
        {cmdForward_, "cmdForward", {120, 600, 975, 375}},
        {command1_, "Command1", {120, 1560, 975, 495}},
        {cmdHistory_, "cmdHistory", {120, 2160, 975, 255}},
    };
    for (const auto& [button, name, rect] : buttons) {
        // Dereferenced without a check: every name in the table must exist among the window
        // commands.
        const WindowCommand& command = *FindWindowCommand(name);
        const QString commandName = QString::fromLatin1(name);
        button.setObjectName(commandName);
        button.setText(ToQString(command.caption));
        // Each button's caption comes from the command table and its place from twips, e.g.
        // cmdBack at 8,8 with size 65 by 25 pixels.
        button.setGeometry(PixelRect(rect));
        // With NoFocus, a click on the button does not take keyboard focus.
        button.setFocusPolicy(Qt::NoFocus);
        connect(&button, &QPushButton::clicked, this,
                [this, commandName] { RunCommand(commandName); });
    }

    const struct {
        QLabel& label;
        const char* name;
    } labels[] = {{lblProgStatus_, "lblProgStatus"}, {lblStatus_, "lblStatus"}};
    for (const auto& [label, name] : labels) {
        label.setObjectName(QString::fromLatin1(name));
        // Empty until the core first sets it: the control's name means nothing to a player.
        label.setTextFormat(Qt::PlainText);
        // Lets the client area's back colour, set by SetBackColor, show behind the label.
        label.setAttribute(Qt::WA_TranslucentBackground);
    }

    progress_.setObjectName(QStringLiteral("prgDownload"));
    progress_.setTextVisible(false);
    // Hidden until SetProgress receives a positive total.
    progress_.hide();
    cmdCancelDownload_.setObjectName(QStringLiteral("cmdCancelDownload"));
    cmdCancelDownload_.setText(QStringLiteral("Cancel"));
    cmdCancelDownload_.setFocusPolicy(Qt::NoFocus);
    cmdCancelDownload_.hide();
    connect(&cmdCancelDownload_, &QPushButton::clicked, this, [this] { http_.Cancel(); });

    browser_.view().setObjectName(QStringLiteral("WebBrowser1"));
    // The first placement uses the default layout_, before any resize.
    ApplyLayout();
}

void MainWindow::BuildMenus() {
    QMenu* navigate = menuBar()->addMenu(QStringLiteral("Navigate"));
    navigate->setObjectName(QStringLiteral("mnuNavigate"));
    mnuEncyclopedia_ = menuBar()->addMenu(QStringLiteral("Encyclopedia"));
    mnuEncyclopedia_->setObjectName(QStringLiteral("mnuEncyclopedia"));
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("mnuView"));

    // A MenuBar command becomes a top-level action, a caption of "-" becomes a separator, and
    // Button commands are skipped. Items needing a mage are collected for UpdateRecordItems, as
    // are items with their own enabled test.
    for (const WindowCommand& command : WindowCommands()) {
        QMenu* menu = nullptr;
        switch (command.place) {
            case CommandPlace::Navigate:
                menu = navigate;
                break;
            case CommandPlace::Encyclopedia:
                menu = mnuEncyclopedia_;
                break;
            case CommandPlace::Options:
                menu = options;
                break;
            case CommandPlace::View:
                menu = view;
                break;
            case CommandPlace::MenuBar:
            case CommandPlace::Button:
                break;
        }
        QAction* action = nullptr;
        if (command.place == CommandPlace::MenuBar) {
            action = menuBar()->addAction(ToQString(command.caption));
        } else if (menu == nullptr) {
            // Button commands have no menu item; the buttons from BuildControls run them by name.
            continue;
        } else if (command.caption == "-") {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(ToQString(command.caption));
        }
        const QString name = ToQString(command.name);
        action->setObjectName(name);
        if (!command.shortcut.empty()) {
            // The table's shortcut text is parsed in the portable format, e.g. "F1".
            action->setShortcut(
                QKeySequence::fromString(ToQString(command.shortcut), QKeySequence::PortableText));
        }
        if (command.needsMage) {
            mageItems_.push_back(action);
        }
        if (command.enabled != nullptr) {
            conditionalItems_.emplace_back(action, &command);
        }
        connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
    }

    // Items are re-evaluated each time the Navigate menu opens, so stale states are not shown.
    connect(navigate, &QMenu::aboutToShow, this, [this] { UpdateRecordItems(); });
    // No command ever enables page playback; its command is still there for the tests.
    mnuEveryPage_ = findChild<QAction*>(QStringLiteral("mnuEveryPage"));
    mnuEveryPage_->setCheckable(true);
    mnuEveryPage_->setEnabled(false);
    // Stays hidden until the core calls ShowEncyclopediaMenu.
    mnuEncyclopedia_->menuAction()->setVisible(false);
    // A disabled item's tip says why; the keyring may have started since the last look.
    options->setToolTipsVisible(true);
    connect(options, &QMenu::aboutToShow, this, [this] { UpdateLoginItems(); });
}

void MainWindow::ConnectBrowserEvents() {
    // The handlers are given in the order WebBrowser expects. BeforeNavigate2 may set cancel to
    // stop a navigation, and the login check's result is re-emitted as loginSentChecked.
    browser_.setEvents({
        [this](const std::string& address, bool& cancel) {
            BeforeNavigate2(*session_, address, cancel);
        },
        [this](const std::string& address) { DocumentComplete(*session_, address); },
        [this](const std::string& text) { StatusTextChange(*session_, text); },
        [this](const TypedLogin& typed) { emit loginSentChecked(OnLoginSent(*session_, typed)); },
    });
}

void MainWindow::UpdateLoginItems() {
    // A reason means the login store cannot be reached. All six items are then disabled and the
    // reason shown as their tip; otherwise the tip is cleared.
    const std::optional<std::string> unreachable = secrets_.UnreachableReason();
    for (const char* name : {"mnuSaveApp", "mnuSaveBlitz", "mnuSaveGuild", "mnuForgetApp",
                             "mnuForgetBlitz", "mnuForgetGuild"}) {
        // The result is used unchecked, so each name must be a menu item made by BuildMenus.
        QAction* item = findChild<QAction*>(QString::fromLatin1(name));
        item->setEnabled(!unreachable);
        item->setToolTip(unreachable ? QStringLiteral("Logins can't be saved now. ") +
                                           ToQString(*unreachable)
                                     : QString());
    }
}

void MainWindow::StartUp() {
    // The settings folder is chosen by now (the demo has its own), and the window not yet shown.
    const RememberedView view = ReadRememberedView(settings_);
    // Geometry counts as remembered only when some was saved and restoreGeometry accepted it.
    // sizeRemembered_ then keeps showEvent from forcing the default size.
    sizeRemembered_ = !view.geometry.isEmpty() && restoreGeometry(view.geometry);
    browser_.view().setZoomFactor(view.zoom);
    // The hooks are bound before the core's start-up runs.
    BindSessionHooks(*session_);
    brannoc::StartUp(*session_);
}

void MainWindow::RunCommand(const QString& name) {
    RunWindowCommand(*session_, *this, ToStdString(name));
    // Page playback is on while its item is checked.
    mnuEveryPage_->setChecked(session_->playbackMode);
    // A command may change the mage or the files, so dependent items are refreshed after each one.
    UpdateRecordItems();
}

void MainWindow::UpdateRecordItems() {
    // A null session disables every item in both lists.
    const bool enabled = session_ && RecordExportsEnabled(*session_);
    for (QAction* action : mageItems_) {
        action->setEnabled(enabled);
    }
    for (const auto& [action, command] : conditionalItems_) {
        action->setEnabled(session_ && WindowCommandEnabled(*command, *session_));
    }
}

void MainWindow::SetBackColor(int red, int green, int blue) {
    QPalette palette = client_.palette();
    palette.setColor(QPalette::Window, QColor(red, green, blue));
    client_.setPalette(palette);
}

void MainWindow::SetProgStatus(const std::string& text) {
    lblProgStatus_.setText(ToQString(text));
    // The status line is refreshed whenever the mage or server may have changed.
    if (session_) {
        setWindowTitle(ToQString(WindowTitle(*session_)));
    }
}

void MainWindow::SetStatus(const std::string& text) {
    lblStatus_.setText(ToQString(text));
}

void MainWindow::SetProgress(int done, int total) {
    // A total of zero or less hides the bar and its Cancel button, ending the display of a
    // download.
    if (total <= 0) {
        progress_.hide();
        cmdCancelDownload_.hide();
        return;
    }
    progress_.setRange(0, total);
    progress_.setValue(done);
    // The page-load bar shares this place, so it is hidden while a download shows. raise puts both
    // controls above the status label they cover.
    loading_.hide();
    progress_.show();
    progress_.raise();
    cmdCancelDownload_.show();
    cmdCancelDownload_.raise();
}

void MainWindow::ShowRecordsProblem(const std::string& text) {
    recordsBar_.Tell(ToQString(text));
    // The records bar's height changes what lies below it, so the bars are stacked again.
    ApplyLayout();
}

void MainWindow::HideRecordsProblem() {
    recordsBar_.hide();
    ApplyLayout();
}

void MainWindow::ShowEncyclopediaMenu() {
    mnuEncyclopedia_->menuAction()->setVisible(true);
}

int MainWindow::OuterWidthTwips() const {
    // Reports the frame in twips, e.g. an 820 pixel wide frame gives 12300.
    return frameGeometry().width() * kTwipsPerPixel;
}

int MainWindow::OuterHeightTwips() const {
    return frameGeometry().height() * kTwipsPerPixel;
}

void MainWindow::ShowDebugString(const std::string& text, std::int32_t selectionStart,
                                 std::int32_t selectionLength) {
    frmDebugString_.ShowDebugString(text, selectionStart, selectionLength);
}

void MainWindow::Zoom(int steps) {
    // The steps of the usual browsers' zoom, from 25 % to 500 %.
    static constexpr std::array kFactors{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                         1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
    QWebEngineView& page = browser_.view();
    // Zero resets to 100 %. Only the sign of steps counts otherwise: each call moves one entry in
    // the table.
    if (steps == 0) {
        page.setZoomFactor(1.0);
        return;
    }
    const double now = page.zoomFactor();
    // Zooming in takes the first factor above the current one, and zooming out searches backwards
    // for the last factor below it. The 0.001 margin keeps the current factor from counting as a
    // step.
    const auto next =
        steps > 0 ? std::ranges::find_if(kFactors, [now](double f) { return f > now + 0.001; })
                  : std::ranges::find_if(kFactors | std::views::reverse, [now](double f) {
                        return f < now - 0.001;
                    }).base();
    // Off the table's ends, e.g. above 5.0, the zoom stays as it is. A factor between entries,
    // like 1.05, goes to 1.1 or 1.0.
    if (steps > 0 && next != kFactors.end()) {
        page.setZoomFactor(*next);
    } else if (steps < 0 && next != kFactors.begin()) {
        page.setZoomFactor(*std::prev(next));
    }
}

std::string MainWindow::EngineVersion() const {
    return std::string("Qt WebEngine ") + qWebEngineVersion() + " (Chromium " +
           qWebEngineChromiumVersion() + ")";
}

std::optional<ProgramSettings> MainWindow::EditSettings(const ProgramSettings& current,
                                                        const std::string& dataFolder) {
    SettingsDialog dialog(current, ToQString(dataFolder), this);
    connect(&dialog, &SettingsDialog::openDataFolder, this, [this, dataFolder] {
        try {
            // A folder that cannot be opened is reported in a message box, and the dialog stays
            // open.
            session_->platform.shell.OpenFolder(dataFolder);
        } catch (const std::exception& failure) {
            session_->platform.dialogs.MessageBox(failure.what(), kProgramTitle, MessageButtons::Ok,
                                                  MessageIcon::Exclamation);
        }
    });
    QString download;
    connect(&dialog, &SettingsDialog::runCommand, this,
            [&download](const QString& command) { download = command; });
    if (dialog.exec() != QDialog::Accepted) {
        // A cancelled dialog returns nothing, and any command it asked for is dropped.
        return std::nullopt;
    }
    if (!download.isEmpty()) {
        // Once the settings are stored, from the window's own events: the download's Cancel
        // button is in the window, which the modal dialog held.
        QTimer::singleShot(0, this, [this, download] { RunCommand(download); });
    }
    return dialog.Edited();
}

void MainWindow::ApplyLayout() {
    browser_.view().setGeometry(PixelRect(layout_.browser));
    lblProgStatus_.setGeometry(PixelRect(layout_.lblProgStatus));
    lblStatus_.setGeometry(PixelRect(layout_.lblStatus));
    // The offer to remember a login covers the top of the page, as a browser's bar does.
    const QRect page = PixelRect(layout_.browser);
    // The records bar is the top one, the unit files bar below it, then the login offer; each
    // goes up while those above it are hidden.
    int top = page.top();
    // The records bar comes first, then the units bar. Each is as tall as its content at the
    // page's width, capped at the page's height. A hidden bar is still placed but adds no height.
    for (QFrame* bar : {static_cast<QFrame*>(&recordsBar_), static_cast<QFrame*>(&unitsBar_)}) {
        const int height =
            std::min(page.height(), bar->hasHeightForWidth() ? bar->heightForWidth(page.width())
                                                             : bar->sizeHint().height());
        bar->setGeometry(page.left(), top, page.width(), height);
        top += bar->isHidden() ? 0 : height;
    }
    loginBar_.setGeometry(page.left(), top, page.width(),
                          std::min(page.height(), loginBar_.sizeHint().height()));
    // The bar covers the right end of the status line, where the browser's texts rarely reach.
    constexpr int kBarWidth = 2400;
    const TwipsRect& status = layout_.lblStatus;
    constexpr int kCancelWidth = 900;
    // With a 6000 twip status line, barLeft is 6000 - 2400 - 900 - 120 = 2580 from its left. The
    // bar and Cancel button then end 120 twips short of the line's end. Below 3420 twips the bar
    // starts at the line's left.
    const int barLeft = status.left + std::max(0, status.width - kBarWidth - kCancelWidth - 120);
    progress_.setGeometry(
        PixelRect({barLeft, status.top, std::min(kBarWidth, status.width), status.height}));
    cmdCancelDownload_.setGeometry(PixelRect(
        {barLeft + std::min(kBarWidth, status.width), status.top, kCancelWidth, status.height}));
    // The page-load bar takes exactly the download bar's place.
    loading_.setGeometry(progress_.geometry());
    const int findHeight = std::min(page.height(), findBar_.sizeHint().height());
    // QRect's bottom is top plus height minus one, hence the + 1 to end flush with the page.
    findBar_.setGeometry(page.left(), page.bottom() + 1 - findHeight, page.width(), findHeight);
    const int downloadsHeight = std::min(page.height(), downloadsBar_.sizeHint().height());
    downloadsBar_.setGeometry(
        page.left(), page.bottom() + 1 - downloadsHeight - (findBar_.isHidden() ? 0 : findHeight),
        page.width(), downloadsHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Uses the frame's size in twips, so the layout follows the window's outer size.
    layout_ = ResizedLayout(layout_, OuterWidthTwips(), OuterHeightTwips());
    ApplyLayout();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show applies the default size; a remembered geometry skips it.
    if (framed_) {
        return;
    }
    framed_ = true;
    if (sizeRemembered_) {
        return;
    }
    // The window's size is that of its outer frame, known only once the frame exists.
    QTimer::singleShot(0, this, [this] {
        const QSize frame = frameGeometry().size() - geometry().size();
        // resize sets the inner size, so subtracting the frame makes the outer size 820 by 648
        // pixels.
        resize(QSize(Pixels(kWidth), Pixels(kHeight)) - frame);
    });
}

void MainWindow::CloseWithoutQuestions() {
    // Read by closeEvent to choose EndQuestions::None.
    endWithoutQuestions_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The view and the session shutdown are guarded apart, so a failure in one does not skip the
    // other. The close is always accepted, and ShutDown's result cannot stop it.
    try {
        WriteRememberedView(settings_, {saveGeometry(), browser_.view().zoomFactor()});
    } catch (const std::exception& failure) {
        qWarning() << "The window's place was not kept:" << failure.what();
    }
    try {
        ShutDown(*session_,
                 endWithoutQuestions_ ? brannoc::EndQuestions::None : brannoc::EndQuestions::Ask);
    } catch (...) {
        qWarning() << "ShutDown failed:" << ToQString(DescribeCurrentException().description);
    }
    // The debug and source windows go with the main window; they would keep the program running.
    frmDebugString_.close();
    sourceWindow_.close();
    event->accept();
}

}  // namespace brannoc::app
