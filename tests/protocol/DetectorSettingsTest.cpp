/*
 * Checks Decode, which turns a stored TAllInfo record and a generation into DetectorSettings. It
 * covers gas flag bits whose meaning depends on the generation, the alarm fields, the system
 * flags, and the option bytes read by meaning through the opt offsets. The generation is passed in
 * rather than read from the record, so one record can be decoded both ways.
 */
#include "DetectorSettings.h"

#include <gtest/gtest.h>

using namespace ulk;

TEST(DetectorSettings, FlagsFollowTheGeneration)
{
    struct Case {
        const char *name;
        uint32_t flags;
        Generation gen;
        bool h2s, range2000, customCell;
    };
    // Bit 0x10 is the CO range on a basic detector and H2S on an extended one. Bit 0x20 is the
    // range only on an extended detector, and 0x40, the custom cell, means the same in both.
    const Case cases[] = {
        {"basic: 0x10 is the CO range", 0x10, Generation::Basic, false, true, false},
        {"extended: 0x10 is H2S", 0x10, Generation::Extended, true, false, false},
        {"extended range bit", 0x20, Generation::Extended, false, true, false},
        {"basic ignores the extended range bit", 0x20, Generation::Basic, false, false, false},
        {"custom cell in either generation", 0x40, Generation::Basic, false, false, true},
        {"everything", 0x7F, Generation::Extended, true, true, true},
    };
    for (const Case &c : cases) {
        TAllInfo r{};
        // CH4 and O2 are added in every case, so each case also checks that those two bits come
        // through.
        r.GasSettings.Flags = c.flags | flags::CH4 | flags::O2;
        // The alarm fields hold distinct values, so a field read from the wrong slot shows. CO is
        // the fourth value, CO2 the second and H2S the fifth.
        r.GasSettings.Alarm1 = {1, 2, 3, 4, 5};
        r.GasSettings.Alarm2 = {6, 7, 8, 9, 10};
        r.FlagsSys = sysflags::Debug;
        const DetectorSettings s = Decode(r, c.gen);
        EXPECT_EQ(s.Gen, c.gen) << c.name;
        EXPECT_EQ(s.H2SEnabled, c.h2s) << c.name;
        EXPECT_EQ(s.RangeCO2000, c.range2000) << c.name;
        EXPECT_EQ(s.CustomCell, c.customCell) << c.name;
        EXPECT_TRUE(s.CH4Enabled && s.O2Enabled) << c.name;
        EXPECT_EQ(s.CO2Enabled, (c.flags & flags::CO2) != 0) << c.name;
        EXPECT_EQ(s.COEnabled, (c.flags & flags::CO) != 0) << c.name;
        EXPECT_TRUE(s.Debug && !s.BeepOff) << c.name;
        EXPECT_EQ(int(s.Alarm1.CO), 4) << c.name;
        EXPECT_EQ(int(s.Alarm2.CO2), 7) << c.name;
        EXPECT_EQ(int(s.Alarm2.H2S), c.gen == Generation::Extended ? 10 : 0) << c.name << ": basic has no H2S";
    }
}

TEST(DetectorSettings, OptionBytesByMeaning)
{
    TAllInfo r{};
    uint8_t *o = r.GasSettings.OptionFlags;
    // Amplifier and bias bytes hold bit codes, not list positions: 16 is position 4.
    o[opt::Chem3Amp] = 16;
    o[opt::H2SAmp] = 3; // no list entry
    o[opt::Display] = opt::DisplayModel2 | opt::H2SInMg | opt::COGasNO2 | opt::CH4InLel;
    o[opt::CH4Gas] = 7;
    o[opt::Sensor] = opt::AutoZero | opt::COGasNH3;
    o[opt::H2SBias] = 0x00; // "24" negative
    o[opt::H2SBias + 1] = 0x60;
    o[opt::Chem3Bias] = 0x04; // "2"
    o[opt::Chem3Gas] = 0x05;  // NO2 in mg/m3
    // Each byte from COZero to MaxThreshold holds 100 plus its index. The expected 110 and 118
    // thus place COZero at byte 10 and MaxThreshold at byte 18.
    for (int i = opt::COZero; i <= opt::MaxThreshold; ++i)
        o[i] = uint8_t(100 + i);

    const OptionSettings s = Decode(r, Generation::Extended).Options;
    EXPECT_EQ(s.Chem3Amp, 16);
    EXPECT_EQ(s.H2SAmp, 3);
    EXPECT_TRUE(s.DisplayModel2 && s.H2SInMg && s.CH4InLel && s.AutoZero);
    EXPECT_FALSE(s.COInMg || s.COH2SCombo);
    EXPECT_EQ(s.CH4Gas, 7) << "a gas beyond the list is kept for the user to decide";
    EXPECT_EQ(s.COTitle, 2) << "the display byte's gas wins over NH3";
    EXPECT_EQ(s.CustomCellGas, 2);
    EXPECT_TRUE(s.Chem3InMg);
    // The two H2S bias bytes form 0x6000, low byte first: bit 13 plus the 0x4000 negative mark.
    EXPECT_EQ(s.H2SBias.Position, 13);
    EXPECT_TRUE(s.H2SBias.Negative);
    // Chem3 bias 0x04 is bit 2, so position 2, not negative.
    EXPECT_EQ(s.Chem3Bias.Position, 2);
    EXPECT_FALSE(s.Chem3Bias.Negative);
    EXPECT_EQ(s.COZero, 110);
    EXPECT_EQ(s.Chem3Zero, 111);
    EXPECT_EQ(s.StartUpDelay, 112);
    EXPECT_EQ(s.H2SZero, 113);
    EXPECT_EQ(s.Chem3ZeroFilter, 114);
    EXPECT_EQ(s.COZeroFilter, 115);
    EXPECT_EQ(s.H2SZeroFilter, 116);
    EXPECT_EQ(s.CH4Zero, 117);
    EXPECT_EQ(s.MaxThreshold, 118);

    o[opt::Chem3Gas] = 0;
    // A gas byte of 0 maps to no custom-cell gas.
    EXPECT_EQ(Decode(r, Generation::Extended).Options.CustomCellGas, kNoSelection);
    // A basic record's option bytes are what the host's copy holds, e.g. the
    // amplifier the last gas write kept there.
    EXPECT_EQ(Decode(r, Generation::Basic).Options.Chem3Amp, 16);
}
