// ulkctl sensors against ulk-sim: each mode's head and lines for both
// generations, the answer count, option errors and an unplug while polling.
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Exit stays -1 when popen fails or the child did not exit normally; Lines holds stdout only, each
// line without its newline.
struct CliRun {
    int Exit = -1;
    std::vector<std::string> Lines;
};

// Splits one CSV line on commas, with no quoting, so that tests can count columns and look at
// single cells.
std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ','))
        f.push_back(cell);
    // getline yields nothing after a trailing comma, so "1,2," would give two fields; the empty
    // last cell is added back so the column count and an empty last column stay visible.
    if (!line.empty() && line.back() == ',')
        f.emplace_back();
    return f;
}

// Runs ulkctl sensors; afterLines, when set, runs once that many lines came.
CliRun Sensors(const std::string &args, std::size_t afterLinesAt = 0,
               const std::function<void()> &afterLines = {})
{
    // Runs the built ulkctl from ULK_BINARY_DIR through the shell with args unquoted; stderr goes
    // to /dev/null, so only stdout reaches Lines.
    const std::string cmd = std::string(ULK_BINARY_DIR) + "/src/cli/ulkctl sensors " + args + " 2>/dev/null";
    CliRun r;
    FILE *p = ::popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[512];
    // fgets reads at most 511 characters per call, so a longer output line would become two
    // entries.
    while (std::fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        r.Lines.push_back(line);
        // The callback runs once, when the count first equals afterLinesAt, while ulkctl is still
        // writing; with afterLinesAt 0 it never runs, since the size is at least 1 after
        // push_back.
        if (afterLines && r.Lines.size() == afterLinesAt)
            afterLines();
    }
    const int status = ::pclose(p);
    // A child ended by a signal gives -1, so checks against 0, 2 or 7 fail on a crash.
    r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SensorsCli, EachModeOfBothGenerations)
{
    struct Case {
        const char *Generation;
        const char *Args;
        const char *Head;
        std::size_t Columns;
        bool LastFilled; // H2S / V.CHEM3 present
    };
    const Case cases[] = {
        {"extended", "", "n,time,CH4,CO2,O2,CO,H2S", 7, true},
        {"basic", "", "n,time,CH4,CO2,O2,CO,H2S", 7, false},
        {"extended", "--debug", "n,time,Press,Temp,CH4,CO2,O2,CO,H2S,V.Temp,V.O2,V.CO,mV.H2S,V.CHEM3", 14,
         true},
        {"basic", "--debug", "n,time,Press,Temp,CH4,CO2,O2,CO,H2S,V.Temp,V.O2,V.CO,mV.H2S,V.CHEM3", 14,
         false},
        {"basic", "--battery", "n,time,Status,Flags,State,Volt,Curr,AverCurr,Cap,RealCap,WorkTime", 11, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Generation) + " " + c.Args);
        ulktest::SimProcess sim;
        ASSERT_TRUE(sim.Start({"--count", "1", "--generation", c.Generation}));
        // Each case gets a fresh one-detector simulator; three answers plus the header make the
        // four lines checked below.
        const CliRun r = Sensors(std::string(c.Args) + " --interval 100 --count 3");
        EXPECT_EQ(r.Exit, 0);
        ASSERT_EQ(r.Lines.size(), 4u);
        EXPECT_EQ(r.Lines[0], c.Head);
        for (std::size_t i = 1; i < r.Lines.size(); ++i) {
            const auto f = Fields(r.Lines[i]);
            ASSERT_EQ(f.size(), c.Columns) << r.Lines[i];
            EXPECT_EQ(f[0], std::to_string(i - 1));
            // An absent last value shows as a trailing comma, which Fields turns into an empty
            // last field.
            EXPECT_EQ(f.back().empty(), !c.LastFilled) << r.Lines[i];
        }
    }
}

TEST(SensorsCli, BatteryLineDecodesTheGauge)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "1"}));
    // Two answers plus the header give three lines.
    const CliRun r = Sensors("--battery --interval 50 --count 2");
    ASSERT_EQ(r.Lines.size(), 3u);
    // The first answer after power-on: charging, learn and power-on reset flags.
    const auto f = Fields(r.Lines[1]);
    EXPECT_EQ(f[2], "0x12");
    EXPECT_EQ(f[3], "casLuP");
    EXPECT_EQ(f[4], "Charge");
    // For the second answer only the flags field is checked, which differs from the first answer's
    // in the case of its last letter.
    EXPECT_EQ(Fields(r.Lines[2])[3], "casLup");
}

TEST(SensorsCli, OptionErrorsAndUnplug)
{
    // No simulator runs for these, so each only has to be refused with exit code 2.
    for (const char *bad : {"--interval 0", "--count x", "--debug --battery", "--colour"})
        EXPECT_EQ(Sensors(bad).Exit, 2) << bad;

    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "1"}));
    // Without --count ulkctl keeps polling; once three lines have come the cradle is unplugged,
    // and the run must end with exit code 7, keeping what it printed.
    const CliRun r = Sensors("--interval 100", 3, [&] { sim.Control("unplug cradle1"); });
    EXPECT_EQ(r.Exit, 7);
    EXPECT_GE(r.Lines.size(), 3u);
}

} // namespace
