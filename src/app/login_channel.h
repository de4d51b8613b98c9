#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "logins/saved_logins.h"

class QWebChannel;
class QWebEnginePage;

namespace brannoc::app {

// The object that the application world's login script calls through the web channel when the
// player sends a form with a password. Only that world has the channel.
class LoginChannel : public QObject {
    Q_OBJECT
  public:
    std::function<void(const brannoc::TypedLogin&)> onLoginSent;

    // Registers on the channel, gives it to the page's application world and puts the login
    // script, with the channel's client that it needs, into every top-level document. The
    // channel and this object must live as long as the page.
    void AttachTo(QWebEnginePage& page, QWebChannel& channel);

    Q_INVOKABLE void loginSent(const QString& pageAddress, const QString& formAddress,
                               const QString& name, const QString& password);
};

}  // namespace brannoc::app
