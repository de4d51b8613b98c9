/*
 * Checks that a folder's lock has one holder at a time, goes free when its holder is gone
 * (destroyed, or killed as a process), and fails with a Failure naming the lock file when the
 * folder can't hold it. For a process that dies holding it, a second process takes the lock: on
 * Windows this same executable, run with a filter for the disabled child test and the folder
 * passed in an environment variable; elsewhere a forked child. The child tells, through a file or
 * a pipe, whether it got the lock, and the parent checks that the lock is refused while the child
 * lives and free once it is killed.
 */
#include "files/folder_lock.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
        // A second lock on the same folder, in the same process, is not held while the first still
        // lives.
        const FolderLock second(folder.path());
        EXPECT_FALSE(second.Held());
    }
    // The file stays behind, but no lock with it.
    EXPECT_TRUE(std::filesystem::exists(folder.path() + FolderLock::kLockFileName));
    // Both locks above are destroyed by now, so a new one takes the file they left.
    const FolderLock again(folder.path());
    EXPECT_TRUE(again.Held());
}

#ifdef _WIN32
// The child: this executable again, told by the environment to hold the lock and say so. Not a
// test of its own, so it is left out of every normal run.
TEST(FolderLock, DISABLED_HeldByAChildProcess) {
    // Without the variable the test returns at once, so running disabled tests by hand does
    // nothing here.
    const char* folder = std::getenv("BRANNOC_LOCK_CHILD");
    if (folder == nullptr) {
        return;
    }
    const FolderLock held(folder);
    // One character, '1' if the lock was held, for the parent to read from the file "taken".
    std::ofstream(std::string(folder) + "taken") << (held.Held() ? '1' : '0');
    ::Sleep(INFINITE);  // killed while holding the lock, no destructor runs
}

TEST(FolderLock, AProcessThatDiesHoldingItLeavesTheFolderFree) {
    const testing::TempFolder folder;
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_filter=FolderLock.DISABLED_HeldByAChildProcess "
                           L"--gtest_also_run_disabled_tests";
    ::SetEnvironmentVariableA("BRANNOC_LOCK_CHILD", folder.path().c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // The variable is set only around this call: the child inherits it and this process is left
    // without it.
    const BOOL started = ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          nullptr, &startup, &child);
    ::SetEnvironmentVariableA("BRANNOC_LOCK_CHILD", nullptr);
    ASSERT_TRUE(started);
    const std::string taken = folder.path() + "taken";
    // Waits up to 300 times 50 ms, some 15 seconds, for the child's file to appear.
    for (int wait = 0; wait < 300 && !std::filesystem::exists(taken); ++wait) {
        ::Sleep(50);
    }
    ::Sleep(50);  // the one byte written
    EXPECT_EQ(testing::ReadWholeFile(taken), "1");
    // While the child lives holding the lock, this process can't take it.
    EXPECT_FALSE(FolderLock(folder.path()).Held());
    ::TerminateProcess(child.hProcess, 1);
    ::WaitForSingleObject(child.hProcess, INFINITE);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    // Only once the child is terminated and waited for is the lock free again.
    EXPECT_TRUE(FolderLock(folder.path()).Held());
}
#else
TEST(FolderLock, AProcessThatDiesHoldingItLeavesTheFolderFree) {
    const testing::TempFolder folder;
    int ready[2];
    // The pipe carries one byte from the child telling whether it got the lock.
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
    // With its own write end closed, the parent's read returns 0 instead of blocking if the child
    // ends without writing.
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    EXPECT_EQ(taken, '1');
    EXPECT_FALSE(FolderLock(folder.path()).Held());
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child makes sure it is gone before the lock is tried again.
    waitpid(child, &status, 0);
    EXPECT_TRUE(FolderLock(folder.path()).Held());
}

#endif

TEST(FolderLock, AFolderThatCannotHoldTheFileIsAFailureNamingIt) {
    const testing::TempFolder folder;
    try {
        // The missing subfolder can't hold the lock file, so construction throws, and the
        // description must hold the file's full path.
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
