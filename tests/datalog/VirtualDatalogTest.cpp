// The simulator's datalog: a ring the real loader accepts with every kind of
// record, streamed block by block on acknowledgements, with its faults, and
// erased by code 26.
#include "VirtualDatalog.h"
#include "Frames.h"
#include "LogStore.h"
#include "VirtualDetector.h"

#include <gtest/gtest.h>

#include <set>

using namespace ulk;
using namespace ulk::sim;
using namespace ulk::datalog;

namespace
{

// Data of the answers among `packets` (acknowledgements left out).
std::vector<std::vector<uint8_t>> Answers(const std::vector<Packet> &packets)
{
    std::vector<std::vector<uint8_t>> out;
    for (const Packet &p : packets)
        if (IsDataPacket(p.data(), p.size())) {
            const PacketView v = DataPacketView(p.data(), p.size());
            out.emplace_back(v.data, v.data + v.size);
        }
    return out;
}

std::vector<Packet> Send(VirtualDetector &d, const std::vector<uint8_t> &packet)
{
    return d.OnPacket(packet.data(), packet.size());
}

// Downloads through the detector as the tool does: request, then one
// acknowledgement per block; returns the file content.
std::vector<uint8_t> Download(VirtualDetector &d, int *blocks = nullptr)
{
    std::vector<uint8_t> file{uint8_t(d.Extended() ? 1 : 0)};
    auto answers = Answers(Send(d, BuildDataPacket(27, nullptr, 0)));
    int n = 0;
    while (!answers.empty()) {
        const auto &a = answers.front();
        EXPECT_EQ(a[0], 27);
        EXPECT_EQ(a[1] | a[2] << 8, n);
        file.insert(file.end(), a.begin() + 3, a.end());
        ++n;
        answers = Answers(Send(d, BuildAckPacket()));
    }
    if (blocks)
        *blocks = n;
    return file;
}

TEST(VirtualDatalogTest, FullDownloadIsAWrappedRingTheLoaderAccepts)
{
    for (bool extended : {true, false}) {
        DetectorConfig config;
        config.Extended = extended;
        config.DeviceNum = 4321;
        VirtualDetector d(config);
        int blocks = 0;
        const auto file = Download(d, &blocks);
        EXPECT_EQ(blocks, 8193);
        ASSERT_EQ(file.size(), 8388865u);

        TLogData log;
        ASSERT_TRUE(TLogLoader::LoadBytes(file.data(), file.size(), log).Ok());
        EXPECT_EQ(log.Log_DevNum, 4321);
        EXPECT_EQ(std::size_t(log.Log_TotalRecords), d.Datalog().ValidRecords());
        EXPECT_GT(log.WritePosition, 0u); // wrapped: the oldest record is not in slot 0
        const std::size_t slots = extended ? 262144 : 289262;
        EXPECT_GT(std::size_t(log.Log_TotalRecords), slots * 9 / 10);
        EXPECT_LT(std::size_t(log.Log_TotalRecords), slots); // the erased sector ahead
        EXPECT_EQ(file[1 + 256 + log.WritePosition], 0xFF);

        std::set<int> types;
        int clockBack = 0;
        for (std::size_t i = 0; i < log.Log_UserAll.Count(); ++i) {
            types.insert(log.Log_UserAll.Type(i));
            clockBack += i > 0 && log.Log_UserAll.TimeStamp(i) < log.Log_UserAll.TimeStamp(i - 1);
        }
        for (int t : {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 16, 20, 22, 26, 32})
            EXPECT_TRUE(types.count(t)) << "type " << t;
        EXPECT_EQ(types.count(38), extended ? 1u : 0u);
        EXPECT_GT(clockBack, 0); // clock set back now and then
    }
}

TEST(VirtualDatalogTest, FaultsStopTheStreamOrUnplugBeforeBlockN)
{
    VirtualDetector stalled(DetectorConfig{});
    stalled.Datalog().StallAt(5);
    int blocks = 0;
    EXPECT_EQ(Download(stalled, &blocks).size(), 1u + 256 + 4 * 1024);
    EXPECT_EQ(blocks, 5);
    EXPECT_FALSE(stalled.TakeUnplugRequest());

    VirtualDetector unplugged(DetectorConfig{});
    unplugged.Datalog().UnplugAt(3);
    Download(unplugged, &blocks);
    EXPECT_EQ(blocks, 3);
    EXPECT_TRUE(unplugged.TakeUnplugRequest());
    EXPECT_FALSE(unplugged.TakeUnplugRequest());
}

TEST(VirtualDatalogTest, EraseLeavesAnEmptyDatalog)
{
    VirtualDetector d(DetectorConfig{});
    Download(d);
    const auto answers = Answers(Send(d, BuildDataPacket(26, nullptr, 0)));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::vector<uint8_t>{26, 0}));
    const auto file = Download(d);
    TLogData log;
    ASSERT_TRUE(TLogLoader::LoadBytes(file.data(), file.size(), log).Ok());
    EXPECT_EQ(log.Log_TotalRecords, 0);
    // Acknowledgements outside a download send nothing.
    EXPECT_TRUE(Send(d, BuildAckPacket()).empty());
}

} // namespace
