/*
 * Tests InstanceLock, which takes a lock file for a given name and reports whether it holds it and
 * whether the name was already taken. SetUp points XDG_RUNTIME_DIR, HOME and TMPDIR at a fresh
 * folder tree, and TearDown puts the variables back. The suites check which folder gets the lock
 * file and with which modes. They also check what is printed where a file system locks only for
 * writers or not at all. Further tests cover a name held while any holder lives, one freed by a
 * holder ending without release, and simultaneous starts finding it free exactly once.
 */
#include "morvantide/instance_lock.h"
#include "system_call_faults.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace morvantide {
namespace {

namespace fs = std::filesystem;

// Lock files are looked for as this name followed by ".lock".
constexpr const char* kName = "vRUMKordelis5";

// Uses lstat, so a link's own mode is read; if the call fails, the check fails and the zeroed mode
// is returned.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// Each test gets its own runtime, home and temporary folders, so it never meets a running
// copy of the program or another test.
class InstanceLockTest : public ::testing::Test {
public:
    // The folder where the lock file is expected when the runtime folder is refused.
    fs::path fallback() const { return home / ".cache" / "morvantide"; }

    fs::path base, runtime, home, temporary;

protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "instance-lock-XXXXXX").string();
        // mkdtemp fills in the X's in the string's own buffer, so pattern holds the made folder's
        // name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        runtime = base / "runtime";
        home = base / "home";
        temporary = base / "tmp";
        for (const fs::path& folder : {runtime, home, temporary}) {
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        }
        // Replacing is the default of fs::permissions, so the temporary folder becomes 01777, like
        // a shared temporary folder.
        fs::permissions(temporary, fs::perms::all | fs::perms::sticky_bit);
        for (const auto& [name, value] :
             {std::pair{"XDG_RUNTIME_DIR", runtime}, {"HOME", home}, {"TMPDIR", temporary}}) {
            // The old value is kept before it is overwritten, so TearDown can restore it, or unset
            // it if it was missing.
            saveVariable(name);
            ::setenv(name, value.c_str(), 1);
        }
    }

    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ignored;
        // Owner rights are added to base before removal, and errors only land in ignored, so
        // teardown does not throw.
        fs::permissions(base, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(base, ignored);
    }

private:
    void saveVariable(const char* name) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// --- Which folder holds the lock ----------------------------------------------------------

// Where the lock's files are expected: in the runtime folder, in the home's ".cache/
// morvantide", in the folder that the link "elsewhere" leads to, or nowhere.
enum class Where { Runtime, Home, Elsewhere, Nowhere };

struct FolderCase {
    const char* name;
    // Changes folders or variables after SetUp and before the lock is made.
    void (*arrange)(const InstanceLockTest& test);
    Where where;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

void MakeFolder(const fs::path& folder, fs::perms perms) {
    fs::create_directories(folder);
    fs::permissions(folder, perms, fs::perm_options::replace);
}

// Mode 0755: the owner may do anything, and the group and others may read and enter.
constexpr fs::perms kReadable = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;

// No runtime folder, and a private ".cache" in the home.
void HomeOnly(const InstanceLockTest& t) {
    ::unsetenv("XDG_RUNTIME_DIR");
    MakeFolder(t.home / ".cache", fs::perms::owner_all);
}

using T = const InstanceLockTest&;
// Each case starts from SetUp's private runtime folder. A runtime folder that others may read or
// write, one given relatively, or one missing or replaced by a file sends the lock to the home's
// cache folder. Anything owned by another user, an open ".cache", a file in place of the lock
// folder, or a pipe in place of the lock file gives no lock.
const FolderCase kFolderCases[] = {
    {"PrivateRuntime", [](T) {}, Where::Runtime},
    {"RuntimeGroupReadable",
     [](T t) { fs::permissions(t.runtime, kReadable & ~fs::perms::others_all); }, Where::Home},
    {"RuntimeWorldWritable",
     [](T t) { fs::permissions(t.runtime, fs::perms::all | fs::perms::sticky_bit); }, Where::Home},
    {"RuntimeRelative", [](T) { ::setenv("XDG_RUNTIME_DIR", "runtime", 1); }, Where::Home},
    // Whatever anybody made in the shared temporary folder has no say.
    {"RuntimeUnset",
     [](T t) {
         ::unsetenv("XDG_RUNTIME_DIR");
         // A folder anybody may write in, in the shared temporary folder with the user's id in its
         // name, must not become the lock's place.
         MakeFolder(t.temporary / ("morvantide-" + std::to_string(::geteuid())), fs::perms::all);
     },
     Where::Home},
    {"RuntimeAsOwnLink",
     [](T t) {
         // The variable names the runtime folder through a link with a trailing slash; the lock is
         // still expected in the folder the link leads to.
         fs::create_directory_symlink(t.runtime, t.base / "link");
         ::setenv("XDG_RUNTIME_DIR", (t.base / "link/").c_str(), 1);
     },
     Where::Runtime},
    {"RuntimeIsAFile",
     [](T t) {
         fs::remove(t.runtime);
         // The temporary stream creates an empty file where the folder was and closes it at the
         // end of the statement.
         std::ofstream(t.runtime.string());
     },
     Where::Home},
    // Moved to another disk: ".cache" is a link to a folder that others may read.
    {"CacheAsOwnLinkToAnotherDisk",
     [](T t) {
         HomeOnly(t);
         fs::remove(t.home / ".cache");
         MakeFolder(t.base / "disk", kReadable);
         fs::create_directory_symlink(t.base / "disk", t.home / ".cache");
         // This link names the lock folder inside "disk"; fs::canonical at the check needs that
         // folder to exist, so the lock must have made it there.
         fs::create_directory_symlink(t.base / "disk" / "morvantide", t.base / "elsewhere");
     },
     Where::Elsewhere},
    {"LockFolderOwnLink",
     [](T t) {
         HomeOnly(t);
         MakeFolder(t.base / "elsewhere", fs::perms::owner_all);
         fs::create_directory_symlink(t.base / "elsewhere", t.fallback());
     },
     Where::Elsewhere},
    {"LockFolderReadableByOthersMadePrivate",
     [](T t) {
         HomeOnly(t);
         MakeFolder(t.fallback(), kReadable);
     },
     Where::Home},
    {"LockFolderWritableByAllMadePrivate",
     [](T t) {
         HomeOnly(t);
         MakeFolder(t.fallback(), fs::perms::all);
     },
     Where::Home},
    {"LockFolderIsAFile",
     [](T t) {
         HomeOnly(t);
         std::ofstream(t.fallback().string());
     },
     Where::Nowhere},
    {"LockFolderOfAnotherUser",
     [](T t) {
         HomeOnly(t);
         MakeFolder(t.fallback(), fs::perms::owner_all);
         // Handing the folder to user 65534 needs root; the test skips such cases otherwise.
         ASSERT_EQ(::chown(t.fallback().c_str(), 65534, 65534), 0);
     },
     Where::Nowhere},
    // The folder is fine, but opening a pipe would wait for its other end forever.
    {"PipeAsLockFile",
     [](T t) {
         HomeOnly(t);
         MakeFolder(t.fallback(), fs::perms::owner_all);
         // A named pipe stands where the lock file goes, with the very mode a lock file is
         // expected to have.
         ASSERT_EQ(::mkfifo((t.fallback() / (std::string(kName) + ".lock")).c_str(), 0600), 0);
     },
     Where::Nowhere},
    {"CacheOpenToOthers",
     [](T t) {
         HomeOnly(t);
         // fs::permissions replaces by default, so ".cache" becomes 0777.
         fs::permissions(t.home / ".cache", fs::perms::all);
     },
     Where::Nowhere},
    {"HomeOfAnotherUser",
     [](T t) {
         HomeOnly(t);
         ASSERT_EQ(::chown(t.home.c_str(), 65534, 65534), 0);
     },
     Where::Nowhere},
};

class LockFolderTest : public InstanceLockTest, public ::testing::WithParamInterface<FolderCase> {
protected:
    // The folders under the test's own that hold a lock file (links are not followed, a pipe
    // is no lock file).
    std::vector<fs::path> lockFiles() const {
        std::vector<fs::path> found;
        // The iterator does not descend into linked folders, and parents are made canonical to
        // compare with the canonical expected folder.
        for (const auto& item : fs::recursive_directory_iterator(base)) {
            if (item.path().filename() == std::string(kName) + ".lock" && item.is_regular_file())
                found.push_back(fs::canonical(item.path().parent_path()));
        }
        return found;
    }
};

TEST_P(LockFolderTest, IsAPrivateFolderOfTheUsersOwn) {
    const FolderCase& c = GetParam();
    if (::geteuid() != 0 && std::string(c.name).ends_with("OfAnotherUser"))
        GTEST_SKIP() << "only root can give a folder to another user";
    c.arrange(*this);
    // Stderr is captured only around the constructor, so the text checked is the lock's own
    // warning.
    testing::internal::CaptureStderr();
    const InstanceLock lock(kName);
    const std::string warning = testing::internal::GetCapturedStderr();

    if (c.where == Where::Nowhere) {
        EXPECT_FALSE(lock.isHeld());
        EXPECT_FALSE(lock.alreadyExisted());
        EXPECT_TRUE(lockFiles().empty());
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        EXPECT_NE(warning.find("would not be noticed"), std::string::npos) << warning;
        return;
    }
    // For Elsewhere the folder is found through the "elsewhere" link that the case made.
    const fs::path folder = c.where == Where::Runtime ? runtime
                            : c.where == Where::Home  ? fallback()
                                                      : fs::canonical(base / "elsewhere");
    ASSERT_TRUE(lock.isHeld());
    EXPECT_EQ(warning, "");
    // A list of one element means no other lock file exists anywhere under base.
    EXPECT_EQ(lockFiles(), std::vector{fs::canonical(folder)});
    // Masking with 0777 drops the file type bits.
    EXPECT_EQ(ModeOf(folder / (std::string(kName) + ".lock")) & 0777, 0600u);
    if (c.where != Where::Runtime) {
        // 07777 keeps set-id and sticky bits, so those fail the check too; the runtime folder's
        // mode is the case's own and is not checked.
        EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, LockFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A file system that locks its own way ----------------------------------------------------

// An NFS client grants an exclusive lock only on a descriptor open for writing (flock(2));
// where nothing can be locked at all, every copy runs and says so.
enum class Locking { ExclusiveOnlyForWriters, Never };

void PrintTo(Locking locking, std::ostream* out) {
    *out << (locking == Locking::Never ? "Never" : "ExclusiveOnlyForWriters");
}

// Only an exclusive lock on a read-only descriptor fails, with EBADF; returning 0 lets every other
// call run as it is.
int LockingFault(FileCall call) {
    return call == FileCall::ExclusiveLockOnReadOnly ? EBADF : 0;
}

// Every lock fails with ENOLCK, whatever the descriptor was opened for.
int NoLockingFault(FileCall call) {
    return call == FileCall::Lock || call == FileCall::ExclusiveLockOnReadOnly ? ENOLCK : 0;
}

class LockingTest : public InstanceLockTest, public ::testing::WithParamInterface<Locking> {
protected:
    // The hook is cleared before the folders and variables are put back, so no later test runs
    // with faults.
    void TearDown() override {
        SetFileFaultHook(nullptr);
        InstanceLockTest::TearDown();
    }
};

TEST_P(LockingTest, RefusesTheSecondCopyWhereverTheFileSystemCanLock) {
    const bool locks = GetParam() == Locking::ExclusiveOnlyForWriters;
    SetFileFaultHook(locks ? LockingFault : NoLockingFault);
    testing::internal::CaptureStderr();
    const InstanceLock first(kName);
    const InstanceLock second(kName);
    const std::string warnings = testing::internal::GetCapturedStderr();

    // Where writers can lock, the first copy holds the name and the second finds it taken,
    // silently. Where nothing locks, neither holds it or sees it taken, and each prints one line
    // with "cannot lock".
    EXPECT_EQ(first.isHeld(), locks);
    EXPECT_FALSE(first.alreadyExisted());
    EXPECT_EQ(second.alreadyExisted(), locks);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), locks ? 0 : 2) << warnings;
    EXPECT_EQ(warnings.find("cannot lock") == std::string::npos, locks) << warnings;
}

INSTANTIATE_TEST_SUITE_P(FileSystems, LockingTest,
                         ::testing::Values(Locking::ExclusiveOnlyForWriters, Locking::Never),
                         [](const auto& info) {
                             return std::string(info.param == Locking::Never
                                                    ? "Never"
                                                    : "ExclusiveOnlyForWriters");
                         });

// --- Holders ---------------------------------------------------------------------------------

// Each lock object opens the file anew, so two objects in one process compete as two
// processes do.
TEST_F(InstanceLockTest, NameIsHeldWhileAnyHolderRemains) {
    auto first = std::make_unique<InstanceLock>(kName);
    ASSERT_TRUE(first->isHeld());
    EXPECT_FALSE(first->alreadyExisted());

    auto second = std::make_unique<InstanceLock>(kName);
    // second is made while first holds the name.
    EXPECT_TRUE(second->alreadyExisted());

    first.reset();
    {
        InstanceLock third(kName);
        EXPECT_TRUE(third.alreadyExisted()) << "the second holder still runs";
    }
    second.reset();

    // With every holder gone the name is free again.
    InstanceLock fourth(kName);
    EXPECT_FALSE(fourth.alreadyExisted());
}

TEST_F(InstanceLockTest, OtherNamesAreIndependent) {
    InstanceLock first(kName);
    // A different name must not see the lock on kName.
    InstanceLock other("another-name");
    EXPECT_FALSE(other.alreadyExisted());
}

// A holder that ends without releasing, however it ends, leaves the name free.
enum class HolderEnd { Killed, ExitsWithoutRelease };

void PrintTo(HolderEnd end, std::ostream* out) {
    *out << (end == HolderEnd::Killed ? "Killed" : "ExitsWithoutRelease");
}

class HolderEndTest : public InstanceLockTest, public ::testing::WithParamInterface<HolderEnd> {};

TEST_P(HolderEndTest, FreesTheName) {
    std::array<int, 2> ready{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* lock = new InstanceLock(kName); // never released on purpose
        const char held = lock->isHeld() && !lock->alreadyExisted() ? '1' : '0';
        (void)::write(ready[1], &held, 1);
        // _exit skips destructors and atexit handlers, so the lock object is never destroyed; the
        // Killed child waits in pause until SIGKILL instead.
        if (GetParam() == HolderEnd::ExitsWithoutRelease)
            ::_exit(0);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    // The parent closed its write end first, so if the child dies without writing this read
    // returns 0 and fails rather than blocking.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, '1');
    {
        // Only the Killed child is sure to be alive here; the other may already have exited, so
        // this lock's answer is checked only for Killed.
        InstanceLock meanwhile(kName);
        if (GetParam() == HolderEnd::Killed) {
            EXPECT_TRUE(meanwhile.alreadyExisted());
        }
    }
    if (GetParam() == HolderEnd::Killed)
        ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it has ended and its descriptors are closed, so the next lock must
    // find the name free.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    InstanceLock next(kName);
    EXPECT_TRUE(next.isHeld());
    EXPECT_FALSE(next.alreadyExisted());
}

INSTANTIATE_TEST_SUITE_P(Ends, HolderEndTest,
                         ::testing::Values(HolderEnd::Killed, HolderEnd::ExitsWithoutRelease),
                         [](const auto& info) {
                             return std::string(info.param == HolderEnd::Killed
                                                    ? "Killed"
                                                    : "ExitsWithoutRelease");
                         });

// Processes released at the same instant: exactly one of them may find the name free, every
// time.
TEST_F(InstanceLockTest, SimultaneousStartsFindTheNameFreeExactlyOnce) {
    constexpr int kRounds = 25;
    constexpr int kProcesses = 6;
    for (int round = 0; round < kRounds; ++round) {
        // start releases all children at once, since each blocks reading it until every write end
        // is closed. results carries one character per child, and finish keeps each child and its
        // lock alive until the parent has every answer.
        std::array<int, 2> start{}, results{}, finish{};
        ASSERT_EQ(::pipe(start.data()), 0);
        ASSERT_EQ(::pipe(results.data()), 0);
        ASSERT_EQ(::pipe(finish.data()), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // Each child closes the ends it does not use; a copy of start[1] or finish[1] left
            // open in any child would keep those reads from ever seeing end of file.
            if (child == 0) {
                ::close(start[1]);
                ::close(results[0]);
                ::close(finish[1]);
                char go = 0;
                (void)::read(start[0], &go, 1); // returns when the parent closes its end
                InstanceLock lock(kName);
                // '1': held and found free; '0': the name was already taken; 'e': the lock could
                // not be held at all.
                const char first = !lock.isHeld() ? 'e' : lock.alreadyExisted() ? '0' : '1';
                (void)::write(results[1], &first, 1);
                (void)::read(finish[0], &go, 1); // holds the lock until told to end
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(results[1]);
        ::close(finish[0]);
        ::close(start[1]);

        std::string answers;
        char answer = 0;
        // Reading stops at six answers or at end of file, which comes once every child has closed
        // its results end, so a child that died early shortens the answer instead of hanging the
        // parent.
        while (answers.size() < std::size_t(kProcesses) && ::read(results[0], &answer, 1) == 1)
            answers += answer;
        ::close(results[0]);
        ::close(finish[1]);
        for (pid_t child : children)
            ::waitpid(child, nullptr, 0);

        ASSERT_EQ(answers.size(), std::size_t(kProcesses)) << "round " << round;
        // No child lets go before all have answered, so a second '1' means two processes found the
        // name free at the same time.
        EXPECT_EQ(std::count(answers.begin(), answers.end(), '1'), 1)
            << "round " << round << ": " << answers;
        EXPECT_EQ(std::count(answers.begin(), answers.end(), 'e'), 0) << answers;
    }
}

} // namespace
} // namespace morvantide
