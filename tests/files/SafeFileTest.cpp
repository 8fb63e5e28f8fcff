// The whole-or-nothing writer: what a good write leaves, and that every real
// failure (file size limit, full disk, read-only file system) keeps the old
// file byte-identical, removes the temporary file and names the reason.
#include "SafeFile.h"
#include "FileFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using ulk::TFileError;
using ulk::TSafeFile;
using ulktest::ReadFileBytes;
using ulktest::WriteFileBytes;

namespace
{

// Each test gets a fresh folder from mkdtemp; TearDown first gives the owner all rights back so
// that a folder a test made read-only can still be removed.
class SafeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/ulk-safefile-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        dir = tmpl;
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::string Path(const std::string &name) const { return dir + "/" + name; }

    std::string dir;
};

// Sorted so comparisons don't depend on directory order; the tests use it to show that no
// temporary file is left beside the target.
std::vector<std::string> Names(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission and special bits and drops the file type; a missing path yields 0, since st
// starts zeroed.
unsigned Mode(const std::string &path)
{
    struct stat st {
    };
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Writes `size` bytes to `target` both ways (one call; many small streamed
// writes) and expects the failure `code` with the old content kept and no
// temporary file left.
void ExpectFailureKeepsOld(const std::string &target, std::size_t size, int code)
{
    // The old content is read first; both write paths below must leave it byte-identical.
    const std::string old = ReadFileBytes(target);
    const std::string payload(size, 'n');
    // The one-call path: the error carries the code, the target path and a text built from
    // strerror.
    const TFileError whole = ulk::WriteWholeFile(target, payload);
    EXPECT_EQ(whole.Code, code) << whole.Text();
    EXPECT_EQ(whole.Path, target);
    EXPECT_EQ(whole.Text(), "cannot write " + target + ": " + std::strerror(code));
    EXPECT_EQ(ReadFileBytes(target), old);

    // The streamed path writes 100 bytes per call, e.g. 6000 bytes as 60 writes, stops at the
    // first failing Write and commits only if all writes succeeded, so the failure may show at
    // Write or at Commit.
    TSafeFile streamed;
    bool ok = streamed.Open(target);
    for (std::size_t i = 0; ok && i < size; i += 100)
        ok = streamed.Write(payload.data(), std::min<std::size_t>(100, size - i));
    ok = ok && streamed.Commit();
    EXPECT_FALSE(ok);
    EXPECT_EQ(streamed.Error().Code, code) << streamed.Error().Text();
    EXPECT_EQ(ReadFileBytes(target), old);
    // The parent folder must hold just the target, so the temporary file was removed on failure.
    EXPECT_EQ(Names(fs::path(target).parent_path().string()),
              std::vector<std::string>{fs::path(target).filename().string()});
}

TEST_F(SafeFileTest, ReplacesTheFileKeepingItsModeAndLeavesNoTemporaryFile)
{
    const std::string target = Path("a.csv");
    WriteFileBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    // WriteWholeFile returns a TFileError that tests false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(ulk::WriteWholeFile(target, std::string(200000, 'x')));
    EXPECT_EQ(ReadFileBytes(target), std::string(200000, 'x'));
    EXPECT_EQ(Mode(target), 0640u);

    // A new file gets the mode an ordinary create gives.
    const mode_t mask = ::umask(027);
    ASSERT_FALSE(ulk::WriteWholeFile(Path("new.csv"), "n"));
    ::umask(mask);
    EXPECT_EQ(Mode(Path("new.csv")), 0640u);

    // A link is written through, and stays a link.
    fs::create_symlink("a.csv", Path("link.csv"));
    ASSERT_FALSE(ulk::WriteWholeFile(Path("link.csv"), "via link"));
    EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
    EXPECT_EQ(ReadFileBytes(target), "via link");
    // Exactly three names: no temporary file left, and the write through the link did not put a
    // regular file in its place.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.csv", "link.csv", "new.csv"}));
}

TEST_F(SafeFileTest, StreamedWritesArriveInOrderAndAbortLeavesTheTargetAlone)
{
    const std::string target = Path("log.ulk");
    WriteFileBytes(target, "old");
    {
        TSafeFile f;
        ASSERT_TRUE(f.Open(target));
        ASSERT_TRUE(f.Write("abc"));
        ASSERT_TRUE(f.Write(std::string(100000, 'd')));
        // While writing, the target and one temporary file are in the folder.
        EXPECT_EQ(Names(dir).size(), 2u); // the temporary file beside the target
    }                                     // neither committed nor aborted
    EXPECT_EQ(ReadFileBytes(target), "old");
    // Destroying the writer without Commit drops the temporary file and leaves the old content.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"log.ulk"});

    TSafeFile f;
    ASSERT_TRUE(f.Open(target));
    for (char c = 'a'; c <= 'z'; ++c)
        ASSERT_TRUE(f.Write(std::string(5000, c)));
    // Written counts the bytes passed so far: 26 × 5000 = 130000.
    EXPECT_EQ(f.Written(), 26u * 5000);
    ASSERT_TRUE(f.Commit());
    const std::string bytes = ReadFileBytes(target);
    ASSERT_EQ(bytes.size(), 26u * 5000);
    EXPECT_EQ(bytes[0], 'a');
    // Offset 65000 starts the fourteenth block, the letter 'a' + 13 = 'n'.
    EXPECT_EQ(bytes[5000 * 13], 'n');
    EXPECT_EQ(bytes.back(), 'z');
}

TEST_F(SafeFileTest, CommitAsNewNeverReplacesAFile)
{
    const std::string stem = Path("ULK1_5.partial");
    WriteFileBytes(stem + ".ulk", "earlier");
    TSafeFile f;
    ASSERT_TRUE(f.Open(Path("ULK1_5.ulk")));
    ASSERT_TRUE(f.Write("part"));
    // stem + ".ulk" exists already, so CommitAsNew picks stem + "-2.ulk" and returns that name;
    // the path given to Open is never created.
    EXPECT_EQ(f.CommitAsNew(stem, ".ulk"), stem + "-2.ulk");
    EXPECT_EQ(ReadFileBytes(stem + ".ulk"), "earlier");
    EXPECT_EQ(ReadFileBytes(stem + "-2.ulk"), "part");
    EXPECT_FALSE(fs::exists(Path("ULK1_5.ulk")));
    EXPECT_EQ(Names(dir).size(), 2u);
}

TEST_F(SafeFileTest, FileSizeLimitKeepsTheOldFile)
{
    const std::string target = Path("out.csv");
    WriteFileBytes(target, std::string(100, 'o'));
    // The limit holds for the scope of this object; 6000 bytes exceed 4096 yet fail only when
    // flushed, 200000 fail while still writing.
    ulktest::ScopedFileSizeLimit limit(4096);
    // Below the buffer (fails when flushed at the end) and far above it.
    for (std::size_t size : {6000u, 200000u})
        ExpectFailureKeepsOld(target, size, EFBIG);
}

TEST_F(SafeFileTest, FullDiskKeepsTheOldFile)
{
    // 16k of space: the 10000-byte old file stays while the new one is written, so even 9000 bytes
    // don't fit; without root the test is skipped.
    ulktest::TinyTmpfs fs16k("16k");
    if (!fs16k.Mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string target = fs16k.Path("preset.prs");
    WriteFileBytes(target, std::string(10000, 'o'));
    ASSERT_EQ(ReadFileBytes(target).size(), 10000u);
    for (std::size_t size : {9000u, 30000u})
        ExpectFailureKeepsOld(target, size, ENOSPC);
}

TEST_F(SafeFileTest, ReadOnlyFolderAndMissingFolderAreReported)
{
    std::string target;
    int code = 0;
    ulktest::TinyTmpfs tmpfs("64k");
    // Root gets past folder permissions, so it uses a read-only file system and expects EROFS;
    // otherwise the folder is left with read and search rights only and creating the temporary
    // file fails with EACCES.
    if (::geteuid() == 0) {
        // A read-only folder does not stop root; a read-only file system does.
        if (!tmpfs.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        target = tmpfs.Path("a.csv");
        WriteFileBytes(target, "old");
        ASSERT_TRUE(tmpfs.MakeReadOnly());
        code = EROFS;
    } else {
        target = Path("a.csv");
        WriteFileBytes(target, "old");
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        code = EACCES;
    }
    ExpectFailureKeepsOld(target, 10, code);

    // Missing intermediate folders are not made by WriteWholeFile; the error is ENOENT with its
    // system text.
    const TFileError missing = ulk::WriteWholeFile(Path("no/such/a.csv"), "x");
    EXPECT_EQ(missing.Code, ENOENT);
    EXPECT_EQ(missing.Reason(), "No such file or directory");
    EXPECT_EQ(TFileError{}.Reason(), std::strerror(EIO)); // never "Unknown error"
}

TEST_F(SafeFileTest, SameFileFollowsLinksAndIgnoresMissingFiles)
{
    WriteFileBytes(Path("a.ulk"), "a");
    WriteFileBytes(Path("b.ulk"), "a");
    fs::create_hard_link(Path("a.ulk"), Path("hard.ulk"));
    fs::create_symlink(Path("a.ulk"), Path("soft.ulk"));
    // SameFile compares the files behind the paths, so hard links, symbolic links and a "/./"
    // spelling all match, and a missing file never matches.
    EXPECT_TRUE(ulk::SameFile(Path("a.ulk"), Path("a.ulk")));
    EXPECT_TRUE(ulk::SameFile(Path("a.ulk"), dir + "/./hard.ulk"));
    EXPECT_TRUE(ulk::SameFile(Path("soft.ulk"), Path("a.ulk")));
    EXPECT_FALSE(ulk::SameFile(Path("a.ulk"), Path("b.ulk")));
    EXPECT_FALSE(ulk::SameFile(Path("a.ulk"), Path("none.ulk")));

    // MakeFolders creates every missing level and its error tests false on success; a path through
    // a regular file fails with ENOTDIR.
    EXPECT_FALSE(ulk::MakeFolders(Path("x/y/z")));
    EXPECT_TRUE(fs::is_directory(Path("x/y/z")));
    EXPECT_EQ(ulk::MakeFolders(Path("a.ulk/sub")).Code, ENOTDIR);
}

} // namespace
