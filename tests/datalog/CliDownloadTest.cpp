// ulkctl download and erase against ulk-sim, run as a user runs them.
#include "LogStore.h"
#include "UlkctlRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{

using Result = ulktest::UlkctlResult;
using ulktest::RunUlkctl;

TEST(UlkctlDownload, WritesTheWholeDatalogUnderTheWindowsName)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--device-num", "1234", "--generation", "basic", "--cradle-period-ms", "0"}));
    const Result run = RunUlkctl(sim, "download");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string name = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(name.rfind("ULK1234_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".ulk");
    const std::string path = sim.Dir() + "/" + name;
    ASSERT_EQ(std::filesystem::file_size(path), 8388865u);

    ulk::datalog::TLogData log;
    ASSERT_TRUE(ulk::datalog::TLogLoader::LoadFile(path, log).Ok());
    EXPECT_EQ(log.Log_UserAll.H2SFlag, 0); // basic generation: 29-byte records
    EXPECT_EQ(log.Log_DevNum, 1234);
    EXPECT_GT(log.Log_TotalRecords, 250000);

    // -o names the file; an existing one is replaced.
    const Result named = RunUlkctl(sim, "download -q -o " + sim.Dir() + "/" + name);
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(std::filesystem::file_size(path), 8388865u);
}

TEST(UlkctlDownload, StalledAndUnpluggedDownloadsKeepWhatArrived)
{
    struct Case {
        const char *fault;
        int code;
        const char *says;
    };
    for (const Case c : {Case{"log-stall:50", 5, "no block for 3 s; 50 of 8193 blocks arrived"},
                         Case{"log-unplug:50", 7, "the cradle went away; 50 of 8193 blocks arrived"}}) {
        ulktest::SimProcess sim;
        ASSERT_TRUE(sim.Start({"--fault", c.fault, "--cradle-period-ms", "0"}));
        // Room for a slow start (sanitizer builds build the ring slowly).
        const Result run = RunUlkctl(sim, "download --stall-timeout 3 -o part.ulk");
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::filesystem::file_size(sim.Dir() + "/part.ulk"), 1u + 256 + 49 * 1024);
    }
}

TEST(UlkctlErase, NeedsConfirmationThenShowsTheAnswer)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--cradle-period-ms", "0"}));
    EXPECT_EQ(RunUlkctl(sim, "erase").code, 2);
    const Result run = RunUlkctl(sim, "erase --yes");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Datalog erase: OK.\n");
    sim.Control("refuse cradle1 26");
    const Result refused = RunUlkctl(sim, "erase --yes");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "Datalog erase: Error!\n");
}

} // namespace
