// Decoding of the diagnostics answers, the battery row rule, the CSV texts
// and the sensor pass-through bytes.
#include "BattTable.h"
#include "Catalogue.h"
#include "DiagAnswers.h"
#include "DiagCsv.h"
#include "SensorCommand.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ulk::diag;

namespace
{

using Bytes = std::vector<std::uint8_t>;

template <class T> void Put(Bytes &b, std::size_t packetOffset, T v)
{
    // Copies v in host byte order. b must already hold packetOffset + sizeof(T) bytes, because
    // memcpy does not check bounds.
    std::memcpy(b.data() + packetOffset, &v, sizeof v);
}

// Builds a zero-filled ReadSensors answer of dataSize bytes. The four basic gas words go in at
// offsets 5 to 12 once 13 bytes exist, and the H2S word at 13 to 14 once 15 bytes exist.
Bytes SensorsAnswer(std::size_t dataSize)
{
    Bytes b(dataSize, 0);
    b[0] = ulk::code::ReadSensors;
    // 13 is the smallest size that holds the last basic word, CO at offsets 11 and 12.
    if (dataSize >= 13) {
        Put<std::uint16_t>(b, 5, 250); // CH4 2.50
        Put<std::uint16_t>(b, 7, 40);  // CO2 0.40
        Put<std::uint16_t>(b, 9, 209); // O2 20.9
        Put<std::uint16_t>(b, 11, 17); // CO 17
    }
    if (dataSize >= 15)
        Put<std::uint16_t>(b, 13, 55); // H2S 5.5
    return b;
}

TEST(SensorValues, LayoutFollowsTheAnswerSize)
{
    const auto ext = DecodeSensorValues(SensorsAnswer(15).data(), 15);
    ASSERT_TRUE(ext);
    EXPECT_TRUE(ext->Extended);
    EXPECT_DOUBLE_EQ(ext->CH4, 2.5);
    EXPECT_DOUBLE_EQ(ext->CO2, 0.4);
    EXPECT_DOUBLE_EQ(ext->O2, 20.9);
    EXPECT_DOUBLE_EQ(ext->CO, 17);
    EXPECT_DOUBLE_EQ(ext->H2S, 5.5);

    // 16 bytes also decodes as basic, so the extended layout is chosen for exactly 15 bytes, not
    // for 15 or more.
    for (std::size_t size : {13u, 14u, 16u}) {
        const auto basic = DecodeSensorValues(SensorsAnswer(size).data(), size);
        ASSERT_TRUE(basic) << size;
        EXPECT_FALSE(basic->Extended) << size;
        EXPECT_DOUBLE_EQ(basic->CO, 17) << size;
    }
    // Too short for even the basic record, or another code: not read.
    EXPECT_FALSE(DecodeSensorValues(SensorsAnswer(12).data(), 12));
    Bytes other = SensorsAnswer(15);
    // A well-sized packet under another code byte is still refused, so the code is checked as well
    // as the size.
    other[0] = ulk::code::ReadDebugSensors;
    EXPECT_FALSE(DecodeSensorValues(other.data(), other.size()));
}

TEST(DbgSensorValues, ExtendedAndBasicLayouts)
{
    // The extended debug answer is 41 bytes and the basic one 31. The floats differ in order
    // between the two, so each layout is filled at its own offsets.
    Bytes e(41, 0);
    e[0] = ulk::code::ReadDebugSensors;
    // Pressure is a uint32 at offset 1. PressureText shows it divided by 1000 with one decimal:
    // 101325 → "101.3".
    Put<std::uint32_t>(e, 1, 101325);
    Put<float>(e, 5, 24.5f);
    Put<std::uint16_t>(e, 17, 123); // H2S 12.3
    Put<float>(e, 21, 1.5f);        // V. Temp
    Put<float>(e, 25, 0.25f);       // V. O2
    Put<float>(e, 29, 0.75f);       // V. CO
    // Stored as 0.0125 and expected back as 12.5, so mVH2S is the float times 1000.
    Put<float>(e, 33, 0.0125f);     // mV.H2S
    Put<float>(e, 37, 2.0f);        // V.CHEM3
    const auto v = DecodeDbgSensorValues(e.data(), e.size());
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Extended);
    EXPECT_EQ(v->Pressure, 101325u);
    EXPECT_EQ(PressureText(v->Pressure), "101.3");
    EXPECT_DOUBLE_EQ(v->H2S, 12.3);
    EXPECT_NEAR(v->mVH2S, 12.5, 1e-6);
    EXPECT_DOUBLE_EQ(v->VTemp, 1.5);
    EXPECT_DOUBLE_EQ(v->VO2, 0.25);
    EXPECT_DOUBLE_EQ(v->VCO, 0.75);
    EXPECT_DOUBLE_EQ(v->VCHEM3, 2.0);

    // Basic: the floats follow unaligned, V. CO before V. O2.
    Bytes b(31, 0);
    b[0] = ulk::code::ReadDebugSensors;
    Put<std::uint16_t>(b, 15, 30); // CO
    Put<float>(b, 19, 1.5f);       // V. Temp
    Put<float>(b, 23, 0.75f);      // V. CO
    Put<float>(b, 27, 0.25f);      // V. O2
    const auto w = DecodeDbgSensorValues(b.data(), b.size());
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Extended);
    EXPECT_DOUBLE_EQ(w->CO, 30);
    EXPECT_DOUBLE_EQ(w->VTemp, 1.5);
    EXPECT_DOUBLE_EQ(w->VCO, 0.75);
    EXPECT_DOUBLE_EQ(w->VO2, 0.25);
    // 30 bytes is one short of the basic layout, so the answer is refused.
    EXPECT_FALSE(DecodeDbgSensorValues(b.data(), 30));
}

// Status is at byte 1 and state at byte 20. Floats at 2, 6 and 10 hold volt, current and average
// current; int16 values at 14 and 16 hold Cap and RealCap; the uint16 at 18 holds the work time.
Bytes BattAnswer(std::uint8_t status, std::uint8_t state, float curr = 0.f, std::uint16_t workTime = 0)
{
    Bytes b(21, 0);
    b[0] = ulk::code::ReadBattery;
    b[1] = status;
    Put<float>(b, 2, 4.105f);
    Put<float>(b, 6, curr);
    Put<float>(b, 10, 0.1f);
    Put<std::int16_t>(b, 14, -5);
    Put<std::int16_t>(b, 16, 1800);
    Put<std::uint16_t>(b, 18, workTime);
    b[20] = state;
    return b;
}

TBattDbgInfo Batt(std::uint8_t status, std::uint8_t state, float curr = 0.f, std::uint16_t workTime = 0)
{
    const Bytes b = BattAnswer(status, state, curr, workTime);
    // Dereferences without a check, so it is only usable with full 21-byte answers such as
    // BattAnswer builds.
    return *DecodeBattDbgInfo(b.data(), b.size());
}

TEST(BattDbgInfo, DecodesAndRefusesShortAnswers)
{
    const TBattDbgInfo b = Batt(0x80, 3, -0.0125f, 125);
    // Both currents are scaled by 1000: -0.0125 → -12.5 and 0.1 → 100.0. The float 0.1 is inexact,
    // hence the 1e-4 tolerance.
    EXPECT_NEAR(b.Curr, -12.5, 1e-6);
    EXPECT_NEAR(b.AverCurr, 100.0, 1e-4);
    EXPECT_EQ(b.Cap, -5);
    EXPECT_EQ(b.RealCap, 1800);
    EXPECT_EQ(b.WorkTime, 125);
    const Bytes shortAnswer = BattAnswer(0, 0);
    // 20 of the 21 bytes: refused.
    EXPECT_FALSE(DecodeBattDbgInfo(shortAnswer.data(), 20));
}

TEST(BattDbgTexts, FlagsStatesAndWorkTime)
{
    // Letters come out uppercase for set bits: bit 7 C, 6 A, 5 S, 4 L, 2 U, 1 P. Bits 3 and 0 show
    // nothing. For example, 0x16 has bits 4, 2 and 1 set → "casLUP".
    const std::pair<std::uint8_t, const char *> flags[] = {{0x80, "Caslup"}, {0x00, "caslup"},
                                                           {0xFF, "CASLUP"}, {0x09, "caslup"},
                                                           {0x16, "casLUP"}, {0x60, "cASlup"}};
    for (auto [status, letters] : flags)
        EXPECT_EQ(FlagLetters(status), letters) << int(status);

    // Only states 0 to 4 have names; any other value maps to "Undefined".
    const std::pair<std::uint8_t, const char *> states[] = {
        {0, "Batt Empty"},  {1, "Batt Low"},  {2, "Discharge"}, {3, "Charge"},
        {4, "Charge done"}, {5, "Undefined"}, {7, "Undefined"}, {255, "Undefined"}};
    for (auto [state, name] : states)
        EXPECT_STREQ(ChargeStateName(state), name) << int(state);

    // The bracket holds value / 60 and value % 60 with no zero padding: 125 → "2:5".
    EXPECT_EQ(WorkTimeText(59), "59 (0:59)");
    EXPECT_EQ(WorkTimeText(60), "60 (1:0)");
    EXPECT_EQ(WorkTimeText(125), "125 (2:5)");
    EXPECT_EQ(WorkTimeText(0), "0 (0:0)");
}

// Row 0 of every table: the kBattColumns header texts.
TBattRow Heads()
{
    TBattRow h;
    for (int i = 0; i < kBattColumns; ++i)
        h[std::size_t(i)] = kBattHeads[i];
    return h;
}

// A fresh table writes no row for status 0 and state 0; a row comes only from a change of flags or
// state, or from RequestAdd.
TEST(BattTable, NeverClearedWindowWaitsForAChangeOrAdd)
{
    TBattTable t(Heads());
    EXPECT_FALSE(t.OnAnswer(Batt(0, 0), "10:00:00", "Batt Empty"));
    EXPECT_EQ(t.Rows().size(), 2u);
    EXPECT_TRUE(t.Rows()[1][0].empty());

    t.RequestAdd();
    // The pending add fills the blank row 1 instead of appending a new row.
    EXPECT_TRUE(t.OnAnswer(Batt(0, 0), "10:00:01", "Batt Empty"));
    // The request is used up by the answer that served it.
    EXPECT_FALSE(t.AddRequested());
    ASSERT_EQ(t.Rows().size(), 2u); // the empty row 1 is filled first
    EXPECT_EQ(t.Rows()[1][1], "1"); // one answer was handled before
    EXPECT_FALSE(t.OnAnswer(Batt(0, 0), "10:00:02", "Batt Empty"));

    EXPECT_TRUE(t.OnAnswer(Batt(0x80, 0), "10:00:03", "Batt Empty"));  // flags changed
    EXPECT_TRUE(t.OnAnswer(Batt(0x80, 4), "10:00:04", "Charge done")); // state changed
    // Sec is the number of answers handled before this one. The fifth answer gets "4", and SecTime
    // then reads 5.
    ASSERT_EQ(t.Rows().size(), 4u);
    EXPECT_EQ(t.Rows()[3][1], "4");
    EXPECT_EQ(t.SecTime(), 5);
}

TEST(BattTable, ClearResetsAndTheFirstAnswerAlwaysAddsARow)
{
    TBattTable t(Heads());
    t.OnAnswer(Batt(0x80, 3), "09:00:00", "Charge");
    t.RequestAdd();
    // Reset drops the pending add and the rows, and sets the old status and state to -1 so that
    // the next answer differs from both.
    t.Reset(Heads());
    EXPECT_EQ(t.OldStatus(), -1);
    EXPECT_EQ(t.OldState(), -1);
    EXPECT_EQ(t.SecTime(), 0);
    EXPECT_FALSE(t.AddRequested());
    ASSERT_EQ(t.Rows().size(), 2u);
    EXPECT_EQ(t.Rows()[0][9], "WTime");
    EXPECT_TRUE(t.Rows()[1][0].empty());

    // Polling a detector whose flags and state stay the same: one row.
    for (int i = 0; i < 5; ++i)
        t.OnAnswer(Batt(0x10, 2, -0.0125f, 60), "11:22:33", "Discharge");
    // Five identical answers give one row: the first differs from -1 and fills row 1, and the
    // other four match it.
    ASSERT_EQ(t.Rows().size(), 2u);
    // Volt 4.105 is shown with two decimals ("4.11"), both currents with three, and flags 0x10 as
    // "casLup".
    const TBattRow expected = {"11:22:33", "0",       "Discharge", "casLup", "1800",
                               "-5",       "100.000", "-12.500",   "4.11",   "60 (1:0)"};
    EXPECT_EQ(t.Rows()[1], expected);

    // Add while polling: exactly one more row, at the next answer.
    t.RequestAdd();
    // Five answers came before this one, so its row gets Sec "5". The answer after it matches and
    // adds nothing.
    t.OnAnswer(Batt(0x10, 2), "11:22:39", "Discharge");
    t.OnAnswer(Batt(0x10, 2), "11:22:40", "Discharge");
    ASSERT_EQ(t.Rows().size(), 3u);
    EXPECT_EQ(t.Rows()[2][1], "5");
}

TEST(DiagCsv, SeriesWithMissingPointsAndLocaleSeparator)
{
    // Six empty series produce the head line alone.
    EXPECT_EQ(SeriesCsv(kBattChartCsvHead, std::vector<std::vector<double>>(6), '.'),
              std::string(kBattChartCsvHead) + "\r\n");
    const std::vector<std::vector<double>> series = {{1.5, 2}, {}, {0.25}};
    // One line per index up to the longest series. A missing point is "-", every cell ends in ';',
    // lines end in CRLF, and the given separator replaces the decimal point (1.5 → "1,5").
    EXPECT_EQ(SeriesCsv("a;b;c;", series, ','), "a;b;c;\r\n1,5;-;0,25;\r\n2;-;-;\r\n");
}

TEST(DiagCsv, BattTableWithBomAndQuotedEmptyCells)
{
    TBattTable t(Heads());
    t.Reset(Heads());
    const std::string csv = BattTableCsv(t.Rows());
    // UTF-8 BOM and a plain header. The blank row comes out as ten quoted empty cells.
    EXPECT_EQ(csv, "\xEF\xBB\xBFTime,Sec,Ch state,Flags,Real cap,Cap,Aver curr,Curr,Volt,WTime\r\n"
                   "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(SensorCommand, PayloadBytes)
{
    // The output is the target byte, the text trimmed of spaces and tabs at both ends, then CR
    // (0x0D).
    EXPECT_EQ(*SensorCommandPayload(kTargetCH4, u" \tabc  "), (Bytes{0x01, 'a', 'b', 'c', 0x0D}));
    EXPECT_EQ(*SensorCommandPayload(kTargetCO2, u"abc"), (Bytes{0x02, 'a', 'b', 'c', 0x0D}));
    // Text of whitespace only leaves just the target byte and CR.
    EXPECT_EQ(*SensorCommandPayload(kTargetCH4, u"  "), (Bytes{0x01, 0x0D}));
    // One byte per character: the low 8 bits of the UTF-16 unit.
    EXPECT_EQ(*SensorCommandPayload(kTargetCH4, u"\u00B5\u0141"), (Bytes{0x01, 0xB5, 0x41, 0x0D}));
    // 18 characters fit (20 bytes with target and CR); 19 are refused.
    EXPECT_EQ(SensorCommandPayload(kTargetCH4, u"  123456789012345678 ")->size(), 20u);
    // The length limit applies after trimming: the 18-character case above, padded with spaces,
    // still passed.
    EXPECT_FALSE(SensorCommandPayload(kTargetCH4, u"1234567890123456789"));
}

TEST(SensorCommand, AnswerTextCutAtCarriageReturn)
{
    // Byte 0 must be code 24 and byte 1 is the status, 0 meaning OK. The text runs from byte 2 and
    // is trimmed.
    auto decode = [](const Bytes &b) { return DecodeSensorAnswer(b.data(), b.size()); };
    // " OK " is trimmed to "OK"; the bytes after CR are dropped.
    const auto ok = decode({24, 0, ' ', 'O', 'K', ' ', 13, 'x', 'y'});
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->Ok());
    EXPECT_TRUE(ok->HasText);
    EXPECT_EQ(ok->Text, "OK");

    // A non-zero status fails. Text bytes above 0x7F pass through unchanged.
    const auto err = decode({24, 5, 'E', 0xB0});
    EXPECT_FALSE(err->Ok());
    EXPECT_EQ(err->Text, "E\xB0");

    const auto bare = decode({24, 0});
    EXPECT_TRUE(bare->Ok());
    EXPECT_FALSE(bare->HasText);
    // No status byte at all: a failure, not a success.
    EXPECT_FALSE(decode({24})->Ok());
    // Code 25 is not a sensor answer: no result.
    EXPECT_FALSE(decode({25, 0}));
    // Longer than 255 bytes: the whole text is used.
    Bytes big(300, 'a');
    big[0] = 24;
    big[1] = 0;
    // 300 - 2 header bytes = 298 text bytes.
    EXPECT_EQ(decode(big)->Text.size(), 298u);
}

} // namespace
