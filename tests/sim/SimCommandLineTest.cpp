/*
 * Checks that the simulator's ParseCommandLine fills SimOptions and its ServerConfig from an
 * argument list, and that bad input is refused. One call passes every option and checks each field
 * it sets. A table of bad lists must each return false together with an error message. "--help"
 * and "--version" are accepted on their own, without "--dir".
 */
#include "SimCommandLine.h"

#include <gtest/gtest.h>

using namespace ulk::sim;

TEST(SimCommandLine, ReadsEveryOption)
{
    SimOptions o;
    std::string error;
    // "2.25" is split into 2 and 25. "basic" turns Extended off. "--fault" may be repeated and
    // keeps its order. "--refuse 20" adds 20 to the refused set, and "--charge fail" is expected
    // to give flags 0x07.
    ASSERT_TRUE(ParseCommandLine({"--dir",        "d",     "--count",    "3",      "--generation", "basic",
                                  "--device-num", "65000", "--firmware", "2.25",   "--hardware",   "1.3",
                                  "--delay-ms",   "40",    "--fault",    "drop:2", "--fault",      "crc:5",
                                  "--refuse",     "20",    "--charge",   "fail",   "--control",    "ctl"},
                                 o, error))
        << error;
    const ServerConfig &s = o.Server;
    EXPECT_EQ(s.Dir, "d");
    EXPECT_EQ(s.Count, 3);
    EXPECT_FALSE(s.Detector.Extended);
    EXPECT_EQ(s.Detector.DeviceNum, 65000);
    EXPECT_EQ(s.Detector.SWversionH, 2);
    EXPECT_EQ(s.Detector.SWversionL, 25);
    EXPECT_EQ(s.Detector.HWversionL, 3);
    EXPECT_EQ(s.DelayMs, 40);
    EXPECT_EQ(s.Faults, (std::vector<std::string>{"drop:2", "crc:5"}));
    EXPECT_EQ(s.Refused.count(20), 1u);
    EXPECT_EQ(s.ChargeFlags, 0x07);
    EXPECT_EQ(o.ControlFifo, "ctl");
}

TEST(SimCommandLine, RejectsBadInput)
{
    // Rejected in order: no --dir, --dir without a value, count 0, an unknown generation, device
    // number 70000, a firmware value with no dot, drop:0, an unknown fault kind, refuse 256, an
    // unknown charge word and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--dir"},
        {"--dir", "d", "--count", "0"},
        {"--dir", "d", "--generation", "new"},
        {"--dir", "d", "--device-num", "70000"},
        {"--dir", "d", "--firmware", "226"},
        {"--dir", "d", "--fault", "drop:0"},
        {"--dir", "d", "--fault", "lose:1"},
        {"--dir", "d", "--refuse", "256"},
        {"--dir", "d", "--charge", "half"},
        {"--dir", "d", "--verbose", "1"},
    };
    for (const auto &args : bad) {
        SimOptions o;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, o, error)) << testing::PrintToString(args);
        // Every refusal must also explain itself through error.
        EXPECT_FALSE(error.empty());
    }
    SimOptions o;
    std::string error;
    // --help is accepted without --dir and only sets Help.
    EXPECT_TRUE(ParseCommandLine({"--help"}, o, error));
    EXPECT_TRUE(o.Help);
    // --version needs no --dir either.
    SimOptions v;
    EXPECT_TRUE(ParseCommandLine({"--version"}, v, error));
    EXPECT_TRUE(v.Version);
}
