#include "files/file_address.h"

#include <gtest/gtest.h>

namespace brannoc {
namespace {

TEST(FileAddress, FolderNamesWithEscapesFragmentsOrQueriesSurviveTheRoundTrip) {
    const struct {
        const char* path;
        const char* address;
    } cases[] = {
        {"/data/MageRecords/guild/Dornwick(#347)/EveryPage/mainmenu.cgi.htm",
         "file:///data/MageRecords/guild/Dornwick(%23347)/EveryPage/mainmenu.cgi.htm"},
        {"/data/100%?/servers.htm", "file:///data/100%25%3F/servers.htm"},
        {"/plain/servers.htm", "file:///plain/servers.htm"},
    };
    for (const auto& c : cases) {
        // Each path must map to its address and back unchanged, so "(#347)" becomes "(%23347)" and
        // "100%?" becomes "100%25%3F".
        EXPECT_EQ(FileAddress(c.path), c.address);
        EXPECT_EQ(LocalPathOfAddress(c.address), std::string(c.path));
    }
    EXPECT_EQ(FileAddress("C:/old/servers.htm"), "file:///C:/old/servers.htm");
}

TEST(FileAddress, LocalPathOfWhatTheBrowserReports) {
    EXPECT_EQ(LocalPathOfAddress("/data/servers.htm"), "/data/servers.htm");
    EXPECT_EQ(LocalPathOfAddress("FILE:///data/a%20b/servers.htm"), "/data/a b/servers.htm");
    EXPECT_EQ(LocalPathOfAddress("file://localhost/data/servers.htm"), "/data/servers.htm");
    EXPECT_EQ(LocalPathOfAddress("file:///data/servers.htm?x=1#top"), "/data/servers.htm");
    // An incomplete escape such as "%2" is left as text instead of rejecting the address.
    EXPECT_EQ(LocalPathOfAddress("file:///data/bad%2"), "/data/bad%2");
    EXPECT_EQ(LocalPathOfAddress("http://guild.quorvel-game.net/servers.htm"), std::nullopt);
    EXPECT_EQ(LocalPathOfAddress("servers.htm"), std::nullopt);
}

}  // namespace
}  // namespace brannoc
