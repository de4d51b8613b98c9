#include "app/login_offer.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include "app/qt_text.h"

namespace brannoc::app {

namespace {

// How many average characters of a name the question shows at most.
constexpr int kNameWidth = 32;

}  // namespace

LoginBar::LoginBar(QWidget* parent)
    : QFrame(parent),
      question_(this),
      remember_(QStringLiteral("Remember"), this),
      notNow_(QStringLiteral("Not Now"), this),
      never_(QStringLiteral("Never for This Server"), this) {
    setObjectName(QStringLiteral("barRememberLogin"));
    question_.setObjectName(QStringLiteral("lblRememberLogin"));
    // The name is the page's text: markup in it is shown as written, never rendered.
    question_.setTextFormat(Qt::PlainText);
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

void LoginBar::Ask(const std::string& question, const std::string& name) {
    // A long name is cut short, so that the question and its buttons stay in view.
    const QString fullName = ToQString(name);
    const QFontMetrics metrics(question_.font());
    const QString shown =
        metrics.elidedText(fullName, Qt::ElideRight, metrics.averageCharWidth() * kNameWidth);
    QString text = ToQString(question);
    if (shown != fullName && !fullName.isEmpty()) {
        text.replace(text.indexOf(fullName), fullName.size(), shown);
    }
    question_.setText(text);
    show();
    raise();
}

}  // namespace brannoc::app
