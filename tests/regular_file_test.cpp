/*
 * Tests ReadRegularFile on files written into a fresh temporary directory for each test. It covers
 * whole reads of binary text, the Refuse and Cut answers to a size limit, refusal of FIFOs,
 * directories and devices, and the Missing and Unreadable statuses. SetUp empties the directory
 * first and TearDown removes it, so no file outlives its test.
 */
#include "save/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ujo {
namespace {

using save::Oversize;
using save::ReadRegularFile;
using save::RegularFile;
namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep the directories of concurrent runs and of
        // different tests apart.
        dir_ = fs::temp_directory_path() /
               ("ujo-regular-file-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left behind by an earlier run with the same name is removed first, so every
        // test starts empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // Binary mode writes "\r\n" unchanged. The temporary stream is flushed and closed at the
        // end of the statement, before the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    fs::path dir_;
};

TEST_F(RegularFileTest, AFileIsReadWhole) {
    // The explicit length carries the string past its embedded NUL. Together with CR LF and 0xff,
    // this checks that bytes come back exactly as written.
    const std::string text = std::string("line one\r\n\0binary\xff", 19);
    const RegularFile r = ReadRegularFile(Write("a.json", text), 100, Oversize::Refuse);
    EXPECT_EQ(r.status, RegularFile::Status::Read);
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.detail, "");
}

TEST_F(RegularFileTest, ALargerFileIsRefusedOrCutAsAsked) {
    const std::string path = Write("big", std::string(1000, 'x'));
    // A limit of 999 is one byte below the 1000-byte file, so it is refused and no text is kept.
    // The limit of 1000 below shows that a file of exactly the limit is read whole.
    const RegularFile refused = ReadRegularFile(path, 999, Oversize::Refuse);
    EXPECT_EQ(refused.status, RegularFile::Status::TooLarge);
    EXPECT_EQ(refused.text, "");
    // Cut keeps the first 10 bytes and still reports Read.
    const RegularFile cut = ReadRegularFile(path, 10, Oversize::Cut);
    EXPECT_EQ(cut.status, RegularFile::Status::Read);
    EXPECT_EQ(cut.text, std::string(10, 'x'));
    EXPECT_EQ(ReadRegularFile(path, 1000, Oversize::Refuse).text.size(), 1000u);
}

// A FIFO would block an ordinary open until a writer comes, and a directory or a device has no
// text: neither is read, and nothing waits.
TEST_F(RegularFileTest, AFifoADirectoryAndADeviceAreRefusedWithoutWaiting) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, dir_.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        for (Oversize o : {Oversize::Refuse, Oversize::Cut}) {
            const RegularFile r = ReadRegularFile(path, 4096, o);
            EXPECT_EQ(r.status, RegularFile::Status::NotRegular);
            EXPECT_EQ(r.text, "");
            EXPECT_NE(r.detail, "");
        }
    }
}

TEST_F(RegularFileTest, AMissingOrUnreadableFileSaysWhich) {
    EXPECT_EQ(ReadRegularFile((dir_ / "none").string(), 10, Oversize::Refuse).status,
              RegularFile::Status::Missing);
    // A path under a directory that does not exist counts as Missing, not Unreadable.
    EXPECT_EQ(ReadRegularFile((dir_ / "none" / "deeper").string(), 10, Oversize::Refuse).status,
              RegularFile::Status::Missing);
    const std::string locked = Write("locked", "secret");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // Mode 0 does not stop a process running as root, so the Unreadable check is made only for
    // other users.
    if (::geteuid() != 0) {  // root reads it all the same
        const RegularFile r = ReadRegularFile(locked, 10, Oversize::Refuse);
        EXPECT_EQ(r.status, RegularFile::Status::Unreadable);
        EXPECT_NE(r.detail, "");
    }
}

}  // namespace
}  // namespace ujo
