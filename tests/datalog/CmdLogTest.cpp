// Runs `ulkctl log` on generated files and checks it writes what the viewer's
// export writes for the same choices.
#include "AppState.h"
#include "FileFaults.h"
#include "LogCsv.h"
#include "LogFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

const std::string kUlkctl = std::string(ULK_BINARY_DIR) + "/src/cli/ulkctl";

// The pid keeps each process's files apart, and the name tells one file from another within a
// case.
std::string Temp(const std::string &name)
{
    // Per process: CTest runs the cases of this file side by side.
    return (std::filesystem::temp_directory_path() / ("ulk_cmdlog_" + std::to_string(getpid()) + "_" + name))
        .string();
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Exit code and standard output of ulkctl.
std::pair<int, std::string> RunUlkctl(const std::string &args)
{
    const std::string out = Temp("stdout.txt");
    // The command goes through the shell, which is why the output is redirected to a file and
    // standard error is thrown away. The exit code is -1 if ulkctl did not exit normally.
    const int status = std::system((kUlkctl + " log " + args + " >" + out + " 2>/dev/null").c_str());
    std::string text = ReadAll(out);
    std::remove(out.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Builds the viewer's export in this process from the same bytes and the same choices: the mode
// options parsed as a command line, the hidden gases' boxes turned off, and the row filter. The
// sink appends each piece and returns true, so the writing never stops early.
std::string Expected(const LogFile &f, const QStringList &modes, bool filterOn, TFilterMask boxes,
                     std::vector<TGas> hidden)
{
    TLogData d;
    EXPECT_TRUE(TLogLoader::LoadBytes(f.bytes.data(), f.bytes.size(), d).Ok());
    TLogColumnOptions o = TLogColumnOptions::From(ParseCommandLine(modes), slRoot);
    for (TGas g : hidden)
        o.ShowBox[g] = false;
    std::string out;
    WriteLogCsv(TLogRowDecoder(d.Log_UserAll, d.Log_Version), BuildRowList(d.Log_UserAll, filterOn, boxes), o,
                [&](const char *p, std::size_t n) {
                    out.append(p, n);
                    return true;
                });
    return out;
}

} // namespace

TEST(CmdLog, WritesTheViewersExport)
{
    LogFile f(true, 1, 64);
    // The four slots are filled out of order with different record values, so the row order and
    // filtering are tested for real.
    f.Slot(2, f.Make(0, 2000).U16(5, 150).U16(13, 25));
    f.Slot(3, f.Make(6, 2001).U16(9, 80));
    f.Slot(0, f.Make(38, 1000).U16(11, 105));
    f.Slot(1, f.Make(16, 3000).F32(5, 1.5f));
    const std::string file = f.Write(Temp("in.ulk"));

    struct Case {
        std::string args;
        QStringList modes;
        bool filterOn;
        TFilterMask boxes;
        std::vector<TGas> hidden;
    } cases[] = {
        {"", {}, false, 0, {}},
        {"--mode /manufacturing", {"/manufacturing"}, false, 0, {}},
        {"--mode /MODE:acd --hide co,H2S", {"/MODE:acd"}, false, 0, {gasCO, gasH2S}},
        {"--mode /MODE:b --mode /MODE:e", {"/MODE:b", "/MODE:e"}, false, 0, {}},
        {"--mode /manufacturing --filter Measurement,calibration",
         {"/manufacturing"},
         true,
         FilterBit(fbMeasurement) | FilterBit(fbCalibration),
         {}},
        {"--filter ''", {}, true, 0, {}},
        // As the help prints the list: blanks after commas, and a trailing comma.
        {"--filter 'Measurement, Charge,' --hide 'co, H2S,'",
         {},
         true,
         FilterBit(fbMeasurement) | FilterBit(fbCharge),
         {gasCO, gasH2S}},
    };
    for (const auto &c : cases) {
        // The whole standard output must match the in-process export byte for byte.
        const auto [code, out] = RunUlkctl(file + " " + c.args);
        EXPECT_EQ(code, 0) << c.args;
        EXPECT_EQ(out, Expected(f, c.modes, c.filterOn, c.boxes, c.hidden)) << c.args;
    }

    // --csv without an extension gets ".csv".
    const std::string csv = Temp("out");
    // Any stale output is removed first, so the check below reads only what this run wrote.
    std::remove((csv + ".csv").c_str());
    EXPECT_EQ(RunUlkctl(file + " --mode /manufacturing --csv " + csv).first, 0);
    EXPECT_EQ(ReadAll(csv + ".csv"), Expected(f, {"/manufacturing"}, false, 0, {}));
    std::remove((csv + ".csv").c_str());
    std::remove(file.c_str());
}

TEST(CmdLog, FailuresExitNonZero)
{
    // A missing input file exits with 1. Unknown filter or gas names, and a call with no file at
    // all, exit with 2.
    EXPECT_EQ(RunUlkctl(Temp("missing.ulk")).first, 1);
    LogFile f(true);
    const std::string file = f.Write(Temp("ok.ulk"));
    EXPECT_EQ(RunUlkctl(file + " --filter Nonsense").first, 2);
    EXPECT_EQ(RunUlkctl(file + " --hide N2").first, 2);
    EXPECT_EQ(RunUlkctl("").first, 2);
    std::remove(file.c_str());
}

namespace
{

// Exit code and standard error of `ulkctl log args`.
std::pair<int, std::string> RunUlkctlErr(const std::string &args)
{
    const std::string err = Temp("stderr.txt");
    // This is the same shell call as RunUlkctl, except that here standard error is kept and
    // standard output is thrown away.
    const int status = std::system((kUlkctl + " log " + args + " >/dev/null 2>" + err).c_str());
    std::string text = ReadAll(err);
    std::remove(err.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(CmdLog, FailedCsvWriteKeepsTheOldFile)
{
    LogFile f(true, 1, 64);
    // Sixty-four filled slots make the CSV larger than the 1024-byte limit below, so the write
    // fails with EFBIG.
    for (int i = 0; i < 64; ++i)
        f.Slot(i, f.Make(0, 2000 + i).U16(5, 150));
    const std::string file = f.Write(Temp("big.ulk"));
    const std::string csv = Temp("old.csv");
    ulktest::WriteFileBytes(csv, "the old export\r\n");
    std::pair<int, std::string> run;
    {
        ulktest::ScopedFileSizeLimit limit(1024); // inherited by ulkctl
        run = RunUlkctlErr(file + " --csv " + csv);
    }
    EXPECT_EQ(run.first, 1);
    // The exact message names the target file, and the old export must keep its bytes.
    EXPECT_EQ(run.second, "Cannot write file \"" + csv + "\": File too large\n");
    EXPECT_EQ(ReadAll(csv), "the old export\r\n");
    std::remove(csv.c_str());
    std::remove(file.c_str());
}

TEST(CmdLog, CsvOverItsOwnDatalogIsRefused)
{
    LogFile f(true);
    const std::string file = f.Write(Temp("self.ulk"));
    const std::string bytes = ReadAll(file);
    const std::string link = Temp("self-link.ulk");
    // create_hard_link fails if the name already exists, so a link left by an earlier run is
    // removed first.
    std::filesystem::remove(link);
    std::filesystem::create_hard_link(file, link);
    // The CSV target is refused both under the datalog's own name and through a hard link to it.
    // Either way the datalog's bytes stay as they were.
    for (const std::string &out : {file, link}) {
        const auto [code, err] = RunUlkctlErr(file + " --csv " + out);
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find("is the datalog it is made from"), std::string::npos) << err;
        EXPECT_EQ(ReadAll(file), bytes);
    }
    std::remove(link.c_str());
    std::remove(file.c_str());
}

} // namespace
