#include "files/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "common/temp_folder.h"
#include "text/failure.h"

namespace brannoc {
namespace {

TEST(FolderLock, OneHolderAtATimeUntilItIsGone) {
    const testing::TempFolder folder;
    {
        const FolderLock first(folder.path());
        EXPECT_TRUE(first.Held());
        EXPECT_EQ(first.Path(), folder.path() + FolderLock::kLockFileName);
        const FolderLock second(folder.path());
        EXPECT_FALSE(second.Held());
    }
    // The file stays behind, but no lock with it.
    EXPECT_TRUE(std::filesystem::exists(folder.path() + FolderLock::kLockFileName));
    const FolderLock again(folder.path());
    EXPECT_TRUE(again.Held());
}

TEST(FolderLock, AProcessThatDiesHoldingItLeavesTheFolderFree) {
    const testing::TempFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock held(folder.path());
        const char taken = held.Held() ? '1' : '0';
        static_cast<void>(write(ready[1], &taken, 1));
        pause();  // killed while holding the lock, no destructor runs
        _exit(0);
    }
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    EXPECT_EQ(taken, '1');
    EXPECT_FALSE(FolderLock(folder.path()).Held());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(FolderLock(folder.path()).Held());
}

TEST(FolderLock, AFolderThatCannotHoldTheFileIsAFailureNamingIt) {
    const testing::TempFolder folder;
    try {
        const FolderLock lock(folder.path() + "missing/");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.description().find(folder.path() + "missing/brannoc.lock"),
                  std::string::npos)
            << failure.description();
    }
}

}  // namespace
}  // namespace brannoc
