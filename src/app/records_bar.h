#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace brannoc::app {

// The bar at the top of the window that says the records can't be written and are kept, with a
// button to try writing them again; it stays until they are written.
class RecordsBar : public QFrame {
    Q_OBJECT
  public:
    explicit RecordsBar(QWidget* parent);

    void Tell(const QString& text);

  signals:
    void tryAgain();

  private:
    QLabel text_;
    QPushButton tryAgain_;
};

}  // namespace brannoc::app
