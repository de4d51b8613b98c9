#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <vector>

#include "shell/program_settings.h"

namespace brannoc::app {

// "Settings...": the three texts of the program's settings, the data folder with a button that
// opens it, one check box per feature switch (those of the notifications in a group of their
// own), and a button per encyclopedia download. The dialog edits a copy; the caller stores it.
class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    SettingsDialog(const brannoc::ProgramSettings& current, const QString& dataFolder,
                   QWidget* parent);

    // The settings as the dialog shows them now.
    brannoc::ProgramSettings Edited() const;

  signals:
    // The user asked to see the data folder.
    void openDataFolder();
    // The user asked for a download: the dialog is accepted, and the window runs the command
    // once it is closed, where the download's progress and its Cancel button are.
    void runCommand(const QString& command);

  private:
    QGroupBox* EncyclopediaGroup();

    brannoc::ProgramSettings current_;
    QLineEdit gameDomain_;
    QLineEdit supportAddress_;
    QLineEdit companionSite_;
    // In the order of the feature switch table.
    std::vector<QCheckBox*> switches_;
};

}  // namespace brannoc::app
