/*
 * Checks GasSettingsRequest, which builds the code-20 gas settings write from the window's
 * controls and the host's copy of the record. It scales alarms into stored integers and sets the
 * gas flag word. On extended detectors it adds H2S alarms, option bytes and record bytes copied
 * back unchanged. The request also updates the record it is given, so later writes see the
 * amplifier and gas bytes it chose. GasMessageParams switches single behaviours, and
 * AlarmOrderValid checks that no second alarm lies below the first.
 */
#include "GasSettingsMessage.h"
#include "Conversions.h"

#include <gtest/gtest.h>

using namespace ulk;
using Bytes = std::vector<uint8_t>;

namespace
{

// Each alarm gets a distinct stored value: CH4 1.00 and 2.00 %vol (100, 200), CO2 5 and 10, O2
// 19.5 and 18.0 (195, 180), and CO 20 and 50.
GasSettingsControls BasicExample()
{
    GasSettingsControls c;
    c.CH4Alarm1 = 1.0f;
    c.CH4Alarm2 = 2.0f;
    c.CO2Alarm1 = 5;
    c.CO2Alarm2 = 10;
    c.O2Alarm1 = 19.5f;
    c.O2Alarm2 = 18.0f;
    c.COAlarm1 = 20;
    c.COAlarm2 = 50;
    c.CH4Enabled = true;
    c.COEnabled = true;
    return c;
}

// The basic payload is 20 bytes with the flag word at 16. The extended one has an H2S alarm in
// each set, which moves the flag word to 20. Only its low byte is read.
uint32_t FlagsOf(const Request &r)
{
    return r.Payload[r.Payload.size() == 20 ? 16 : 20];
}

} // namespace

TEST(GasSettingsMessage, BasicPayload)
{
    TAllInfo ee{};
    const Request r = GasSettingsRequest(BasicExample(), ee, false);
    EXPECT_EQ(r.Code, 20);
    // Two-byte little-endian alarms come in the order CH4, CO2, O2, CO, first for alarm 1 and then
    // for alarm 2. The four-byte flag word follows: 0x09 for the enabled CH4 and CO.
    EXPECT_EQ(r.Payload, (Bytes{0x64, 0x00, 0x05, 0x00, 0xC3, 0x00, 0x14, 0x00, 0xC8, 0x00,
                                0x0A, 0x00, 0xB4, 0x00, 0x32, 0x00, 0x09, 0x00, 0x00, 0x00}));
}

TEST(GasSettingsMessage, RangeBitDependsOnGeneration)
{
    GasSettingsControls c = BasicExample();
    c.RangeCO = 1;
    TAllInfo ee{};
    // The range adds 0x10 on a basic detector (0x19) but 0x20 on an extended one (0x29), where
    // 0x10 means H2S.
    EXPECT_EQ(FlagsOf(GasSettingsRequest(c, ee, false)), 0x19u);
    const Request ext = GasSettingsRequest(c, ee, true);
    ASSERT_EQ(ext.Payload.size(), 120u);
    EXPECT_EQ(FlagsOf(ext), 0x29u);
    c.H2SEnabled = true;
    EXPECT_EQ(FlagsOf(GasSettingsRequest(c, ee, false)), 0x19u) << "no H2S bit on a basic detector";
    EXPECT_EQ(FlagsOf(GasSettingsRequest(c, ee, true)), 0x39u);
}

TEST(GasSettingsMessage, ExtendedOptionBytes)
{
    GasSettingsControls c = BasicExample();
    c.COH2SCombo = true;
    c.COUnit = kUnitMg;
    c.CH4Unit = kUnitLel;
    c.COTitle = 3; // SO2
    c.H2SBias = 13;
    c.H2SBiasNegative = true;
    c.Chem3Bias = 0;
    c.CH4Type = 2;
    c.AutoZero = true;
    c.CH4ZeroLevel = 0.35f;
    c.COZeroLevel = 2.5f;
    c.StartUpDelay = 30;
    c.MaxThreshold = 2545;
    c.H2SAlarm1 = 10.5f;
    c.H2SAlarm2 = 20.0f;

    TAllInfo ee{};
    ee.GasSettings.ChemType = 5;
    ee.GasSettings.Reserved[1] = 6;
    ee.GasSettings.OptionFlags[25] = 0x77;
    ee.GasSettings.ReserverdBytes[51] = 0x88;
    // The record supplies the bytes the controls do not. ChemType lands at payload 24 and
    // Reserved[1] at 26, the option bytes start at 28, and the trailing reserved bytes end at 119.
    const Request r = GasSettingsRequest(c, ee, true);
    ASSERT_EQ(r.Payload.size(), 120u);
    const uint8_t *o = &r.Payload[28];
    // Option byte 3 is the CH4 type. Bytes 5 and 6 hold bias 13, negative, as 0x6000, and bytes 7
    // and 8 hold position 0 as 0x0001. Byte 10 is the CO zero 2.5 in tenths and byte 12 the
    // start-up delay. Byte 17 is the CH4 zero 0.35 truncated to 34, and byte 18 the threshold 2545
    // in tens.
    EXPECT_EQ(o[2], 0xE2);
    EXPECT_EQ(o[3], 2);
    EXPECT_EQ(o[4], 0x01);
    EXPECT_EQ(o[5], 0x00);
    EXPECT_EQ(o[6], 0x60);
    EXPECT_EQ(o[7], 0x01);
    EXPECT_EQ(o[8], 0x00);
    EXPECT_EQ(o[10], 25);
    EXPECT_EQ(o[12], 30);
    EXPECT_EQ(o[17], 34);
    EXPECT_EQ(o[18], 254);
    EXPECT_EQ(o[25], 0x77) << "uninterpreted option bytes are written back";
    EXPECT_EQ(r.Payload[24], 5);
    EXPECT_EQ(r.Payload[26], 6);
    EXPECT_EQ(r.Payload[119], 0x88);
    EXPECT_EQ(r.Payload[8], 105) << "H2S alarm 1 in tenths of ppm";
    EXPECT_EQ(r.Payload[0], 4) << "CH4 1.00 %LEL is Round(4.4) hundredths of %vol";

    c.COTitle = kNoSelection;
    // With no CO title selected, all three title bits (0x38) are set in the display byte.
    EXPECT_EQ(GasSettingsRequest(c, ee, true).Payload[28 + 2] & 0x38, 0x38);
}

TEST(GasSettingsMessage, COSlotGasBits)
{
    GasSettingsControls c = BasicExample();
    TAllInfo ee{};
    // 0x40 in byte 9 is the bit COTitlePositionOf reads as title 4.
    ee.GasSettings.OptionFlags[9] = 0x40; // was H2S
    c.COTitle = 0;
    // Title 0 clears that bit and title 4 sets it again. Title 5 uses byte 4's 0x02 instead and
    // clears the display byte's title bits.
    EXPECT_EQ(GasSettingsRequest(c, ee, true).Payload[28 + 9], 0x00);
    c.COTitle = 4;
    EXPECT_EQ(GasSettingsRequest(c, ee, true).Payload[28 + 9], 0x40);
    c.COTitle = 5;
    const Request nh3 = GasSettingsRequest(c, ee, true);
    EXPECT_EQ(nh3.Payload[28 + 4], 0x02);
    EXPECT_EQ(nh3.Payload[28 + 2] & 0x38, 0);
}

TEST(GasSettingsMessage, CustomCellUpdatesTheRecord)
{
    GasSettingsControls c = BasicExample();
    c.CO2Enabled = true;
    c.CO2SensorType = 2; // NO2
    c.Chem3Unit = kUnitMg;
    c.Chem3Amp = 4; // "35k"
    c.CO2Alarm1 = 10;
    c.CO2Alarm2 = 20;
    c.H2SEnabled = true;
    c.H2SAmp = 6;
    TAllInfo ee{};
    // The request writes into the record's option bytes. The Chem3 amplifier at position 4 becomes
    // 16, the H2S amplifier at 6 becomes 64, and the gas byte becomes 0x05 for NO2 in mg/m3.
    const Request r = GasSettingsRequest(c, ee, true);
    // 0x5B is CH4 and CO (0x09) plus 0x02 for CO2, 0x10 for H2S and 0x40 for the custom cell.
    EXPECT_EQ(FlagsOf(r), 0x5Bu);
    EXPECT_EQ(ee.GasSettings.OptionFlags[0], 16);
    EXPECT_EQ(ee.GasSettings.OptionFlags[1], 64);
    EXPECT_EQ(ee.GasSettings.OptionFlags[9], 0x05);
    EXPECT_EQ(r.Payload[28 + 9], 0x05);
    EXPECT_EQ(r.Payload[2], 5) << "10 mg/m3 of NO2 is 5 ppm";
    // 20 mg/m3 is about 10.45 ppm, stored as 10 in alarm 2's CO2 field.
    EXPECT_EQ(r.Payload[12], 10);

    // Sensor type 0 clears the amplifier and gas bytes that the earlier request set.
    c.CO2SensorType = 0;
    GasSettingsRequest(c, ee, true);
    EXPECT_EQ(ee.GasSettings.OptionFlags[0], 0);
    EXPECT_EQ(ee.GasSettings.OptionFlags[9], 0);

    ee.GasSettings.OptionFlags[9] = 0x05;
    c.CO2Enabled = false;
    c.CO2SensorType = 3;
    GasSettingsRequest(c, ee, false);
    EXPECT_EQ(ee.GasSettings.OptionFlags[9], 0x05) << "an unticked custom cell leaves its bytes";
}

TEST(GasSettingsMessage, AlarmOrder)
{
    struct Case {
        const char *name;
        void (*change)(GasSettingsControls &);
        bool valid;
    };
    // Each case changes one control of the example, and equal alarms pass. For O2 the second alarm
    // may rise above the first only with language 2 selected; no selection counts as not 2.
    const Case cases[] = {
        {"example", [](GasSettingsControls &) {}, true},
        {"CH4 below", [](GasSettingsControls &c) { c.CH4Alarm2 = 0.5f; }, false},
        {"CH4 equal", [](GasSettingsControls &c) { c.CH4Alarm2 = 1.0f; }, true},
        {"CO below", [](GasSettingsControls &c) { c.COAlarm2 = 10; }, false},
        {"CO2 below", [](GasSettingsControls &c) { c.CO2Alarm2 = 4; }, false},
        {"H2S below", [](GasSettingsControls &c) { c.H2SAlarm1 = 3; }, false},
        {"O2 rising, English", [](GasSettingsControls &c) { c.O2Alarm2 = 23.0f; }, false},
        {"O2 rising, none selected",
         [](GasSettingsControls &c) {
             c.O2Alarm2 = 23.0f;
             c.Language = kNoSelection;
         },
         false},
        {"O2 rising, Russian",
         [](GasSettingsControls &c) {
             c.O2Alarm2 = 23.0f;
             c.Language = 2;
         },
         true},
    };
    for (const Case &k : cases) {
        GasSettingsControls c = BasicExample();
        k.change(c);
        EXPECT_EQ(AlarmOrderValid(c), k.valid) << k.name;
    }
}

// Each of the preset window's differences on its own, against the detector
// window's message for the same controls: the whole payload, byte for byte.
TEST(GasSettingsMessage, ParametersChangeOnlyTheirBytes)
{
    struct Case {
        const char *name;
        GasMessageParams params;
        void (*setup)(GasSettingsControls &);
        std::vector<std::pair<int, uint8_t>> changed; // payload offset, byte
    };
    // In these cases, 2.25 in hundredths is 225 and 5.00 is 500 (0x01F4). The NO-only case drops
    // the 0x40 bit (0x4B to 0x0B) and leaves option bytes 0 and 9 zero. The fixed factor turns 100
    // and 200 mg/m3 into 86 and 172 ppm. The tuning case keeps option bytes 10 to 18, which are
    // payload 38 to 46.
    const Case cases[] = {
        {"CO2 slot in hundredths",
         {.CO2SlotInHundredths = true},
         [](GasSettingsControls &c) {
             c.CO2Alarm1 = 2.25f;
             c.CO2Alarm2 = 5.0f;
         },
         {{2, 225}, {12, 0xF4}, {13, 0x01}}},
        {"custom cell only for NO",
         {.CustomCellOnlyForNO = true},
         [](GasSettingsControls &c) {
             c.CO2Enabled = true;
             c.CO2SensorType = 2; // NO2
             c.Chem3Amp = 4;
         },
         {{20, 0x0B}, {28 + 0, 0}, {28 + 9, 0}}},
        {"fixed CO factor",
         {.FixedCOFactor = 1.1644L},
         [](GasSettingsControls &c) {
             c.COTitle = 2; // NO2, 1.913
             c.COUnit = kUnitMg;
             c.COAlarm1 = 100;
             c.COAlarm2 = 200;
         },
         {{6, 86}, {16, 172}}},
        {"custom-cell gas byte kept",
         {.WriteCustomCellGas = false},
         [](GasSettingsControls &c) {
             c.CO2Enabled = true;
             c.CO2SensorType = 1;
             c.Chem3Unit = kUnitMg;
         },
         {{28 + 9, 0xA9}}},
        {"unselected lists keep their bytes",
         {.UnselectedKeepsByte = true},
         [](GasSettingsControls &c) {
             c.CO2Enabled = c.H2SEnabled = true;
             c.CO2SensorType = 1;
             c.Chem3Amp = c.H2SAmp = c.CH4Type = kNoSelection;
         },
         {{28 + 0, 0xA0}, {28 + 1, 0xA1}, {28 + 3, 0xA3}}},
        {"sensor tuning kept",
         {.WriteSensorTuning = false},
         [](GasSettingsControls &c) {
             c.COZeroLevel = c.Chem3ZeroLevel = c.H2SZeroLevel = 1.0f;
             c.CH4ZeroLevel = 0.5f;
             c.Chem3ZeroFilter = c.COZeroFilter = c.H2SZeroFilter = 3;
             c.MaxThreshold = 100;
         },
         {{38, 0xAA},
          {39, 0xAB},
          {40, 0xAC},
          {41, 0xAD},
          {42, 0xAE},
          {43, 0xAF},
          {44, 0xB0},
          {45, 0xB1},
          {46, 0xB2}}},
    };
    // Each option byte holds 0xA0 plus its index, so a byte kept from the record is told apart
    // from one the default path writes.
    TAllInfo read{};
    for (int i = 0; i < 40; ++i)
        read.GasSettings.OptionFlags[i] = uint8_t(0xA0 + i);
    read.GasSettings.OptionFlags[9] = 0xA9;
    for (const Case &k : cases) {
        GasSettingsControls c = BasicExample();
        k.setup(c);
        // Each request gets its own copy, because building a request changes the record it is
        // given.
        TAllInfo eeWindow = read, eeParams = read;
        Bytes expected = GasSettingsRequest(c, eeWindow, true).Payload;
        for (const auto &[offset, byte] : k.changed) {
            // A listed byte equal to the default would prove nothing, so it is rejected here.
            EXPECT_NE(expected[offset], byte) << k.name << " @" << offset << ": the case shows no difference";
            expected[offset] = byte;
        }
        EXPECT_EQ(GasSettingsRequest(c, eeParams, true, k.params).Payload, expected) << k.name;
    }
}
