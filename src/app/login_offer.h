#pragma once

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <functional>
#include <string>

#include "logins/saved_logins.h"
#include "platform/login_offer_bar.h"

namespace brannoc::app {

// The bar at the top of the window that offers to remember a typed login, as desktop browsers
// do: a question and three buttons, never a modal box. A click hides it and signals the answer.
class LoginBar : public QFrame, public brannoc::LoginOfferBar {
    Q_OBJECT
  public:
    explicit LoginBar(QWidget* parent);

    void Ask(const std::string& question, const std::string& name) override;

  signals:
    void remember();
    void notNow();
    void never();

  private:
    QLabel question_;
    QPushButton remember_;
    QPushButton notNow_;
    QPushButton never_;
};

}  // namespace brannoc::app
