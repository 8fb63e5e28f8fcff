// The preset window's values: read-out, unit changes, alarm order and the
// default coefficient sets.
#include "PresetState.h"
#include "CoefRows.h"
#include "ProgramSequence.h"
#include "VirtualDetector.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ulk;

// CH4 uses 22.73 between %vol and %LEL, so 1 becomes 22.73 and 100 becomes 2273. CO uses 1.1644:
// 2000 becomes 2328.8, shown as 2329, and 20 becomes 23.288, shown as 23. Switching back gives
// 2000 and 20 again.
TEST(PresetState, UnitChangesConvertBothAlarmsWithFixedFactors)
{
    TPresetState s = TPresetState::Created({});
    s.Alarm1CH4.Set(1.0f);
    s.Alarm2CH4.Set(100.0f);
    s.CH4Dimension = kUnitLel;
    s.CH4DimensionChange();
    EXPECT_FLOAT_EQ(s.Alarm1CH4.Value, 22.73f);
    EXPECT_FLOAT_EQ(s.Alarm2CH4.Value, 2273.0f);
    s.CH4Dimension = kUnitVol;
    s.CH4DimensionChange();
    EXPECT_FLOAT_EQ(s.Alarm1CH4.Value, 1.0f);

    // The CO factor is 1.1644 whatever gas title is selected.
    s.COTitle = 3;
    s.Alarm1CO.Set(2000);
    s.Alarm2CO.Set(20);
    s.CODimension = kUnitMg;
    s.CODimensionChange();
    EXPECT_EQ(s.Alarm1CO.Value, 2329);
    EXPECT_EQ(s.Alarm2CO.Value, 23);
    s.CODimension = kUnitPpm;
    s.CODimensionChange();
    EXPECT_EQ(s.Alarm1CO.Value, 2000);
    EXPECT_EQ(s.Alarm2CO.Value, 20);

    s.Alarm1H2S.Set(10.5f);
    s.H2SDimension = kUnitMg;
    s.H2SDimensionChange();
    EXPECT_FLOAT_EQ(s.Alarm1H2S.Value, 14.9f); // one decimal
    EXPECT_EQ(s.H2SDimensionSelected, kUnitMg);

    // Nothing selected: the unit applied is selected again.
    s.H2SDimension = kNoSelection;
    s.H2SDimensionChange();
    EXPECT_EQ(s.H2SDimension, kUnitMg);
    EXPECT_FLOAT_EQ(s.Alarm1H2S.Value, 14.9f);
}

// Starting from pairs that are all equal, alarm 1 must not exceed alarm 2 for CH4, CO2, CO and
// H2S. For O2, alarm 2 must not exceed alarm 1, except when Language is 2 (Russian). The H2S pair
// is checked even when hidden.
TEST(PresetState, AlarmOrder)
{
    struct Case {
        const char *name;
        void (*change)(TPresetState &);
        bool valid;
    };
    const Case cases[] = {
        {"all equal", [](TPresetState &) {}, true},
        {"CH4 reversed", [](TPresetState &s) { s.Alarm1CH4.Set(6); }, false},
        {"CO reversed", [](TPresetState &s) { s.Alarm1CO.Set(50); }, false},
        {"custom alarm 1 above the alarm 2 maximum", [](TPresetState &s) { s.Alarm1CO2.Set(6); }, false},
        {"hidden H2S pair is tested", [](TPresetState &s) { s.Alarm1H2S.Set(30); }, false},
        {"O2 alarm 2 above alarm 1", [](TPresetState &s) { s.Alarm2O2.Set(21); }, false},
        {"O2 alarm 2 above alarm 1, Russian",
         [](TPresetState &s) {
             s.Language = 2;
             s.Alarm2O2.Set(21);
         },
         true},
    };
    for (const Case &c : cases) {
        TPresetState s = TPresetState::Created({});
        // The baseline puts both alarms of each pair at 5, so the pairs start out equal.
        for (TFloatSpin *f :
             {&s.Alarm1CH4, &s.Alarm2CH4, &s.Alarm1CO2, &s.Alarm2CO2, &s.Alarm1H2S, &s.Alarm2H2S})
            f->Set(5);
        s.Alarm1O2.Set(20);
        s.Alarm2O2.Set(20);
        s.Alarm1CO.Set(30);
        s.Alarm2CO.Set(30);
        c.change(s);
        EXPECT_EQ(s.AlarmOrderValid(), c.valid) << c.name;
    }
}

// A default set rewrites only its own table. O2_S4OX fills all 19 O2 rows and leaves CO's "x". H2S
// keeps its 14 "0" cells and CHEM3 its 14 empty cells, as they were at creation.
TEST(PresetState, DefaultSetChangesOnlyItsOwnTable)
{
    TPresetState s = TPresetState::Created({});
    s.CoefCO[0] = QStringLiteral("x");
    s.ApplyDefaultSet(TDefaultCoefSet::O2_S4OX);
    ASSERT_EQ(s.CoefO2.size(), 19u);
    EXPECT_EQ(s.CoefO2[0], QStringLiteral("0"));
    EXPECT_EQ(s.CoefO2[1], QStringLiteral("1"));
    EXPECT_EQ(s.CoefO2[3], QStringLiteral("1"));
    EXPECT_EQ(s.CoefO2[4], QStringLiteral("0.77703732252121"));
    EXPECT_EQ(s.CoefO2[14], QStringLiteral("20"));
    EXPECT_EQ(s.CoefCO[0], QStringLiteral("x"));
    EXPECT_EQ(s.CoefH2S, std::vector<QString>(14, QStringLiteral("0")));
    EXPECT_EQ(s.CoefCHEM3, std::vector<QString>(14));

    s.ApplyDefaultSet(TDefaultCoefSet::CO_COAF);
    ASSERT_EQ(s.CoefCO.size(), 14u);
    EXPECT_EQ(s.CoefCO[4], QStringLiteral("4.40000009536743"));
    EXPECT_EQ(s.CoefCO[13], QStringLiteral("-0.00174914998933673"));
    s.ApplyDefaultSet(TDefaultCoefSet::H2S_ZM4DT);
    EXPECT_EQ(s.CoefH2S[10], QStringLiteral("-0.000002197"));
    EXPECT_EQ(s.CoefO2[14], QStringLiteral("20"));
}

TEST(PresetState, ReadOutShowsTheDetectorInItsUnits)
{
    TAllInfo ee = sim::DefaultSettings(sim::DetectorConfig{true, 4242});
    TGasSettings &g = ee.GasSettings;
    // In CH4, CO2, O2, CO, H2S order. The expectations below read them as hundredths for CH4 and
    // CO2 and tenths for O2 and H2S; CO is whole ppm before its mg/m3 conversion.
    g.Alarm1 = {100, 250, 195, 20, 105};
    g.Alarm2 = {200, 1000, 180, 2000, 200};
    g.Flags = 0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x40;
    uint8_t *o = g.OptionFlags;
    o[2] = 0x40 | 0x02 | 0x10; // LEL, CO in mg/m3, gas NO2
    o[3] = 3;                  // CO2 as the CH4 gas: not in this list
    o[5] = 0x00;
    o[6] = 0x60; // "24", negative
    ee.LangMode = 1;
    ee.LogPeriod = 30;

    TPresetState s = TPresetState::Created({});
    s.ShowReadout(ee, true, ',');
    EXPECT_EQ(s.DeviceNum.Value, 4242);
    EXPECT_EQ(s.LogPeriod.Value, 30);
    EXPECT_EQ(s.CH4Dimension, kUnitLel);
    EXPECT_FLOAT_EQ(s.Alarm1CH4.Value, 22.73f);
    EXPECT_FLOAT_EQ(s.Alarm1CO2.Value, 2.5f);
    // The raw 1000 would be 10.0, but it clamps to the custom alarm 2 limit of 5.0.
    EXPECT_FLOAT_EQ(s.Alarm2CO2.Value, 5.0f); // the custom alarm 2 stops at 5.0
    EXPECT_FLOAT_EQ(s.Alarm1O2.Value, 19.5f);
    EXPECT_EQ(s.Alarm1CO.Value, 23);
    EXPECT_EQ(s.Alarm2CO.Value, 2329);
    EXPECT_FLOAT_EQ(s.Alarm1H2S.Value, 10.5f);
    EXPECT_EQ(s.COTitle, 2);
    EXPECT_EQ(s.CO2SensorType, 1);
    EXPECT_EQ(s.CH4Type, kNoSelection);
    EXPECT_EQ(s.H2SBias, 13);
    EXPECT_TRUE(s.H2SBiasNegative);
    EXPECT_TRUE(s.H2SEnabled && s.CH4Enabled && s.CO2Enabled && s.COEnabled);
    EXPECT_FALSE(s.O2Enabled);
    EXPECT_EQ(s.RangeCO, 1);
    EXPECT_EQ(s.Language, 1);
    // Coefficients as the tables show them, in the locale's separator.
    const auto o2 = CoefO2Texts(ee.CoefO2, ',');
    ASSERT_EQ(s.CoefO2.size(), o2.size());
    for (std::size_t i = 0; i < o2.size(); ++i)
        EXPECT_EQ(s.CoefO2[i].toStdString(), o2[i]);

    // Writing back what was read gives the same stored values, and a CH4
    // gas the list does not offer is kept.
    const Request r = PresetGasRequest(s, ee, true);
    TGasSettings back;
    std::memcpy(&back, r.Payload.data(), sizeof back);
    EXPECT_EQ(+back.Alarm1.CH4, 100);
    EXPECT_EQ(+back.Alarm1.CO, 20);
    EXPECT_EQ(+back.Alarm1.H2S, 105);
    EXPECT_EQ(+back.OptionFlags[3], 3);
    EXPECT_EQ(+back.OptionFlags[2], 0x40 | 0x02 | 0x10);

    // A unit picked before the read-out still gets the values converted.
    TPresetState early = TPresetState::Created({});
    early.CODimension = kUnitMg;
    early.CODimensionChange();
    g.OptionFlags[2] = 0x02;
    early.ShowReadout(ee, true, '.');
    EXPECT_EQ(early.Alarm1CO.Value, 23);
}

// The basic layout leaves the H2S alarm at 42 and reports H2S as disabled. Flags 0x10 selects CO
// range entry 1, and the unit handler selects ppm again.
TEST(PresetState, BasicReadOutLeavesTheH2SControls)
{
    TAllInfo ee = sim::DefaultSettings(sim::DetectorConfig{false, 9});
    ee.GasSettings.Flags = 0x10; // basic: CO range 0-2000
    TPresetState s = TPresetState::Created({});
    s.Alarm1H2S.Set(42);
    s.ShowReadout(ee, false, '.');
    EXPECT_FLOAT_EQ(s.Alarm1H2S.Value, 42.0f);
    EXPECT_EQ(s.RangeCO, 1);
    EXPECT_FALSE(s.H2SEnabled);
    EXPECT_EQ(s.CODimension, kUnitPpm); // selected again by the unit handler
}
