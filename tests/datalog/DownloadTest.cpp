// The download state machine: file content in arrival order, counters and
// times, and every way a download ends.
#include "LogDownload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ulk::datalog;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{

struct FakeClock {
    ulk::LocalTime now = ulk::DeviceTimeToDateTime(1700000000u);
    ulk::LocalTime operator()() const { return now; }
};

std::vector<std::uint8_t> Block(std::uint16_t n, std::size_t dataBytes, std::uint8_t fill)
{
    std::vector<std::uint8_t> p(kBlockResponseHead + dataBytes, fill);
    p[0] = kCodeLogDownload;
    p[1] = static_cast<std::uint8_t>(n);
    p[2] = static_cast<std::uint8_t>(n >> 8);
    return p;
}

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
        dir = fs::temp_directory_path() / ("ulk_download_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = (dir / "log.ulk").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Feeds blocks first..last-1, each `step` after the previous one.
    void Feed(TLogDownload &d, int first, int last, std::chrono::milliseconds step = 10ms)
    {
        for (int n = first; n < last; ++n) {
            clock->now += step;
            const auto b = Block(static_cast<std::uint16_t>(n), n == 0 ? kHeaderBlockSize : kDataBlockSize,
                                 static_cast<std::uint8_t>(n));
            d.OnBlock(b.data(), b.size());
        }
    }

    fs::path dir;
    std::string file;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    TLogDownload::TClock Clock()
    {
        auto c = clock;
        return [c] { return (*c)(); };
    }
};

TEST(DownloadFileNameTest, DeviceAndLocalSeconds)
{
    EXPECT_EQ(DownloadFileName(1234, ulk::DeviceTimeToDateTime(1700000000u)), "ULK1234_1700000000.ulk");
    const fs::path dir = fs::temp_directory_path() / "ulk_download_dirs" / "a" / "b";
    fs::remove_all(dir.parent_path().parent_path());
    const std::string path = PrepareDownloadPath(dir.string(), 7, ulk::DeviceTimeToDateTime(5));
    EXPECT_EQ(path, (dir / "ULK7_5.ulk").string());
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir.parent_path().parent_path());
}

TEST_F(DownloadTest, CompleteDownloadWritesFormatByteHeaderAndBlocksInArrivalOrder)
{
    for (bool h2s : {true, false}) {
        TLogDownload d(Clock());
        ASSERT_EQ(d.Start(file, h2s), TStartResult::Started);
        Feed(d, 0, kDownloadBlocks - 1);
        EXPECT_TRUE(d.Running());
        clock->now += 10ms;
        const auto last = Block(kDownloadBlocks - 1, kDataBlockSize, 0x55);
        EXPECT_TRUE(d.OnBlock(last.data(), last.size()));

        const TDownloadProgress p = d.Progress();
        EXPECT_EQ(p.State, TDownloadState::Finished);
        EXPECT_EQ(p.BlockCounter, kDownloadBlocks);
        EXPECT_EQ(p.Remaining, 0ms);
        EXPECT_EQ(p.EndTime, clock->now);
        const auto bytes = ReadAll(file);
        ASSERT_EQ(bytes.size(), 8388865u);
        EXPECT_EQ(bytes[0], h2s ? 1 : 0);
        EXPECT_EQ(bytes[1], 0);                         // header block
        EXPECT_EQ(bytes[257], 1);                       // block 1
        EXPECT_EQ(bytes[257 + 1024 * 300], 301 & 0xFF); // block 301
        EXPECT_EQ(bytes.back(), 0x55);

        // Later responses count but are never written.
        d.OnBlock(last.data(), last.size());
        EXPECT_EQ(d.Progress().BlockCounter, kDownloadBlocks + 1);
        EXPECT_EQ(ReadAll(file).size(), 8388865u);
    }
}

TEST_F(DownloadTest, TimesFollowTheBlocks)
{
    TLogDownload d(Clock());
    const ulk::LocalTime start = clock->now;
    ASSERT_EQ(d.Start(file, true), TStartResult::Started);
    Feed(d, 0, 1, 250ms);
    TDownloadProgress p = d.Progress();
    EXPECT_EQ(p.StartTime, start);
    EXPECT_EQ(p.Elapsed, 250ms);
    EXPECT_EQ(p.Remaining, 8192 * 250ms);
    EXPECT_EQ(p.EndTime, clock->now + 8192 * 250ms);
    // Over midnight the elapsed time is still the true one.
    clock->now += 24h + 1s;
    Feed(d, 1, 2, 0ms);
    EXPECT_EQ(d.Progress().Elapsed, 24h + 1s + 250ms);
}

TEST_F(DownloadTest, ShortResponsesWriteOnlyWhatTheyHold)
{
    TLogDownload d(Clock());
    ASSERT_EQ(d.Start(file, false), TStartResult::Started);
    const auto header = Block(0, 10, 0xAA); // 10 of 256 header bytes
    const auto data = Block(1, 1000, 0xBB); // 1000 of 1024
    const auto tooLong = Block(2, 2000, 0xCC);
    const std::uint8_t stub[2] = {kCodeLogDownload, 3};
    d.OnBlock(header.data(), header.size());
    d.OnBlock(data.data(), data.size());
    d.OnBlock(tooLong.data(), tooLong.size());
    d.OnBlock(stub, sizeof stub);
    EXPECT_EQ(d.Progress().BlockCounter, 4);
    d.Stop(TDownloadState::Unplugged);
    EXPECT_EQ(ReadAll(file).size(), 1u + 10 + 1000 + 1024);
    EXPECT_EQ(d.Progress().BytesWritten, 1u + 10 + 1000 + 1024);
}

TEST_F(DownloadTest, SecondStartWhileRunningIsRefused)
{
    TLogDownload d(Clock());
    ASSERT_EQ(d.Start(file, true), TStartResult::Started);
    Feed(d, 0, 5);
    const std::string other = (dir / "other.ulk").string();
    EXPECT_EQ(d.Start(other, true), TStartResult::AlreadyRunning);
    EXPECT_FALSE(fs::exists(other));
    Feed(d, 5, 6);
    EXPECT_EQ(d.Progress().BlockCounter, 6);
    EXPECT_EQ(d.Progress().LastFileName, file);
}

TEST_F(DownloadTest, UncreatableFileIsRefusedBeforeAnythingIsAsked)
{
    TLogDownload d(Clock());
    EXPECT_EQ(d.Start((dir / "missing" / "x.ulk").string(), true), TStartResult::CannotCreateFile);
    EXPECT_FALSE(d.Running());
}

TEST_F(DownloadTest, StallAndUnplugStopKeepingWhatArrived)
{
    struct Case {
        bool unplug;
        TDownloadState end;
    };
    for (const Case c : {Case{false, TDownloadState::Stalled}, Case{true, TDownloadState::Unplugged}}) {
        TLogDownload d(Clock());
        ASSERT_EQ(d.Start(file, true), TStartResult::Started);
        Feed(d, 0, 100);
        if (c.unplug) {
            d.Stop(TDownloadState::Unplugged);
        } else {
            clock->now += 9999ms;
            EXPECT_FALSE(d.CheckStall());
            clock->now += 1ms;
            EXPECT_TRUE(d.CheckStall());
            EXPECT_FALSE(d.CheckStall()); // reported once
        }
        const TDownloadProgress p = d.Progress();
        EXPECT_EQ(p.State, c.end);
        EXPECT_EQ(p.BlockCounter, 100);
        EXPECT_EQ(ReadAll(file).size(), 1 + kHeaderBlockSize + 99 * kDataBlockSize);
        // A late block of the abandoned download changes nothing.
        const auto late = Block(100, kDataBlockSize, 1);
        EXPECT_FALSE(d.OnBlock(late.data(), late.size()));
        EXPECT_EQ(d.Progress().BlockCounter, 100);
        // And a new download may start.
        EXPECT_EQ(d.Start(file, true), TStartResult::Started);
        d.Stop(TDownloadState::Unplugged);
    }
}

} // namespace
