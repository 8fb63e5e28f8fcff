/*
 * Checks the numeric conversions behind the settings window. These cover the rounding rules and
 * the scaled integers the detector stores for alarms, zero levels and the threshold. They also
 * cover the factors between ppm and mg/m3 or %vol and %LEL, the limits values are clamped into,
 * the unit-change helpers and the firmware support rule. Values run from stored to shown,
 * optionally through a unit change, and back to stored, so each pair of functions is checked as a
 * round trip.
 */
#include "Conversions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace ulk;

// Round sends exact halves to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and Trunc drops
// the fraction toward zero. RoundTo applies the same rule at a decimal place: 10.25 at one place
// is 102.5 tenths and becomes 10.2, while 10.35 becomes 10.4.
TEST(Rounding, HalvesGoToEven)
{
    EXPECT_EQ(Round(2.5L), 2);
    EXPECT_EQ(Round(3.5L), 4);
    EXPECT_EQ(Round(-2.5L), -2);
    EXPECT_EQ(Round(2.6L), 3);
    EXPECT_EQ(Trunc(2.99L), 2);
    EXPECT_EQ(Trunc(-2.99L), -2);
    EXPECT_DOUBLE_EQ(double(RoundTo(10.25L, 1)), 10.2);
    EXPECT_DOUBLE_EQ(double(RoundTo(10.35L, 1)), 10.4);
    EXPECT_DOUBLE_EQ(double(RoundTo(0.34L, 2)), 0.34);
}

// Stored -> shown -> (unit change) -> stored, as the settings window runs them.
TEST(Conversions, SettingCases)
{
    // CH4 500 shows 5.00 %vol and 113.65 %LEL, and comes back as 500.
    EXPECT_DOUBLE_EQ(double(CH4AlarmShown(500)), 5.0);
    // The %LEL factor is 22.73: 5.00 %vol gives 113.65 %LEL. The %vol limits of 0.05 to 100 become
    // 1.1365 to 2273.
    const FloatAlarms lel = CH4UnitChange(5.0f, 5.0f, kUnitLel);
    EXPECT_NEAR(lel.Alarm1, 113.65, 1e-4);
    EXPECT_EQ(lel.Limits.Min, 1.1365f);
    EXPECT_EQ(lel.Limits.Max, 2273.0f);
    // Storing divides back and rounds to hundredths of %vol. For example, 11.37 %LEL is 0.5002
    // %vol, stored as 50.
    EXPECT_EQ(CH4AlarmStored(113.65f, kUnitLel), 500);
    EXPECT_EQ(CH4AlarmStored(11.37f, kUnitLel), 50);
    EXPECT_EQ(CH4AlarmStored(1.0f, kUnitVol), 100);
    const FloatAlarms vol = CH4UnitChange(113.65f, 2273.0f, kUnitVol);
    EXPECT_NEAR(vol.Alarm1, 5.0, 1e-5);
    EXPECT_NEAR(vol.Alarm2, 100.0, 1e-4);

    // CO: stored 0 is clamped to 1 ppm; 2000 ppm of CO is 2329 mg/m3, the upper limit.
    const long double co = COTitleFactor(0);
    // A stored 0 falls below the 1 ppm minimum and is clamped up to it.
    EXPECT_EQ(Clamp(COAlarmShown(0), COAlarmLimits(kUnitPpm, co)), 1);
    // With title 0's factor of about 1.1645, 2000 ppm rounds to 2329 mg/m3 and 20 ppm (23.29) to
    // 23. Going back, 23 mg/m3 is about 19.75 ppm and rounds to 20.
    const IntAlarms mg = COUnitChange(2000, 20, kUnitMg, co);
    EXPECT_EQ(mg.Alarm1, 2329);
    EXPECT_EQ(mg.Limits.Max, 2329);
    EXPECT_EQ(mg.Limits.Min, 1);
    EXPECT_EQ(mg.Alarm2, 23);
    EXPECT_EQ(COUnitChange(23, 23, kUnitPpm, co).Alarm1, 20);
    EXPECT_EQ(COAlarmStored(23, kUnitMg, co), 20);
    EXPECT_EQ(COAlarmStored(23, kUnitPpm, co), 23);
    // Title 3's factor moves the mg/m3 top to 5326.
    EXPECT_EQ(COAlarmLimits(kUnitMg, COTitleFactor(3)).Max, 5326) << "SO2";

    // H2S 105 shows 10.5 ppm, 14.9 mg/m3 at one decimal.
    EXPECT_DOUBLE_EQ(double(H2SAlarmShown(105)), 10.5);
    // The mg/m3 factor is about 1.4167, so 10.5 ppm is 14.875 mg/m3. Alarm 2 at 500 ppm would pass
    // the mg/m3 top of 283.34, which is 200 ppm at that factor.
    const FloatAlarms h2s = H2SUnitChange(10.5f, 500.0f, kUnitMg);
    EXPECT_NEAR(h2s.Alarm1, 14.875, 1e-3);
    EXPECT_EQ(h2s.Alarm2, 283.34f) << "clamped into the new limits";
    EXPECT_EQ(H2SAlarmStored(10.5f, kUnitPpm), 105);
    // 14.9 mg/m3 is about 10.52 ppm, stored in tenths as 105.
    EXPECT_EQ(H2SAlarmStored(14.9f, kUnitMg), 105);

    // O2 in tenths.
    EXPECT_DOUBLE_EQ(double(O2AlarmShown(195)), 19.5);
    EXPECT_EQ(O2AlarmStored(19.5f), 195);

    // Zero levels truncate the single-precision value.
    EXPECT_EQ(CH4ZeroLevelStored(0.35f), 34);
    // 0.35f is slightly below 0.35, so 100 times it truncates to 34. 0.30f is slightly above 0.3
    // and gives 30.
    EXPECT_EQ(CH4ZeroLevelStored(0.30f), 30);
    EXPECT_DOUBLE_EQ(double(CH4ZeroLevelShown(34)), 0.34);
    // The other zero levels are kept in truncated tenths: 2.5 becomes 25 and 25.5 becomes 255.
    EXPECT_EQ(ZeroLevelStored(2.5f), 25);
    EXPECT_EQ(ZeroLevelStored(25.5f), 255);
    EXPECT_DOUBLE_EQ(double(ZeroLevelShown(25)), 2.5);

    // Maximum threshold in tens of ppm.
    EXPECT_EQ(MaxThresholdStored(2550), 255);
    // 2545 is 254.5 tens and truncates to 254.
    EXPECT_EQ(MaxThresholdStored(2545), 254);
    EXPECT_EQ(MaxThresholdShown(255), 2550);
}

TEST(Conversions, CustomCell)
{
    // Gas 2's factor is about 1.913. Custom-cell mg/m3 values are whole numbers, so the mg/m3
    // lower limit of 1.913 rounds to 2.
    const long double no2 = CustomCellFactor(2);
    EXPECT_EQ(CustomCellAlarmLimits(kUnitMg, no2).Min, 2.0f);
    EXPECT_EQ(CustomCellAlarmLimits(kUnitMg, no2).Max, float(Round(500 * no2)));
    const FloatAlarms mg = CustomCellUnitChange(5.0f, 10.0f, kUnitMg, no2);
    EXPECT_EQ(mg.Alarm1, 10.0f); // Round(9.565)
    EXPECT_EQ(mg.Alarm2, 19.0f); // Round(19.13)
    // Going back to ppm, 10 mg/m3 is 5.23 and 19 is 9.93, which round to 5 and 10. The ppm limits
    // top out at 500.
    const FloatAlarms ppm = CustomCellUnitChange(10.0f, 19.0f, kUnitPpm, no2);
    EXPECT_EQ(ppm.Limits.Max, 500.0f);
    EXPECT_EQ(ppm.Alarm1, 5.0f);
    EXPECT_EQ(ppm.Alarm2, 10.0f);
    // The CO2 slot stores ppm, so mg/m3 is divided by the cell's factor unless the type is 0.
    EXPECT_EQ(CO2SlotAlarmStored(10.0f, 2, kUnitMg), 5);
    EXPECT_EQ(CO2SlotAlarmStored(10.0f, 0, kUnitMg), 10) << "infrared CO2 is never divided";
    EXPECT_EQ(CustomCellFactor(4), COTitleFactor(0)) << "custom CO uses the CO factor";
    // Gas 0 and an unselected title both use a factor of 1, which leaves values unchanged.
    EXPECT_EQ(CustomCellFactor(0), 1.0L);
    EXPECT_EQ(COTitleFactor(kNoSelection), 1.0L);
}

TEST(Conversions, UnitChangeSteps)
{
    // With nothing selected, the list is asked to show the current unit again. The same unit needs
    // nothing, and a different one converts.
    EXPECT_EQ(UnitChangeAction(kNoSelection, 1), UnitChangeStep::Reselect);
    EXPECT_EQ(UnitChangeAction(1, 1), UnitChangeStep::Unchanged);
    EXPECT_EQ(UnitChangeAction(0, 1), UnitChangeStep::Convert);
}

TEST(Conversions, ChangeUnitConvertsOnlyIntoANewUnit)
{
    // unit holds the current unit, and convert records each target unit it is asked for.
    int unit = 1;
    std::vector<int> converted;
    const auto convert = [&](int to) { converted.push_back(to); };
    EXPECT_EQ(ChangeUnit(kNoSelection, unit, convert), 1) << "nothing selected: the list gets the unit back";
    EXPECT_EQ(ChangeUnit(1, unit, convert), 1);
    EXPECT_TRUE(converted.empty());
    // Only a real change calls convert, and only then is unit updated.
    EXPECT_EQ(ChangeUnit(0, unit, convert), 0);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(converted, std::vector<int>{0});

    // A threshold that is not a number: the values stay in their unit.
    EXPECT_THROW(ChangeUnit(1, unit, [](int) { throw std::runtime_error("x"); }), std::runtime_error);
    // The exception leaves ChangeUnit before unit is assigned, so unit stays 0.
    EXPECT_EQ(unit, 0);
}

TEST(Conversions, Limits)
{
    // CH4 in %vol starts at 0.05, and H2S in mg/m3 at 1.4167, which is one ppm at its factor. The
    // CO2 slot's alarm 2 tops out at 2000.
    EXPECT_EQ(CH4AlarmLimits(kUnitVol).Min, 0.05f);
    EXPECT_EQ(H2SAlarmLimits(kUnitMg).Min, 1.4167f);
    EXPECT_EQ(CO2SlotAlarm2Limits().Max, 2000.0f);
    EXPECT_EQ(Clamp(150.0f, CH4AlarmLimits(kUnitVol)), 100.0f);
    EXPECT_EQ(Clamp(0.01f, CH4AlarmLimits(kUnitVol)), 0.05f);
    // Limits of {0, 0} bound nothing, so a negative value passes through.
    EXPECT_EQ(Clamp(-5.0f, FloatLimits{0, 0}), -5.0f) << "equal limits do not bound";
    // The start-up delay minimum is 10, so 5 is raised to it.
    EXPECT_EQ(Clamp(5, StartUpDelayLimits()), 10);
}

TEST(Firmware, SupportRule)
{
    struct Case {
        uint8_t swH, swL, hwH, hwL;
        bool supported;
    };
    // Going by the cases, the SW major must be 2 with a minor of at least 26, so 3.0 fails. The HW
    // minor must be at least 4, whatever the HW major.
    const Case cases[] = {{2, 26, 1, 4, true},  {2, 25, 1, 4, false}, {3, 0, 1, 4, false},
                          {2, 30, 1, 3, false}, {2, 26, 9, 4, true},  {2, 99, 0, 5, true}};
    for (const Case &c : cases) {
        TAllInfo info{};
        info.SWversionH = c.swH;
        info.SWversionL = c.swL;
        info.HWversionH = c.hwH;
        info.HWversionL = c.hwL;
        EXPECT_EQ(IsSupportedFirmware(info), c.supported) << VersionText(info);
    }
    EXPECT_STREQ(kUnsupportedFirmwareMessage,
                 "Current verison of UlkTool support only devices with firware version from 2.26!");
    TAllInfo info{};
    info.SWversionH = 2;
    info.SWversionL = 6;
    info.HWversionH = 1;
    info.HWversionL = 4;
    // VersionText pads the SW minor to two digits (6 becomes 06) but not the HW minor, and puts
    // three spaces between the two parts.
    EXPECT_EQ(VersionText(info), "SW 2.06   HW 1.4");
}
