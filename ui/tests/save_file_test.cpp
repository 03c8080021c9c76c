// Replacing the settings file: the old file survives every failure byte for byte, including a
// really full disk.
#include "ui/save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kOld =
    "name=Zoe\r\nHideSuns\r\nShowScores\r\nHideShadow\r\nEasyMode\r\nContinue\r\nConfirm\r\n"
    "Players: 4\r\n";
const std::string kNew =
    "name=Doris\r\nShowSuns\r\nShowScores\r\nHideShadow\r\nNormalMode\r\nContinue\r\n"
    "Confirm\r\nPlayers: 0\r\n";

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ujo-save-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        file_ = dir_ / "ujo.ini";
    }
    void TearDown() override {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_);
    }
    fs::path dir_, file_;
    bool mounted_ = false;
};

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
    EXPECT_EQ(ujoui::ReplaceFile(file_, kOld), "");
    EXPECT_EQ(Contents(file_), kOld);
    EXPECT_EQ(ujoui::ReplaceFile(file_, kNew), "");
    EXPECT_EQ(Contents(file_), kNew);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"ujo.ini"});
}

// The writer's thread and a save at exit may replace the same file at the same moment: both
// succeed, the file holds one whole version, and no temporary file is left.
TEST_F(ReplaceFileTest, TwoThreadsReplacingOneFileBothSucceed) {
    std::string errors[2];
    auto replace = [&](int who, const std::string& text) {
        for (int i = 0; i < 200 && errors[who].empty(); ++i)
            errors[who] = ujoui::ReplaceFile(file_, text);
    };
    std::thread other(replace, 1, kNew);
    replace(0, kOld);
    other.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    const std::string now = Contents(file_);
    EXPECT_TRUE(now == kOld || now == kNew);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"ujo.ini"});
}

TEST_F(ReplaceFileTest, KeepsPermissionsAndLinks) {
    Put(file_, kOld);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = dir_ / "link.ini";
    fs::create_symlink(file_.filename(), link);
    EXPECT_EQ(ujoui::ReplaceFile(link, kNew), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(file_), kNew);
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"link.ini", "ujo.ini"}));
}

TEST_F(ReplaceFileTest, AMissingFolderIsReportedAndNothingIsCreated) {
    const std::string error = ujoui::ReplaceFile(dir_ / "gone" / "ujo.ini", kNew);
    EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_TRUE(Names(dir_).empty());
}

// A write that fails halfway: the file-size limit lets the first bytes through and refuses the
// rest, as a disk that fills up during the write does.
TEST_F(ReplaceFileTest, AFailedWriteKeepsTheOldFileByteForByte) {
    Put(file_, kOld);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = ujoui::ReplaceFile(file_, kNew);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(Contents(file_), kOld);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"ujo.ini"});
}

// The fault as players met it: a small file system filled to the last block. Mounting one needs
// root (CI runs as root); elsewhere the test skips.
TEST_F(ReplaceFileTest, AFullDiskKeepsTheOldFileByteForByte) {
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    }
    mounted_ = true;
    Put(file_, kOld);
    {
        std::ofstream fill(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
    }
    const std::string error = ujoui::ReplaceFile(file_, kNew);
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(Contents(file_), kOld);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"filler", "ujo.ini"}));
}

}  // namespace
