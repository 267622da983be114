#include "paths/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "file_size_limit.h"

namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("morvane-atomic-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFile, ReplacesTheFileAndKeepsItsPermissions) {
    const fs::path file = dir / "a.txt";
    ASSERT_TRUE(paths::WriteFileAtomic(file, "first\r\n"));
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(paths::WriteFileAtomic(file, std::string("second\0\xE8", 8)));
    EXPECT_EQ(paths::ReadWholeFile(file), std::string("second\0\xE8", 8));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, MissingFileReadsAsNothing) {
    EXPECT_FALSE(paths::ReadWholeFile(dir / "none").has_value());
}

// Root ignores permission bits, so the failures are made real in ways that
// bind root too: a parent that is a regular file, and a file size limit that
// makes the write itself fail half-way, as a full disk would.
TEST_F(AtomicFile, ParentThatIsAFileFails) {
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(paths::WriteFileAtomic(dir / "plain" / "a.txt", "data"));
}

TEST_F(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path file = dir / "a.txt";
    ASSERT_TRUE(paths::WriteFileAtomic(file, "old content"));

    bool written = true;
    {
        testsupport::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        written = paths::WriteFileAtomic(file, std::string(1000, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(paths::ReadWholeFile(file), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
