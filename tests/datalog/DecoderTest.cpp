/*
 * Tests TLogRowDecoder on single records: measurement cells in the 32-byte layout and in two
 * 29-byte layouts chosen by version, event rows with their parameter texts, values past their
 * limits shown as "---", and the integer number, date and work-time formatting, which must give
 * the same text as the shared helpers. DecodeOne seals one record into a fresh store, decodes it
 * as row number 7 and returns the store with the row.
 */
#include "LogDecoder.h"
#include "LogFixture.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

constexpr std::uint32_t kT = 1700000000; // 14.11.23 22:13:20

struct Decoded {
    TLogUserAll store;
    TLogRow row;
};

// records32 sets H2SFlag to pick 32-byte or 29-byte records; among 29-byte records version 0 gives
// layout A and version 3 layout B; sep is the decimal separator handed to the decoder. Record 0 is
// decoded as row 7, which is why Cells[0] is "7".
Decoded DecodeOne(bool records32, int version, const Rec &r, char sep = '.')
{
    Decoded d;
    d.store.H2SFlag = records32 ? 1 : 0;
    const Bytes b = r.Sealed();
    d.store.Append(b.data());
    TLogRowDecoder dec(d.store, version, TLogTexts::Current(), sep);
    dec.Decode(0, 7, d.row);
    return d;
}

} // namespace

// Each layout is fed values at or near its edges; for example temperature 0xFFF1 is read as signed
// -15 and shown as "-1.5", and the work time of 61 minutes is shown as "1:01".
TEST(LogDecoder, MeasurementCellsInEveryLayout)
{
    using Cells = std::array<std::string, kColumnCount>;
    // 32-byte record.
    Rec m32(32, 0, kT);
    m32.U16(5, 10000)
        .U16(7, 250)
        .U16(9, 2000)
        .U16(11, 300)
        .U16(13, 2000)
        .U16(15, 61)
        .U16(17, 0xFFF1)
        .U16(19, 0xFFFE)
        .U8(21, 175)
        .U32(22, 12345)
        .U8(26, 0x81)
        .U8(27, 0);
    // Pressure 12345 is rounded to "12.35", the state byte 0x81 sets the first and last flag
    // texts, and capacity 0xFFFE reads as signed "-2".
    EXPECT_EQ(DecodeOne(true, 0, m32).row.Cells,
              (Cells{"7", "14.11.23", "22:13:20", "Measurement", "100.00", "2.50", "2000", "30.0", "200.0",
                     "12.35", "-1.5", "Self-test Failure ", "", "1:01", "3.8", "-2"}));
    // Layout B: CO u16 at 9, O2 u8 at 11, no H2S.
    Rec b(29, 0, kT);
    b.U16(5, 1)
        .U16(7, 0)
        .U16(9, 300)
        .U8(11, 209)
        .U16(12, 6000)
        .U16(14, 215)
        .U16(16, 80)
        .U8(18, 0)
        .U32(19, 101325)
        .U8(23, 0x06)
        .U8(24, 0x10);
    // Layout B has no H2S, so column 8 stays empty; 6000 minutes show as "100:00".
    EXPECT_EQ(DecodeOne(false, 3, b).row.Cells,
              (Cells{"7", "14.11.23", "22:13:20", "Measurement", "0.01", "0.00", "300", "20.9", "", "101.33",
                     "21.5", "Sharp change Levels below ", "Dynamic mode ", "100:00", "2.0", "80"}));
    // Layout A: CO u8 at 9, O2 u8 at 10, pressure / 100.
    Rec a(29, 0, kT);
    a.U16(5, 10001)
        .U16(7, 10001)
        .U8(9, 255)
        .U8(10, 250)
        .U16(11, 65535)
        .U16(13, 0)
        .U16(15, 0)
        .U8(17, 255)
        .U32(18, 10132)
        .U8(22, 0xFF)
        .U8(23, 0x08);
    // In layout A, 10001 in the CH4 and CO2 fields is past the limit and shows "---", pressure
    // 10132 is divided by 100 to "101.32", and the state byte 0xFF lists every flag text in order.
    EXPECT_EQ(
        DecodeOne(false, 0, a).row.Cells,
        (Cells{
            "7", "14.11.23", "22:13:20", "Measurement", "---", "---", "255", "25.0", "", "101.32", "0.0",
            "Self-test Sharp change Levels below Non-static mode Dynamic mode The sharp drop Exceeding the "
            "boundaries Failure ",
            "Non-static mode ", "1092:15", "4.6", "0"}));
    // Measurement rows are never merged.
    EXPECT_FALSE(DecodeOne(false, 0, a).row.Merged);
}

TEST(LogDecoder, ValuesJustOverTheirLimits)
{
    Rec m(32, 0, kT);
    // Each value is one above what the first test still showed as a number: CO 2001 over 2000, O2
    // 301 over 300, H2S 2001 over 2000.
    m.U16(9, 2001).U16(11, 301).U16(13, 2001);
    const TLogRow row = DecodeOne(true, 0, m).row;
    EXPECT_EQ(row.Cells[6], "---");
    EXPECT_EQ(row.Cells[7], "---");
    EXPECT_EQ(row.Cells[8], "---");
}

// Each case gives the layout, record type, the fields to set, the event and parameter text and
// whether the row is merged. Known events are merged and leave every cell after the parameter
// empty; unknown types (39, 255) and types the 29-byte layout lacks here (34, 38) show "---" with
// no text and are not merged.
TEST(LogDecoder, EventTextsAndParameters)
{
    struct Case {
        bool records32;
        std::uint8_t type;
        std::function<void(Rec &)> body;
        const char *event;
        const char *parameter;
        bool merged;
    } cases[] = {
        {true, 1, {}, "Battery empty", "", true},
        {false, 2, {}, "Change settings", "Change gas settings from PC", true},
        {true, 5, [](Rec &r) { r.U32(5, 1577836800); }, "Setting the time", "01.01.20 00:00:00", true},
        {true, 6, [](Rec &r) { r.U16(9, 0xFFFF).U8(11, 5).U16(12, 65535); }, "Charge start",
         " Cap: -1   Volt: 2.05   Time: 65535", true},
        {false, 10, [](Rec &r) { r.U16(9, 1500).U8(11, 220); }, "Switching off",
         " Cap: 1500   Volt: 4.20   Time: 0", true},
        {true, 12, [](Rec &r) { r.U16(5, 4321); }, "Invalid password", "Entered: 4321", true},
        {true, 13, [](Rec &r) { r.U16(5, 0); }, "Changing the password", "DISABLED", true},
        {true, 13, [](Rec &r) { r.U16(5, 77); }, "Changing the password", "New: 77", true},
        {true, 16, [](Rec &r) { r.F32(5, 2.345f).F32(9, 2.5f).U8(13, 0); }, "Calibration CH4",
         "Meas: 2.35  Point: 2.50  OK", true},
        {true, 21, [](Rec &r) { r.F32(5, 49.5f).F32(9, 50).U8(13, 1); }, "Calibration CO",
         "Meas: 50  Point: 50  Error!", true},
        {false, 23, [](Rec &r) { r.F32(5, 20.9f).F32(9, 20.9f).U8(13, 0); }, "Calibration O2",
         "Meas: 20.9  Point: 20.9  OK", true},
        {true, 25, {}, "Change range", "Set range to HIGH", true},
        {true, 26, [](Rec &r) { r.F32(5, 50).F32(9, 125); }, "Change alarm CH4",
         "Warning alarm Old: 0.50    New: 1.25", true},
        {true, 29, [](Rec &r) { r.F32(5, 195).F32(9, 180); }, "Change alarm O2",
         "Warning alarm Old: 19.5    New: 18.0", true},
        {false, 32, [](Rec &r) { r.F32(5, 100).F32(9, 200); }, "Change alarm CO",
         "Danger alarm Old: 100    New: 200", true},
        {true, 34, [](Rec &r) { r.F32(5, 10).F32(9, 15.5f); }, "Change alarm H2S",
         "Danger alarm Old: 10.0    New: 15.5", true},
        {true, 35, [](Rec &r) { r.F32(5, 5); }, "Change alarm H2S", "Warning alarm Old: 5.0    New: 0.0",
         true},
        {false, 34, [](Rec &r) { r.F32(5, 10); }, "---", "", false},
        {true, 38, [](Rec &r) { r.U16(9, 3).U16(11, 105).U16(13, 65535); }, "Sensors Zero Changed",
         "O2Diff=-0.5; COdiff=3; H2Sdiff=65535;", true},
        {true, 38, [](Rec &r) { r.U16(11, 15); }, "Sensors Zero Changed", "O2Diff=1.5; COdiff=0; H2Sdiff=0;",
         true},
        {true, 38, [](Rec &r) { r.U16(11, 100); }, "Sensors Zero Changed", "O2Diff=10; COdiff=0; H2Sdiff=0;",
         true},
        {false, 38, {}, "---", "", false},
        {true, 39, {}, "---", "", false},
        {true, 255, {}, "---", "", false},
    };
    // The record size follows the layout; a case without a body leaves every field zero.
    for (const auto &c : cases) {
        Rec r(c.records32 ? 32 : 29, c.type, kT);
        if (c.body)
            c.body(r);
        const TLogRow row = DecodeOne(c.records32, 1, r).row;
        const std::string what = std::to_string(c.type) + (c.records32 ? "/32" : "/29");
        EXPECT_EQ(row.Cells[3], c.event) << what;
        EXPECT_EQ(row.Cells[4], c.parameter) << what;
        EXPECT_EQ(row.Merged, c.merged) << what;
        // The date is filled for event rows as well as for measurements.
        EXPECT_EQ(row.Cells[1], "14.11.23") << what;
        for (int col = 5; col < kColumnCount; ++col)
            EXPECT_EQ(row.Cells[col], "") << what << " column " << col;
    }
}

TEST(LogDecoder, ZeroChangeUsesTheLocaleSeparator)
{
    Rec r(32, 38, kT);
    r.U16(11, 115);
    // The separator reaches the O2Diff value: 115 gives "-1,5" where a dot separator would give
    // "-1.5".
    EXPECT_EQ(DecodeOne(true, 1, r, ',').row.Cells[4], "O2Diff=-1,5; COdiff=0; H2Sdiff=0;");
}

TEST(LogDecoder, IntegerFixedTextMatchesFloatToStrDot)
{
    // The decoder formats scaled integers without floating point; it must give
    // the same text as the shared helper for every scale it uses.
    struct Scale {
        int scale, decimals;
    } scales[] = {{2, 2}, {2, 1}, {1, 1}, {0, 0}, {3, 2}};
    // div is 10^scale; AppendFixed must equal FloatToStrDot of raw / div for halves such as 5, 15,
    // 25, 45 and 995, for negatives and for the 32-bit maximum. The {3, 2} scale drops one digit,
    // so rounding is tested too.
    for (const auto &s : scales) {
        const double div = std::pow(10.0, s.scale);
        for (std::int64_t raw : {0LL, 1LL, 4LL, 5LL, 15LL, 25LL, 45LL, 99LL, 995LL, 12345LL, 65535LL,
                                 101325LL, -1LL, -5LL, -15LL, -32768LL, 4294967295LL, 4294967294LL}) {
            std::string fast;
            AppendFixed(fast, raw, s.scale, s.decimals);
            EXPECT_EQ(fast, ulk::FloatToStrDot(static_cast<double>(raw) / div, s.decimals))
                << raw << " / 10^" << s.scale << " with " << s.decimals;
        }
        // The sweep in steps of 7 covers negatives and values past 16 bits; ASSERT stops at the
        // first mismatch instead of printing thousands.
        for (std::int64_t raw = -2000; raw <= 70000; raw += 7) {
            std::string fast;
            AppendFixed(fast, raw, s.scale, s.decimals);
            ASSERT_EQ(fast, ulk::FloatToStrDot(static_cast<double>(raw) / div, s.decimals)) << raw;
        }
    }
}

TEST(LogDecoder, DeviceDateAndTimeMatchTheSharedHelpers)
{
    // Both ends of the 32-bit range are included, and each value goes through the fast formatters
    // and through DeviceTimeToDateTime with the shared formatters.
    for (std::uint32_t t : {0u, 59u, 86399u, 86400u, 951782400u, 1700000000u, 4102444799u, 0xFFFFFFFFu}) {
        std::string date, time;
        AppendDate(date, t);
        AppendTime(time, t);
        const auto lt = ulk::DeviceTimeToDateTime(t);
        EXPECT_EQ(date, ulk::DateToStrDMY(lt)) << t;
        EXPECT_EQ(time, ulk::TimeToStrHMS(lt)) << t;
    }
    // Minutes are split into hours and two-digit minutes, and the hours grow past 99 without a
    // limit.
    for (auto [m, text] :
         {std::pair{0u, "0:00"}, {59u, "0:59"}, {61u, "1:01"}, {6000u, "100:00"}, {12000u, "200:00"}}) {
        std::string s;
        AppendWorkTime(s, m);
        EXPECT_EQ(s, text);
    }
}
