/*
 * Builds the settings dialog from the current settings and reads its edits back. The constructor
 * fills the text fields and one check box per feature switch, in the table's order, and adds a
 * button per encyclopedia command. Edited starts from the stored copy and overwrites only what the
 * dialog shows, so other settings pass through unchanged.
 */
#include "app/settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "shell/command_table.h"

namespace brannoc::app {

SettingsDialog::SettingsDialog(const ProgramSettings& current, const QString& dataFolder,
                               QWidget* parent)
    : QDialog(parent), current_(current) {
    setObjectName(QStringLiteral("dlgSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    // References to the member edits and to fields of current; the array lives only while the
    // constructor runs.
    const struct {
        QLineEdit& edit;
        const char* name;
        const std::string& value;
        const char* label;
    } texts[] = {
        {gameDomain_, "txtGameDomain", current.GameDomain, "Game domain (from the next start):"},
        {supportAddress_, "txtSupportAddress", current.SupportAddress, "Support address:"},
        {companionSite_, "txtCompanionSiteUrl", current.CompanionSiteUrl, "Companion site:"},
    };
    for (const auto& [edit, name, value, label] : texts) {
        edit.setObjectName(QString::fromLatin1(name));
        edit.setText(ToQString(value));
        form->addRow(QString::fromLatin1(label), &edit);
    }
    auto* folderRow = new QHBoxLayout;
    auto* folder = new QLabel(dataFolder);
    folder->setObjectName(QStringLiteral("lblDataFolder"));
    // Selectable, so the path can be copied, but not edited.
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* open = new QPushButton(QStringLiteral("Open"));
    open->setObjectName(QStringLiteral("cmdOpenDataFolder"));
    connect(open, &QPushButton::clicked, this, &SettingsDialog::openDataFolder);
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(open);
    form->addRow(QStringLiteral("Data folder:"), folderRow);
    layout->addLayout(form);

    auto* features =
        new QGroupBox(QStringLiteral("Features (off: pages stay as the game sent them)"));
    auto* featureLayout = new QVBoxLayout(features);
    auto* notifications = new QGroupBox(QStringLiteral("Desktop notifications"));
    auto* notificationLayout = new QVBoxLayout(notifications);
    for (const FeatureSwitch& feature : FeatureSwitchTable()) {
        auto* box = new QCheckBox(QString::fromLatin1(feature.label));
        // The object name is "chk" followed by the switch's key.
        box->setObjectName(QStringLiteral("chk") + QString::fromLatin1(feature.key));
        // on is a pointer to a member of the features, read here and written back by Edited.
        box->setChecked(current.features.*feature.on);
        (feature.notification ? notificationLayout : featureLayout)->addWidget(box);
        // Kept in table order: Edited pairs the i-th box with the i-th table row.
        switches_.push_back(box);
    }
    layout->addWidget(features);
    layout->addWidget(notifications);
    layout->addWidget(EncyclopediaGroup());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QGroupBox* SettingsDialog::EncyclopediaGroup() {
    auto* group = new QGroupBox(QStringLiteral("Encyclopedia"));
    group->setObjectName(QStringLiteral("grpEncyclopedia"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* note = new QLabel(QStringLiteral(
        "Downloads the game's encyclopedia into the data folder. The dialog closes, keeping "
        "its changes, and the status line shows the download."));
    note->setWordWrap(true);
    groupLayout->addWidget(note);
    auto* row = new QHBoxLayout;
    // The commands of the hidden "Encyclopedia" menu, by the same rows of the command table.
    for (const WindowCommand& command : WindowCommands()) {
        // Only rows placed in the encyclopedia menu that have something to run get a button.
        if (command.place != CommandPlace::Encyclopedia || command.run == nullptr) {
            continue;
        }
        auto* button = new QPushButton(ToQString(command.caption));
        const QString name = ToQString(command.name);
        // mid(3) drops the name's first three characters: "cmdGetUnits" gives
        // "cmdSettingsGetUnits".
        button->setObjectName(QStringLiteral("cmdSettings") +
                              name.mid(3));  // "cmdSettingsGetUnits"
        // So the button does not become the default that Enter presses instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, name] {
            // The command is emitted before the dialog is accepted, and accepting keeps the
            // dialog's edits.
            emit runCommand(name);
            accept();
        });
        row->addWidget(button);
    }
    groupLayout->addLayout(row);
    return group;
}

ProgramSettings SettingsDialog::Edited() const {
    ProgramSettings edited = current_;
    // Spaces around a text are dropped: " x " is stored as "x".
    edited.GameDomain = ToStdString(gameDomain_.text().trimmed());
    edited.SupportAddress = ToStdString(supportAddress_.text().trimmed());
    edited.CompanionSiteUrl = ToStdString(companionSite_.text().trimmed());
    const auto table = FeatureSwitchTable();
    // Relies on the table giving the same rows in the same order as when the boxes were made.
    for (std::size_t i = 0; i < table.size(); ++i) {
        edited.features.*table[i].on = switches_[i]->isChecked();
    }
    return edited;
}

}  // namespace brannoc::app
