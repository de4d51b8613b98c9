#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "platform/unit_files_bar.h"

namespace brannoc::app {

// The bar at the top of the window that says the unit files are missing, or which units they
// lack, with a button that runs the download command. Its text is shown as plain text: unit
// names come from game pages.
class UnitsBar : public QFrame, public brannoc::UnitFilesBar {
    Q_OBJECT
  public:
    explicit UnitsBar(QWidget* parent);

    void Show(const brannoc::UnitFilesNotice& notice) override;
    void Hide() override;

  signals:
    // The button was clicked: the window runs this command.
    void runCommand(const QString& command);
    // Shown or hidden: the bars below it move.
    void shownOrHidden();

  private:
    QLabel text_;
    QPushButton download_;
    QString command_;
};

}  // namespace brannoc::app
