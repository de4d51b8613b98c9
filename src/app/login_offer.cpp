#include "app/login_offer.h"

#include <QHBoxLayout>

#include "app/qt_text.h"

namespace brannoc::app {

LoginBar::LoginBar(QWidget* parent)
    : QFrame(parent),
      question_(this),
      remember_(QStringLiteral("Remember"), this),
      notNow_(QStringLiteral("Not Now"), this),
      never_(QStringLiteral("Never for This Server"), this) {
    setObjectName(QStringLiteral("barRememberLogin"));
    question_.setObjectName(QStringLiteral("lblRememberLogin"));
    remember_.setObjectName(QStringLiteral("cmdRememberLogin"));
    notNow_.setObjectName(QStringLiteral("cmdNotNow"));
    never_.setObjectName(QStringLiteral("cmdNeverRemember"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);  // owned by the bar
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(&question_, 1);
    layout->addWidget(&remember_);
    layout->addWidget(&notNow_);
    layout->addWidget(&never_);

    connect(&remember_, &QPushButton::clicked, this, [this] {
        hide();
        emit remember();
    });
    connect(&notNow_, &QPushButton::clicked, this, [this] {
        hide();
        emit notNow();
    });
    connect(&never_, &QPushButton::clicked, this, [this] {
        hide();
        emit never();
    });
    hide();
}

void LoginBar::Ask(const std::string& question) {
    question_.setText(ToQString(question));
    show();
    raise();
}

}  // namespace brannoc::app
