// The Qt services under the core: per-user settings and the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/data_folder.h"
#include "app/qt_settings_store.h"

namespace brannoc::app::testing {
namespace {

class AppServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }
    QTemporaryDir folder_;
    QtSettingsStore store_;
};

TEST_F(AppServicesTest, SettingsKeepEmptyTextsAndTellSectionsApart) {
    EXPECT_EQ(store_.Read("Quorvel", "guild", "Note", "missing"), "missing");
    store_.Write("Quorvel", "guild", "Note", "Buy <b>swords</b>");
    EXPECT_EQ(store_.Read("Quorvel", "guild", "Note", ""), "Buy <b>swords</b>");

    // An empty note is stored as such, not taken for a missing one.
    store_.Write("Quorvel", "guild", "Note", "");
    EXPECT_EQ(store_.Read("Quorvel", "guild", "Note", "missing"), "");

    // No server chosen yet: the empty section is a section like any other.
    store_.Write("Quorvel", "", "Note", "before any server");
    store_.Write("Quorvel", "General", "Note", "general");
    store_.Write("Quorvel", "a/b", "Note", "slash");
    EXPECT_EQ(store_.Read("Quorvel", "", "Note", ""), "before any server");
    EXPECT_EQ(store_.Read("Quorvel", "General", "Note", ""), "general");
    EXPECT_EQ(store_.Read("Quorvel", "a", "b/Note", "missing"), "missing");
    EXPECT_EQ(store_.Read("Quorvel", "guild", "Note", "missing"), "");
    EXPECT_EQ(store_.Read("Other", "guild", "Note", "missing"), "missing");

    // Kept from one run to the next, in the application's own file.
    EXPECT_TRUE(QFile::exists(QDir(folder_.path()).filePath("Quorvel/Quorvel.ini")));
}

TEST_F(AppServicesTest, DataFolderGetsBrannocsStartPageButKeepsThePlayers) {
    const QString folder = QDir(folder_.path()).filePath("data/Brannoc");
    const std::string path = PrepareDataFolder(folder, "example.net:8080", false);
    EXPECT_EQ(path, QDir(folder).absolutePath().toStdString() + "/");

    QFile page(QDir(folder).filePath("servers.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    page.close();
    EXPECT_TRUE(html.contains("guild.example.net:8080")) << html.toStdString();
    EXPECT_FALSE(html.contains("@GAME_DOMAIN"));

    // Brannoc's own page follows the game domain.
    PrepareDataFolder(folder, "other-realm.org", false);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray renewed = page.readAll();
    page.close();
    EXPECT_TRUE(renewed.contains("action=\"http://guild.other-realm.org/"))
        << renewed.toStdString();
    EXPECT_FALSE(renewed.contains("example.net"));

    // The player's own start page stays; the demo's is renewed for its new port.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("mine");
    page.close();
    PrepareDataFolder(folder, "example.net:8080", false);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "mine");
    page.close();
    PrepareDataFolder(folder, "other-realm.org", false);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "mine");
    page.close();
    PrepareDataFolder(folder, "localhost:1234", true);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("guild.localhost:1234"));
}

}  // namespace
}  // namespace brannoc::app::testing
