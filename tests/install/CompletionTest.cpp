// bash completion of ulkctl, run the way bash runs it: the completion
// function is called with the words typed so far and what it offers is
// compared, against the real ulkctl and virtual cradles.
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const std::string kUlkctl = std::string(ULK_BINARY_DIR) + "/src/cli/ulkctl";
const char *const kBashCompletion = "/usr/share/bash-completion/bash_completion";

class UlkctlCompletion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(kBashCompletion))
            GTEST_SKIP() << "bash-completion not installed";
        char tmpl[] = "/tmp/ulk-completion-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        for (const char *file : {"a.ulk", "b.csv", "c.prs", "d.txt"})
            std::ofstream(dir_ / file) << "x";
        fs::create_directory(dir_ / "sub");
        // compopt only works while bash itself completes: a no-op here.
        std::ofstream(dir_ / "complete.sh")
            << "source " << kBashCompletion << "\n"
            << "source " << ULK_SOURCE_DIR << "/packaging/completion/ulkctl.bash\n"
            << "compopt() { :; }\n"
               "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
               "_ulkctl\n"
               "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }

    // What completing the last word offers, sorted.
    std::vector<std::string> Complete(const std::vector<std::string> &words)
    {
        std::string cmd = "cd '" + dir_.string() + "' && bash complete.sh '" + kUlkctl + "'";
        for (const std::string &w : words)
            cmd += " '" + w + "'";
        std::vector<std::string> offered;
        FILE *p = ::popen(cmd.c_str(), "r");
        if (!p)
            return offered;
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            if (!s.empty() && s.back() == '\n')
                s.pop_back();
            if (!s.empty())
                offered.push_back(s);
        }
        EXPECT_EQ(::pclose(p), 0) << cmd;
        return offered;
    }

    fs::path dir_;
};

using Words = std::vector<std::string>;

TEST_F(UlkctlCompletion, OffersCommandsOptionsAndValues)
{
    const struct {
        Words typed;
        Words offered;
    } cases[] = {
        {{""}, {"devices", "download", "erase", "log", "program", "sensors", "settings"}},
        {{"d"}, {"devices", "download"}},
        {{"--"}, {"--help", "--version"}},
        {{"download", "--"}, {"--device", "--help", "--output", "--path", "--quiet", "--stall-timeout"}},
        {{"program", "x.prs", "--a"}, {"--all", "--autoinc"}},
        {{"erase", "-"}, {"--device", "--help", "--path", "--yes", "-y"}},
        // An option that takes a number: nothing to offer.
        {{"download", "--stall-timeout", ""}, {}},
        {{"sensors", "--interval", ""}, {}},
        // Files by extension, and folders to go into.
        {{"log", ""}, {"a.ulk", "sub"}},
        {{"program", ""}, {"c.prs", "sub"}},
        {{"log", "a.ulk", "--csv", ""}, {"b.csv", "sub"}},
        {{"download", "-o", ""}, {"a.ulk", "sub"}},
        // Lists: the last item after the comma.
        {{"log", "a.ulk", "--hide", "CH4,C"}, {"CH4,CO", "CH4,CO2"}},
        {{"log", "a.ulk", "--filter", "Cha"},
         {"ChangePC", "ChangingAlarms", "ChangingPassword", "ChangingRange", "Charge"}},
        {{"log", "a.ulk", "--mode", "/m"}, {"/manufacturing"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Complete(c.typed), c.offered) << testing::PrintToString(c.typed);
    }
}

TEST_F(UlkctlCompletion, OffersTheAttachedCradles)
{
    ulktest::SimProcess sim; // its folder becomes ULK_VIRTUAL_HID_DIR, inherited by bash
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "12345"}));
    EXPECT_EQ(Complete({"settings", "--device", ""}), (Words{"012.345", "012.346"}));
    EXPECT_EQ(Complete({"download", "--device", "012.345"}), (Words{"012.345"}));
    EXPECT_EQ(Complete({"erase", "--path", ""}), (Words{sim.Path("cradle1"), sim.Path("cradle2")}));
}

TEST_F(UlkctlCompletion, OffersNoCradleWhenNoneIsAttached)
{
    ulktest::SimProcess sim; // an empty folder of virtual cradles
    EXPECT_EQ(Complete({"settings", "--device", ""}), Words{});
}

} // namespace
