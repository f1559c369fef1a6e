// The register's lock: an enlargement takes it and lets it go; another program's lock makes it
// wait and then give up, changing nothing; a lock left behind is named with its age.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "RegisterEnlargement.h"
#include "RegisterLock.h"
#include "TempFolder.h"

namespace tarnel {
namespace {

using test::FolderEntries;
using test::Here;
using test::ReadFile;
using test::TTempFolderTest;
using test::WriteFile;

// EnlargeRegister runs in a folder whose register holds one name, with the lock file either absent
// or planted by the test. A planted lock is never released, so the call waits this long and then
// throws TRegisterLocked, whose text depends on the lock's age. The wait is kept short because the
// tests sit through all of it.
constexpr std::chrono::milliseconds kShortWait{200};

class RegisterLockTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        WriteFile("FileList.Qdx", "q0001.txt\r\n");
    }
    // A lock another program made `age` ago.
    static void LockMadeAgo(std::chrono::seconds age) {
        WriteFile(kRegisterLockName, "");
        // The lock's age is read from its modification time, so setting that back makes an old
        // lock without waiting.
        std::filesystem::last_write_time(kRegisterLockName,
                                         std::filesystem::file_time_type::clock::now() - age);
    }
};

TEST_F(RegisterLockTest, AnEnlargementTakesTheLockAndLetsItGo) {
    const TEnlargement enlargement = EnlargeRegister(Here(), 2, kShortWait);
    EXPECT_FALSE(enlargement.created);
    // The numbering goes on from q0001.txt, the last name in the register, and keeps its four
    // digits.
    EXPECT_EQ(enlargement.added, (std::vector<std::string>{"q0002.txt", "q0003.txt"}));
    // The lock file must be gone again, or the next enlargement would wait in vain.
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"FileList.Qdx"});
}

TEST_F(RegisterLockTest, AnotherProgramsLockChangesNothing) {
    LockMadeAgo(std::chrono::seconds(5));
    const auto before = std::chrono::steady_clock::now();
    try {
        EnlargeRegister(Here(), 2, kShortWait);
        // Without this line a call that returned normally would pass the test.
        ADD_FAILURE() << "enlarged a locked register";
    } catch (const TRegisterLocked& locked) {
        EXPECT_FALSE(locked.Abandoned());
        EXPECT_STREQ(locked.what(),
                     "rejstřík právě mění jiný program (zámek FileList.Qdx.lock); zkuste to za "
                     "chvíli znovu");
    }
    // Giving up early would fail enlargements that a short wait could have saved, so the whole 200
    // ms must have passed.
    EXPECT_GE(std::chrono::steady_clock::now() - before, kShortWait);
    EXPECT_EQ(ReadFile("FileList.Qdx"), "q0001.txt\r\n");
    // The lock belongs to the other program and must still be there after giving up.
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"FileList.Qdx", kRegisterLockName}));
}

TEST_F(RegisterLockTest, ALockLeftBehindIsNamedWithItsAge) {
    // The limit for an abandoned lock lies between the 5 seconds of the test before and these 42
    // minutes.
    LockMadeAgo(std::chrono::minutes(42));
    try {
        EnlargeRegister(Here(), 2, kShortWait);
        ADD_FAILURE() << "enlarged a locked register";
    } catch (const TRegisterLocked& locked) {
        // Even an abandoned lock is only reported: the register stays unchanged, and deleting the
        // lock is left to the user.
        EXPECT_TRUE(locked.Abandoned());
        EXPECT_STREQ(locked.what(),
                     "rejstřík je zamčený souborem FileList.Qdx.lock už 42 minut; když "
                     "rejstřík žádný program nemění, zámek smažte");
    }
    EXPECT_EQ(ReadFile("FileList.Qdx"), "q0001.txt\r\n");
}

}  // namespace
}  // namespace tarnel
