// ulkctl download and erase against ulk-sim, run as a user runs them.
#include "FileFaults.h"
#include "LogStore.h"
#include "UlkctlRun.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using Result = ulktest::UlkctlResult;
using ulktest::RunUlkctl;

TEST(UlkctlDownload, WritesTheWholeDatalogUnderTheWindowsName)
{
    ulktest::SimProcess sim;
    // The simulator runs device number 1234 in the basic generation with a cradle period of 0.
    // ulkctl prints the chosen file name as the first line of its output.
    ASSERT_TRUE(sim.Start({"--device-num", "1234", "--generation", "basic", "--cradle-period-ms", "0"}));
    const Result run = RunUlkctl(sim, "download");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string name = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(name.rfind("ULK1234_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".ulk");
    const std::string path = sim.Dir() + "/" + name;
    // The size is 1 + 256 + 8192·1024 = 8388865 bytes: all 8193 blocks, measured the same way as
    // the partial files below.
    ASSERT_EQ(std::filesystem::file_size(path), 8388865u);

    ulk::datalog::TLogData log;
    ASSERT_TRUE(ulk::datalog::TLogLoader::LoadFile(path, log).Ok());
    EXPECT_EQ(log.Log_UserAll.H2SFlag, 0); // basic generation: 29-byte records
    EXPECT_EQ(log.Log_DevNum, 1234);
    EXPECT_GT(log.Log_TotalRecords, 250000);

    // -o names the file; an existing one is replaced.
    const Result named = RunUlkctl(sim, "download -q -o " + sim.Dir() + "/" + name);
    ASSERT_EQ(named.code, 0) << named.err;
    // After the overwrite the size is unchanged, so the file was replaced rather than appended to.
    EXPECT_EQ(std::filesystem::file_size(path), 8388865u);
}

TEST(UlkctlDownload, EarlyEndsKeepAPartialFileBesideTheOldOne)
{
    struct Case {
        const char *fault;
        int code;
        const char *says;
    };
    // A stall after 50 blocks exits with code 5, and an unplug after 50 blocks exits with 7. Both
    // report how many blocks arrived.
    for (const Case c : {Case{"log-stall:50", 5, "no block for 3 s; 50 of 8193 blocks arrived"},
                         Case{"log-unplug:50", 7, "the cradle went away; 50 of 8193 blocks arrived"}}) {
        ulktest::SimProcess sim;
        ASSERT_TRUE(sim.Start({"--fault", c.fault, "--cradle-period-ms", "0"}));
        // An existing datalog with this name must survive the failed download.
        ulktest::WriteFileBytes(sim.Dir() + "/GOOD.ulk", "a good datalog");
        // Room for a slow start (sanitizer builds build the ring slowly).
        const Result run = RunUlkctl(sim, "download --stall-timeout 3 -o GOOD.ulk");
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(std::string(c.says) + " and are kept in GOOD.partial.ulk"), std::string::npos)
            << run.err;
        EXPECT_EQ(ulktest::ReadFileBytes(sim.Dir() + "/GOOD.ulk"), "a good datalog");
        // Fifty blocks give 1 + 256 + 49·1024 = 50433 bytes. This is the same sum as at the end of
        // the interrupt test: one byte, 256 for the first block and 1024 for each later one.
        EXPECT_EQ(std::filesystem::file_size(sim.Dir() + "/GOOD.partial.ulk"), 1u + 256 + 49 * 1024);
    }
}

TEST(UlkctlDownload, NoBlockKeepsNothingAndMissingFoldersAreCreated)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", "log-stall:0", "--cradle-period-ms", "0"}));
    const Result none = RunUlkctl(sim, "download --stall-timeout 1 -o new/sub/");
    EXPECT_EQ(none.code, 5) << none.err;
    EXPECT_NE(none.err.find("no block arrived, so no file was kept"), std::string::npos) << none.err;
    // The folders in -o are created even when the download keeps no file, and they stay empty.
    ASSERT_TRUE(std::filesystem::is_directory(sim.Dir() + "/new/sub"));
    EXPECT_TRUE(std::filesystem::is_empty(sim.Dir() + "/new/sub"));

    // The control line changes the cradle's fault for the next download: it stalls after two
    // blocks, giving 1 + 256 + 1024 bytes.
    sim.Control("fault cradle1 log-stall:2");
    const Result two = RunUlkctl(sim, "download --stall-timeout 1 -o deep/er/x.ulk");
    EXPECT_EQ(two.code, 5) << two.err;
    EXPECT_EQ(std::filesystem::file_size(sim.Dir() + "/deep/er/x.partial.ulk"), 1u + 256 + 1024);

    // An ordinary file named "plain" stands where a folder is needed. Creating the folder fails,
    // so the exit code is 1.
    ulktest::WriteFileBytes(sim.Dir() + "/plain", "");
    const Result blocked = RunUlkctl(sim, "download -o plain/x.ulk");
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find("cannot create the folder plain: Not a directory"), std::string::npos)
        << blocked.err;
}

TEST(UlkctlDownload, WriteFailureKeepsTheOldFileAndNothingElse)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--cradle-period-ms", "0"}));
    ulktest::WriteFileBytes(sim.Dir() + "/GOOD.ulk", "a good datalog");
    Result run;
    {
        // The limit is lower than the whole datalog, so ulkctl's write fails with EFBIG partway
        // through.
        ulktest::ScopedFileSizeLimit limit(300 * 1024); // inherited by ulkctl
        run = RunUlkctl(sim, "download -q -o GOOD.ulk");
    }
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write GOOD.ulk: File too large; "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("blocks arrived, nothing was kept"), std::string::npos) << run.err;
    EXPECT_EQ(ulktest::ReadFileBytes(sim.Dir() + "/GOOD.ulk"), "a good datalog");
    // The temporary file is named like ".GOOD.ulk.…", so any entry containing ".ulk." would be a
    // temporary file left behind.
    for (const auto &e : std::filesystem::directory_iterator(sim.Dir()))
        EXPECT_EQ(e.path().string().find(".ulk."), std::string::npos) << e.path(); // no temporary file
}

TEST(UlkctlDownload, CtrlCKeepsWhatArrivedAndExits130)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--fault", "log-stall:100", "--cradle-period-ms", "0"}));
    ulktest::WriteFileBytes(sim.Dir() + "/GOOD.ulk", "a good datalog");
    const std::string ulkctl = std::string(ULK_BINARY_DIR) + "/src/cli/ulkctl";
    const std::string errFile = sim.Dir() + "/stderr.txt";
    // fork and execl are used instead of RunUlkctl because the test needs the child's pid to send
    // SIGINT.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(sim.Dir().c_str()) != 0)
            ::_exit(127);
        // The child's standard error goes to a file, so the interrupt message can be read after it
        // exits.
        std::freopen(errFile.c_str(), "w", stderr);
        ::execl(ulkctl.c_str(), "ulkctl", "download", "-q", "--stall-timeout", "60", "-o", "GOOD.ulk",
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Wait for blocks in the temporary file (flushed every 64 KiB), then for
    // the stalled rest.
    auto written = [&] {
        std::uintmax_t size = 0;
        for (const auto &e : std::filesystem::directory_iterator(sim.Dir()))
            if (e.path().filename().string().rfind(".GOOD.ulk.", 0) == 0)
                size = e.file_size();
        return size;
    };
    // WaitFor's result is ignored. If no temporary file appears within 10 s, the interrupt is sent
    // anyway and the checks below decide.
    ulktest::WaitFor([&] { return written() != 0; }, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is 128 plus SIGINT's number 2, the usual convention for a program ended by Ctrl+C.
    EXPECT_EQ(WEXITSTATUS(status), 130);

    const std::string err = ulktest::ReadFileBytes(errFile);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        err, m, std::regex("interrupted; ([0-9]+) of 8193 blocks arrived and are kept in GOOD.partial.ulk")))
        << err;
    const std::uintmax_t blocks = std::stoul(m[1]);
    EXPECT_GT(blocks, 60u);
    // The partial file holds exactly the blocks the message counts, with the same sum as above.
    // The named file keeps its old bytes.
    EXPECT_EQ(std::filesystem::file_size(sim.Dir() + "/GOOD.partial.ulk"), 1 + 256 + (blocks - 1) * 1024);
    EXPECT_EQ(ulktest::ReadFileBytes(sim.Dir() + "/GOOD.ulk"), "a good datalog");
}

TEST(UlkctlErase, NeedsConfirmationThenShowsTheAnswer)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--cradle-period-ms", "0"}));
    // Without --yes, erase refuses to run and exits with 2. The "refuse" control line then makes
    // the cradle turn the erase down, which gives exit code 1 and the error text on standard
    // error.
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
