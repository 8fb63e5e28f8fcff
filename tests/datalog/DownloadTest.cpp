// The download state machine: file content in arrival order, counters and
// times, and every way a download ends.
#include "FileFaults.h"
#include "LogDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ulk::datalog;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{

// The shown (wall) time and the monotonic time of the stall check.
struct FakeClock {
    // now is the wall time the download shows; mono drives the stall check. Advance moves both,
    // while tests that step a single field model a clock set by hand.
    ulk::LocalTime now = ulk::DeviceTimeToDateTime(1700000000u);
    std::chrono::steady_clock::time_point mono{};
    ulk::LocalTime operator()() const { return now; }
    void Advance(std::chrono::milliseconds d)
    {
        now += d;
        mono += d;
    }
};

// Builds a response: the download code, the block number low byte first in bytes 1 and 2, then the
// rest of the head and dataBytes, all filled with fill.
std::vector<std::uint8_t> Block(std::uint16_t n, std::size_t dataBytes, std::uint8_t fill)
{
    std::vector<std::uint8_t> p(kBlockResponseHead + dataBytes, fill);
    p[0] = kCodeLogDownload;
    p[1] = static_cast<std::uint8_t>(n);
    p[2] = static_cast<std::uint8_t>(n >> 8);
    return p;
}

// A missing file reads as an empty vector.
std::vector<std::uint8_t> ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder per process keeps parallel runs apart; partial is the name an early end keeps
        // its data under.
        dir = fs::temp_directory_path() / ("ulk_download_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = (dir / "log.ulk").string();
        partial = (dir / "log.partial.ulk").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Feeds blocks first..last-1, each `step` after the previous one.
    void Feed(TLogDownload &d, int first, int last, std::chrono::milliseconds step = 10ms)
    {
        // Block 0 carries the header size and the others the data size; each is filled with the
        // low byte of its number, so file offsets show the order blocks were written in.
        for (int n = first; n < last; ++n) {
            clock->Advance(step);
            const auto b = Block(static_cast<std::uint16_t>(n), n == 0 ? kHeaderBlockSize : kDataBlockSize,
                                 static_cast<std::uint8_t>(n));
            d.OnBlock(b.data(), b.size());
        }
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string file, partial;
    // Shared so the clock functions in Make see every change the test makes to the same clock.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    TLogDownload Make()
    {
        auto c = clock;
        // The first function gives the wall time, the second the monotonic time.
        return TLogDownload([c] { return (*c)(); }, [c] { return c->mono; });
    }
};

TEST(DownloadFileNameTest, DeviceAndLocalSeconds)
{
    // The name is ULK, the device number, an underscore, the local time in seconds and ".ulk".
    EXPECT_EQ(DownloadFileName(1234, ulk::DeviceTimeToDateTime(1700000000u)), "ULK1234_1700000000.ulk");
    const fs::path dir = fs::temp_directory_path() / "ulk_download_dirs" / "a" / "b";
    fs::remove_all(dir.parent_path().parent_path());
    // PrepareDownloadPath creates the missing folders a and b.
    const std::string path = PrepareDownloadPath(dir.string(), 7, ulk::DeviceTimeToDateTime(5));
    EXPECT_EQ(path, (dir / "ULK7_5.ulk").string());
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir.parent_path().parent_path());
}

TEST_F(DownloadTest, CompleteDownloadWritesFormatByteHeaderAndBlocksInArrivalOrder)
{
    // Runs once per format byte value.
    for (bool h2s : {true, false}) {
        // An earlier file of 19 bytes that must survive until the download is complete.
        std::ofstream(file) << "an earlier download";
        TLogDownload d = Make();
        ASSERT_EQ(d.Start(file, h2s), TStartResult::Started);
        Feed(d, 0, kDownloadBlocks - 1);
        EXPECT_TRUE(d.Running());
        // Still the old 19 bytes: the download writes elsewhere until its last block.
        EXPECT_EQ(ReadAll(file).size(), 19u); // replaced only when complete
        clock->Advance(10ms);
        const auto last = Block(kDownloadBlocks - 1, kDataBlockSize, 0x55);
        EXPECT_TRUE(d.OnBlock(last.data(), last.size()));

        const TDownloadProgress p = d.Progress();
        EXPECT_EQ(p.State, TDownloadState::Finished);
        EXPECT_EQ(p.BlockCounter, kDownloadBlocks);
        EXPECT_EQ(p.Remaining, 0ms);
        EXPECT_EQ(p.EndTime, clock->now);
        EXPECT_EQ(p.KeptFileName, file);
        EXPECT_EQ(Files(), std::vector<std::string>{"log.ulk"});
        const auto bytes = ReadAll(file);
        // 1 + 256 + 8192 * 1024 = 8388865.
        ASSERT_EQ(bytes.size(), 8388865u);
        EXPECT_EQ(bytes[0], h2s ? 1 : 0);
        EXPECT_EQ(bytes[1], 0);                         // header block
        // Byte 257 starts block 1; block 301 starts 300 blocks of 1024 later and is filled with
        // 301 & 0xFF.
        EXPECT_EQ(bytes[257], 1);                       // block 1
        EXPECT_EQ(bytes[257 + 1024 * 300], 301 & 0xFF); // block 301
        EXPECT_EQ(bytes.back(), 0x55);

        // Later responses count but are never written.
        d.OnBlock(last.data(), last.size());
        // The extra response is counted although the download is finished.
        EXPECT_EQ(d.Progress().BlockCounter, kDownloadBlocks + 1);
        EXPECT_EQ(ReadAll(file).size(), 8388865u);
    }
}

TEST_F(DownloadTest, TimesFollowTheBlocks)
{
    TLogDownload d = Make();
    const ulk::LocalTime start = clock->now;
    ASSERT_EQ(d.Start(file, true), TStartResult::Started);
    Feed(d, 0, 1, 250ms);
    TDownloadProgress p = d.Progress();
    EXPECT_EQ(p.StartTime, start);
    EXPECT_EQ(p.Elapsed, 250ms);
    // After one block in 250 ms, the 8192 blocks left are estimated at 250 ms each, and EndTime is
    // now plus that.
    EXPECT_EQ(p.Remaining, 8192 * 250ms);
    EXPECT_EQ(p.EndTime, clock->now + 8192 * 250ms);
    // Over midnight the elapsed time is still the true one.
    clock->now += 24h + 1s;
    // Elapsed follows the wall time, so the jump of a day and a second is added in full.
    Feed(d, 1, 2, 0ms);
    EXPECT_EQ(d.Progress().Elapsed, 24h + 1s + 250ms);
}

TEST_F(DownloadTest, ShortResponsesWriteOnlyWhatTheyHold)
{
    TLogDownload d = Make();
    ASSERT_EQ(d.Start(file, false), TStartResult::Started);
    // The header holds 10 bytes, block 1 holds 1000, block 2 is cut to 1024 and the two-byte stub
    // counts as a block but adds no bytes: 1 + 10 + 1000 + 1024 = 2035.
    const auto header = Block(0, 10, 0xAA); // 10 of 256 header bytes
    const auto data = Block(1, 1000, 0xBB); // 1000 of 1024
    const auto tooLong = Block(2, 2000, 0xCC);
    const std::uint8_t stub[2] = {kCodeLogDownload, 3};
    d.OnBlock(header.data(), header.size());
    d.OnBlock(data.data(), data.size());
    d.OnBlock(tooLong.data(), tooLong.size());
    d.OnBlock(stub, sizeof stub);
    EXPECT_EQ(d.Progress().BlockCounter, 4);
    // Ending early keeps the bytes under the partial name.
    d.Stop(TDownloadState::Unplugged);
    EXPECT_EQ(ReadAll(partial).size(), 1u + 10 + 1000 + 1024);
    EXPECT_EQ(d.Progress().BytesWritten, 1u + 10 + 1000 + 1024);
}

TEST_F(DownloadTest, SecondStartWhileRunningIsRefused)
{
    TLogDownload d = Make();
    ASSERT_EQ(d.Start(file, true), TStartResult::Started);
    Feed(d, 0, 5);
    const std::string other = (dir / "other.ulk").string();
    EXPECT_EQ(d.Start(other, true), TStartResult::AlreadyRunning);
    // The refused start creates no file and leaves the running download going on with its own
    // file.
    EXPECT_FALSE(fs::exists(other));
    Feed(d, 5, 6);
    EXPECT_EQ(d.Progress().BlockCounter, 6);
    EXPECT_EQ(d.Progress().LastFileName, file);
}

TEST_F(DownloadTest, UncreatableFileIsRefusedBeforeAnythingIsAsked)
{
    TLogDownload d = Make();
    // The folder does not exist, so Start fails at once, keeps ENOENT and does not run.
    EXPECT_EQ(d.Start((dir / "missing" / "x.ulk").string(), true), TStartResult::CannotCreateFile);
    EXPECT_FALSE(d.Running());
    EXPECT_EQ(d.Progress().Error.Code, ENOENT);
}

TEST_F(DownloadTest, EarlyEndsKeepWhatArrivedBesideTheOldFile)
{
    struct Case {
        TDownloadState end;
        const char *kept;
    };
    std::ofstream(file) << "good";
    // Each early end keeps its own file; when the partial name is taken, -2 and then -3 are added.
    for (const Case c : {Case{TDownloadState::Stalled, "log.partial.ulk"},
                         Case{TDownloadState::Unplugged, "log.partial-2.ulk"},
                         Case{TDownloadState::Interrupted, "log.partial-3.ulk"}}) {
        TLogDownload d = Make();
        ASSERT_EQ(d.Start(file, true), TStartResult::Started);
        Feed(d, 0, 100);
        if (c.end == TDownloadState::Stalled) {
            // The stall limit is 10 s of monotonic time without a block: 9999 ms is not enough,
            // 10000 ms ends the download.
            clock->Advance(9999ms);
            EXPECT_FALSE(d.CheckStall());
            clock->Advance(1ms);
            EXPECT_TRUE(d.CheckStall());
            EXPECT_FALSE(d.CheckStall()); // reported once
        } else {
            d.Stop(c.end);
        }
        const TDownloadProgress p = d.Progress();
        EXPECT_EQ(p.State, c.end);
        EXPECT_EQ(p.BlockCounter, 100);
        EXPECT_EQ(p.KeptFileName, (dir / c.kept).string());
        // 100 blocks: 1 + 256 + 99 * 1024 bytes.
        EXPECT_EQ(ReadAll(p.KeptFileName).size(), 1 + kHeaderBlockSize + 99 * kDataBlockSize);
        EXPECT_EQ(ReadAll(file).size(), 4u); // the old file is never touched
        // A late block of the abandoned download changes nothing.
        const auto late = Block(100, kDataBlockSize, 1);
        // A block after the end returns false and is not counted.
        EXPECT_FALSE(d.OnBlock(late.data(), late.size()));
        EXPECT_EQ(d.Progress().BlockCounter, 100);
    }
    // log.ulk and the three partial files.
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(DownloadTest, DownloadWithoutABlockKeepsNothing)
{
    // Whether it stalls or is unplugged, a download that got no block leaves no file and an empty
    // KeptFileName.
    for (bool stall : {true, false}) {
        TLogDownload d = Make();
        ASSERT_EQ(d.Start(file, true), TStartResult::Started);
        if (stall) {
            clock->Advance(10s);
            EXPECT_TRUE(d.CheckStall());
        } else {
            d.Stop(TDownloadState::Unplugged);
        }
        EXPECT_EQ(d.Progress().KeptFileName, "");
        EXPECT_TRUE(Files().empty());
    }
}

TEST_F(DownloadTest, StallTimeOutIgnoresStepsOfTheWallClock)
{
    TLogDownload d = Make();
    ASSERT_EQ(d.Start(file, true), TStartResult::Started);
    Feed(d, 0, 10);
    // Only the monotonic time counts for a stall, so steps of the wall clock in either direction
    // change nothing.
    clock->now += 1h; // clock set forward: not a stall
    EXPECT_FALSE(d.CheckStall());
    clock->now -= 2h; // set back: the real stall still ends it on time
    // With the 100 ms already fed, 10 s more of monotonic time has passed since the last block.
    clock->mono += 10s;
    EXPECT_TRUE(d.CheckStall());
    EXPECT_EQ(d.Progress().State, TDownloadState::Stalled);
}

TEST_F(DownloadTest, WriteFailureStopsAndKeepsNothing)
{
    std::ofstream(file) << "good";
    TLogDownload d = Make();
    ASSERT_EQ(d.Start(file, true), TStartResult::Started);
    {
        // Writes past 200 KiB fail with EFBIG while the limit holds, so the download stops before
        // all 300 blocks.
        ulktest::ScopedFileSizeLimit limit(200 * 1024);
        Feed(d, 0, 300);
    }
    const TDownloadProgress p = d.Progress();
    EXPECT_EQ(p.State, TDownloadState::WriteFailed);
    EXPECT_EQ(p.Error.Code, EFBIG);
    // The error names the target file, the partial data is removed and the old four-byte file
    // stays as it was.
    EXPECT_EQ(p.Error.Path, file);
    EXPECT_LT(p.BlockCounter, 300);
    EXPECT_EQ(p.KeptFileName, "");
    EXPECT_EQ(Files(), std::vector<std::string>{"log.ulk"});
    EXPECT_EQ(ReadAll(file).size(), 4u);
}

} // namespace
