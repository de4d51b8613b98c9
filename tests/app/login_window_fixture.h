#pragma once

// The real window on the demo game with the passwords in the real Secret Service: what the
// login tests share.
#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/saved_login_schema.h"
#include "app/script_call.h"
#include "app_test_support.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {

inline const QString kGuildPassword = QStringLiteral("dornwick-demo");

// A password as the Secret Service holds it under Brannoc's schema, found apart from the
// window's own store; nullopt when there is none.
inline std::optional<std::string> KeyringPassword(const char* key) {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(&SavedLoginSchema(), nullptr, &error, "application", "Quorvel",
                                    "section", "Settings", "key", key, nullptr);
    if (error != nullptr) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    if (secret == nullptr) {
        return std::nullopt;
    }
    std::string password = secret;
    secret_password_free(secret);
    return password;
}

class LoginWindowTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        settingsFolder_ = folder_.filePath(QStringLiteral("config")).toStdString();
    }

    void TearDown() override {
        if (window_) {
            // The keyring outlives the test: the next one starts without saved passwords.
            for (const char* key : {"AppPass", "BlitzPass", "GuildPass"}) {
                window_->session().platform.secrets.Remove("Quorvel", "Settings", key);
            }
        }
        DemoWindowTest::TearDown();
    }

    static QString Address(const char* host, const char* path) {
        return QStringLiteral("http://%1.%2%3")
            .arg(QLatin1String(host), QString::fromStdString(Domain()), QLatin1String(path));
    }

    // A document completed (or, with written, a page was written back) at url after mark.
    bool WaitForEvent(int mark, bool written, const QUrl& url) {
        return WaitUntil([&] {
            for (size_t i = static_cast<size_t>(mark); i < events_.size(); ++i) {
                if (events_[i].written == written && events_[i].url == url) {
                    return true;
                }
            }
            return false;
        });
    }

    // The value of a form field as the browser shows it, in the first form whose action holds
    // formAction.
    QString FieldValue(const QString& formAction, const char* field) {
        return RunScript(Page(), QStringLiteral("(() => { const f = document.querySelector("
                                                "'form[action*=' + JSON.stringify(%1) + '] "
                                                "input[name=%2]'); return f ? f.value : null; })()")
                                     .arg(JsStringLiteral(formAction), QLatin1String(field)))
            .toString();
    }

    std::string EventsText() const {
        std::string text;
        for (const Event& event : events_) {
            text += (event.written ? "written " : "loaded ") + event.url.toString().toStdString() +
                    "; ";
        }
        return text;
    }

    void SaveGuildLogin() {
        answerer_.answers = {QStringLiteral("Dornwick"), kGuildPassword};
        window_->RunCommand(QStringLiteral("mnuSaveGuild"));
    }

    std::string GuildRecords() const { return dataFolder_ + "MageRecords/guild/Dornwick(#347)/"; }

    QAction* Item(const char* name) { return window_->findChild<QAction*>(QLatin1String(name)); }

    // Waits until our script world has its channel to the program (the page's world never
    // sees it).
    bool WaitForLoginChannel() {
        const bool ready = WaitUntil([&] {
            return RunScript(Page(), QStringLiteral("window.__brannocLoginsReady === true"),
                             QWebEngineScript::ApplicationWorld)
                .toBool();
        });
        EXPECT_TRUE(ready) << "the login channel never opened";
        return ready;
    }

    // Types into the input the selector finds as the player would, with real key presses that
    // replace what it holds.
    void TypeInto(const QString& selector, const QString& text) {
        RunScript(Page(), QStringLiteral("(() => { const e = document.querySelector(%1);"
                                         " e.focus(); e.select(); })()")
                              .arg(JsStringLiteral(selector)));
        QWidget* const surface = Browser().view().focusProxy();
        QTest::keyClick(surface, Qt::Key_Delete);
        QTest::keyClicks(surface, text);
        // The keys reach the page's renderer in their own time.
        EXPECT_TRUE(WaitUntil([&] {
            return RunScript(Page(), QStringLiteral("document.querySelector(%1).value")
                                         .arg(JsStringLiteral(selector)))
                       .toString() == text;
        })) << "typed: "
            << RunScript(Page(), QStringLiteral("document.querySelector(%1).value")
                                     .arg(JsStringLiteral(selector)))
                   .toString()
                   .toStdString();
    }

    // Types the login into the form the selector finds (its "mage" and "password" inputs) and
    // sends it with Enter in the password box, as the player would; returns once the window
    // has looked at the sent login and the game's next page, expected at answerPath, has been
    // handled. waiting tells whether the login then waited for the game's answer.
    bool TypeAndSend(const QString& form, const QString& name, const QString& password,
                     const char* answerPath = "/cgi-bin/mainmenu.cgi") {
        if (!WaitForLoginChannel()) {
            return false;
        }
        TypeInto(form + QStringLiteral(" input[name=mage]"), name);
        TypeInto(form + QStringLiteral(" input[name=password]"), password);
        std::optional<bool> waiting;
        const QMetaObject::Connection watch = QObject::connect(
            window_.get(), &MainWindow::loginSentChecked, [&waiting](bool w) { waiting = w; });
        const int mark = Mark();
        QTest::keyClick(Browser().view().focusProxy(), Qt::Key_Return);
        const bool checked = WaitUntil([&] { return waiting.has_value(); });
        QObject::disconnect(watch);
        EXPECT_TRUE(checked) << "the sent login never reached the window";
        // The next navigation must not race the form's, nor the window close on a page still
        // being handled; by then the game's answer has decided the offer.
        EXPECT_TRUE(WaitForEvent(mark, true, QUrl(Address("guild", answerPath)))) << EventsText();
        return checked && *waiting;
    }

    // Opens the guild login page, types the login into it as the player would and sends it;
    // returns once the game's answer has been handled, with whether the bar now asks.
    bool SendTypedLogin(const QString& name, const QString& password) {
        const QUrl login(Address("guild", "/cgi-bin/login.pl"));
        const int mark = Mark();
        window_->browser().Navigate(login.toString().toStdString());
        if (!WaitForEvent(mark, true, login)) {
            ADD_FAILURE() << "the login page was not handled: " << EventsText();
            return false;
        }
        TypeAndSend(QStringLiteral("form"), name, password);
        return window_->loginBar().isVisible();
    }

    QPushButton* BarButton(const char* name) {
        return window_->loginBar().findChild<QPushButton*>(QLatin1String(name));
    }

    std::string settingsFolder_;
};

}  // namespace brannoc::app::testing
