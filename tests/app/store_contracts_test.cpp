// The settings and secret store contracts against the real per-user settings (in a folder of
// the test's own) and the desktop's Secret Service (a private keyring, with-keyring.sh), or a
// bus where no Secret Service answers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "app/protected_login_store.h"
#include "app/qt_settings_store.h"
#include "contracts/secret_store_contract.h"
#include "contracts/settings_store_contract.h"

namespace brannoc::contracts {
namespace {

// Each store gets a settings folder of its own, gone with the store.
class FreshQtSettings : public app::QtSettingsStore {
  public:
    FreshQtSettings() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }

  private:
    QTemporaryDir folder_;
};

// The demo's settings: in a folder of their own.
class FolderQtSettings : public app::QtSettingsStore {
  public:
    FolderQtSettings() { UseFolder(folder_.path()); }

  private:
    QTemporaryDir folder_;
};

INSTANTIATE_TEST_SUITE_P(
    QtSettings, SettingsStoreContract,
    ::testing::Values(
        [] { return SettingsStoreFactory::result_type(std::make_unique<FreshQtSettings>()); },
        [] { return SettingsStoreFactory::result_type(std::make_unique<FolderQtSettings>()); }));

TEST(QtSettingsFolderTest, AStoreInAFolderLeavesTheUsersSettingsFileAlone) {
    QTemporaryDir user;
    QTemporaryDir demo;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user.path());
    const QString userFile = user.filePath(QStringLiteral("Quorvel/Quorvel.ini"));
    ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("Quorvel"))));
    const QByteArray bytes = "[Brannoc]\nMainMenuBox=1\nGameDomain=quorvel-game.net\n";
    {
        QFile file(userFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    app::QtSettingsStore store;
    store.UseFolder(demo.path());
    store.Write(kSettingsApplication, "Brannoc", "MainMenuBox", "0");
    store.Write(kSettingsApplication, "guild", "Note", "demo note");
    EXPECT_EQ(store.Read(kSettingsApplication, "Brannoc", "MainMenuBox", ""), "0");
    EXPECT_EQ(store.Read(kSettingsApplication, "Brannoc", "GameDomain", "(unset)"), "(unset)");
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_TRUE(QFileInfo::exists(demo.filePath(QStringLiteral("Quorvel.ini"))));
}

INSTANTIATE_TEST_SUITE_P(SecretService, SecretStoreContract, ::testing::Values([] {
                             return SecretStoreFactory::result_type(
                                 std::make_unique<app::ProtectedLoginStore>());
                         }));

INSTANTIATE_TEST_SUITE_P(NoSecretService, UnreachableSecretStoreContract, ::testing::Values([] {
                             return SecretStoreFactory::result_type(
                                 std::make_unique<app::ProtectedLoginStore>());
                         }));

}  // namespace
}  // namespace brannoc::contracts
