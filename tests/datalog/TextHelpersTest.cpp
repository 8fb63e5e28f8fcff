/*
 * Tests the ulk text helpers. FloatToStrDot writes fixed decimals and StrToFloatDot parses numbers
 * with a comma or a dot. The date and clock texts, the device time conversion in both directions,
 * and the CPU id hex are checked. So are GeneralNumberText's choice between fixed and scientific
 * notation and DecimalSeparatorByte's fallback to a point. Each test compares exact strings or
 * values.
 */
#include "TextHelpers.h"
#include "ConversionError.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace ulk;
using namespace std::chrono;

namespace
{

LocalTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    // Builds a LocalTime from a calendar day plus a time of day, with no time zone involved.
    return LocalTime{local_days{year{y} / month{mo} / day{d}}.time_since_epoch() + hours{h} + minutes{mi} +
                     seconds{s} + milliseconds{ms}};
}

} // namespace

TEST(FloatToStrDot, FixedDecimalsRoundHalfAwayFromZeroOnTenDigits)
{
    struct Case {
        double v;
        int n;
        const char *text;
    } cases[] = {
        {12.345, 1, "12.3"},
        {1000, 0, "1000"},
        {12345 / 1000.0, 2, "12.35"}, // binary 12.34499..., taken to 10 digits first
        {0.005, 2, "0.01"},
        {0.004, 2, "0.00"},
        {-1.25, 1, "-1.3"},
        {-0.04, 1, "0.0"}, // rounds to zero: no sign
        {2.5, 0, "3"},
        {3.5, 0, "4"},
        {0, 2, "0.00"},
        {99.995, 2, "100.00"},
        {9999999999.6, 0, "1E10"}, // 11 digits after rounding
        {1.1, 6, "1.100000"},
        {0.1, 1, "0.1"},
        {23.0, 1, "23.0"},
        {-5.5, 1, "-5.5"},
        {123456789012.0, 2, "1.23456789E11"},
    };
    // 12345 / 1000.0 is stored as 12.34499..., which rounds to 12.345 at ten significant digits
    // and then to 12.35 half away from zero. 9999999999.6 rounds to 10000000000, which has eleven
    // digits and so is written as 1E10.
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStrDot(c.v, c.n), c.text) << c.v << " / " << c.n;
}

TEST(StrToFloatDot, ReadsCommaOrDotAndRejectsOtherText)
{
    EXPECT_DOUBLE_EQ(StrToFloatDot("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDot("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDot(" -2.25 "), -2.25);
    EXPECT_DOUBLE_EQ(StrToFloatDot("+3"), 3);
    EXPECT_DOUBLE_EQ(StrToFloatDot("4.09585009037983E-5"), 4.09585009037983E-5);
    EXPECT_DOUBLE_EQ(StrToFloatDot(".5"), 0.5);
    // Rejects empty text, a repeated separator, an exponent with no digits, inf and nan, hex, an
    // inner space, a lone sign and a value that overflows a double.
    for (const char *bad :
         {"", "  ", "1,5,0", "1.5.0", "abc", "1e", "inf", "nan", "0x10", "1 000", "-", "1e999"})
        EXPECT_THROW(StrToFloatDot(bad), ConversionError) << '"' << bad << '"';
}

TEST(DateTimeTexts, DayMonthYearAndClock)
{
    const LocalTime t = At(2023, 11, 4, 7, 3, 9, 999);
    EXPECT_EQ(DateToStrDMY(t), "04.11.23");
    EXPECT_EQ(TimeToStrHMS(t), "07:03:09");
    EXPECT_EQ(DateTimeToStrDMYHMS(t), "04.11.23 07:03:09");
    EXPECT_EQ(YearToStr(t), "2023");
    // The year shows as two digits, so 2000 gives "00".
    EXPECT_EQ(DateTimeToStrDMYHMS(At(2000, 1, 1, 23, 59, 59)), "01.01.00 23:59:59");
}

TEST(DeviceTime, SecondsSince1970WithoutZoneLittleEndian)
{
    const LocalTime t = At(2020, 1, 1);
    // 1577836800 is 0x5E0BE100, stored low byte first as 00 E1 0B 5E.
    EXPECT_EQ(DateTimeToDeviceTime(t), 1577836800u);
    std::array<std::uint8_t, 4> b{};
    DateTimeToDeviceTime(t, b.data());
    EXPECT_EQ(b, (std::array<std::uint8_t, 4>{0x00, 0xE1, 0x0B, 0x5E}));
    EXPECT_EQ(DeviceTimeToDateTime(b.data()), t);
    EXPECT_EQ(DateTimeToDeviceTime(At(2023, 11, 14, 22, 13, 20, 900)), 1700000000u); // fraction dropped
    // The largest 32-bit count still converts; the two-digit year drops the century.
    EXPECT_EQ(DateTimeToStrDMYHMS(DeviceTimeToDateTime(0xFFFFFFFFu)), "07.02.06 06:28:15");
}

TEST(CPUidToHex, UpperCaseByteZeroFirst)
{
    const std::uint8_t id[12] = {0x00, 0x1A, 0xFF, 0x10, 1, 2, 3, 4, 5, 6, 7, 0xAB};
    // Array order, two upper-case hex digits per byte, no separators.
    EXPECT_EQ(CPUidToHex(id), "001AFF1001020304050607AB");
}

TEST(GeneralNumberText, ShortestFifteenDigitsFixedOrScientific)
{
    struct Case {
        double v;
        const char *text;
    } cases[] = {
        {4.09585009037983E-5, "4.09585009037983E-5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5, "1.5"},
        {-0.5, "-0.5"},
        {10, "10"},
        {0, "0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {-2.5e-7, "-2.5E-7"},
        {1e300, "1E300"},
        {0.99999999999999999, "1"},
    };
    // 0.0001 stays fixed but 0.00001 turns scientific; a 16-digit integer is cut to 15 significant
    // digits, giving 1.23456789012346E15.
    for (const auto &c : cases)
        EXPECT_EQ(GeneralNumberText(c.v, '.'), c.text) << c.v;
    EXPECT_EQ(GeneralNumberText(1.5, ','), "1,5");
    // Infinity is written as "INF".
    EXPECT_EQ(GeneralNumberText(std::numeric_limits<double>::infinity(), '.'), "INF");
}

TEST(DecimalSeparatorByte, CommaOrPointElsePoint)
{
    const std::pair<const char *, char> cases[] = {
        {",", ','},        {".", '.'},  {"\xD9\xAB", '.'}, // Arabic decimal separator, two bytes in UTF-8
        {"\xC2\xB7", '.'}, // a Latin-1 middle dot: one byte above 0x7F is not UTF-8
        {"", '.'},         {",,", '.'}, {"'", '.'},
    };
    // Only a separator that is exactly "," or "." is used; text of any other length or character
    // falls back to '.'.
    for (const auto &[separator, byte] : cases)
        EXPECT_EQ(DecimalSeparatorByte(separator), byte) << separator;
}
