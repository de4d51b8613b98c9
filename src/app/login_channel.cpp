/*
 * Connects the page's login script to this object. AttachTo registers the object on the web
 * channel under the name "logins" and gives the channel to the application world. It also inserts
 * one script that puts the channel's client ahead of logins.js, so the client exists by the time
 * the login script runs. The script then calls loginSent, which converts the four strings and
 * hands them to onLoginSent.
 */
#include "app/login_channel.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "app/page_script.h"
#include "app/qt_text.h"

namespace brannoc::app {

namespace {

// The login script with the web channel's client, which it needs, in our own script world.
QWebEngineScript LoginScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("brannoc-logins"));
    script.setSourceCode(ResourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                         QStringLiteral("\n") +
                         ResourceText(QStringLiteral(":/brannoc/js/logins.js")));
    // Injected as each document is created, before the page's own scripts run.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Frames inside the page get no login script.
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

void LoginChannel::AttachTo(QWebEnginePage& page, QWebChannel& channel) {
    channel.registerObject(QStringLiteral("logins"), this);
    page.setWebChannel(&channel, QWebEngineScript::ApplicationWorld);
    page.scripts().insert(LoginScript());
}

void LoginChannel::loginSent(const QString& pageAddress, const QString& formAddress,
                             const QString& name, const QString& password) {
    // Without a callback set, a sent login is dropped.
    if (onLoginSent) {
        onLoginSent({ToStdString(pageAddress), ToStdString(formAddress), ToStdString(name),
                     ToStdString(password)});
    }
}

}  // namespace brannoc::app
