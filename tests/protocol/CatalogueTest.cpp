/*
 * Checks the request catalogue and the answer decoding of the detector protocol. Each request
 * builder must produce an exact code and payload, and coefficient records travel as their raw
 * in-memory layout. Answer sizes choose between the basic and the extended generation,
 * acknowledgements report a status, and a settings answer is stored into a TAllInfo record only
 * when its length matches one of the two layouts. Answers are built here by putting the code byte
 * in front of EncodeAllSettings output, so encoding and storing are checked as a round trip. The
 * Options tests cover the mappings between list positions and the bit codes kept in option bytes.
 */
#include "Catalogue.h"
#include "Options.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ulk;
using Bytes = std::vector<uint8_t>;

TEST(Catalogue, RequestsAreByteExact)
{
    struct Case {
        const char *name;
        Request request;
        uint8_t code;
        Bytes payload;
    };
    // Multi-byte numbers go out low byte first. 12345 is 0x3039, so it is sent as 0x39, 0x30, and
    // 1577836800 is 0x5E0BE100, sent as 00 E1 0B 5E. The combined system flags form a four-byte
    // word equal to 3, while the log period takes two bytes.
    const Case cases[] = {
        {"settings", ReadAllSettingsRequest(), 0x12, {}},
        {"sys flags", WriteSysFlagsRequest(sysflags::BeepOff | sysflags::Debug), 16, {3, 0, 0, 0}},
        {"device num", WriteDeviceNumRequest(12345), 19, {0x39, 0x30}},
        {"clock", WriteClockRequest(1577836800u), 23, {0x00, 0xE1, 0x0B, 0x5E}},
        {"manuf date", WriteManufDateRequest(1577836800u), 30, {0x00, 0xE1, 0x0B, 0x5E}},
        {"language", WriteLanguageRequest(2), 31, {2}},
        {"log period", WriteLogPeriodRequest(60), 35, {60, 0}},
        {"erase", EraseDatalogRequest(), 26, {}},
        {"datalog", ReadDatalogRequest(), 27, {}},
        {"debug", ReadDebugSensorsRequest(), 32, {}},
        {"sensors", ReadSensorsRequest(), 36, {}},
        {"battery", ReadBatteryRequest(), 37, {}},
        {"sensor cmd trimmed", SensorCommandRequest(kSensorTargetCO2, " \tZ?\r\n"), 24, {2, 'Z', '?', 13}},
        {"sensor cmd cut",
         SensorCommandRequest(kSensorTargetCH4, "ABCDEFGHIJKLMNOPQRSTU"),
         24,
         {1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 13}},
    };
    // In the sensor command cases the first byte is the target: 2 for the CO2 target, 1 for CH4.
    // Surrounding blanks and tabs are dropped, the text is cut to 18 characters and a carriage
    // return (13) ends it. So 21 letters give A to R plus 13, twenty bytes in all.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request.Code, c.code);
        EXPECT_EQ(c.request.Payload, c.payload);
    }
}

TEST(Catalogue, CoefficientMessagesCarryTheRecordLayout)
{
    TAICoefCO co{};
    co.InitOfs = 1.0f;
    co.TarOfs = 2.5f;
    co.CoefB[2] = -3.0f;
    const Request r = WriteCoefCORequest(co);
    ASSERT_EQ(r.Code, 21);
    // 56 bytes is the whole coefficient record. The offsets read below (InitOfs at 0, TarOfs at 8,
    // CoefB[2] at 52) show the fields copied in declaration order as 4-byte floats, which puts
    // CoefB[0] at 44.
    ASSERT_EQ(r.Payload.size(), 56u);
    float f;
    // memcpy reads the float from the byte vector without alignment or aliasing trouble, which a
    // pointer cast would risk.
    std::memcpy(&f, &r.Payload[8], 4);
    EXPECT_EQ(f, 2.5f);
    std::memcpy(&f, &r.Payload[0], 4);
    EXPECT_EQ(f, 1.0f);
    std::memcpy(&f, &r.Payload[52], 4);
    EXPECT_EQ(f, -3.0f);

    // The H2S and third-cell writes reuse the CO record type; only their codes differ.
    EXPECT_EQ(WriteCoefH2SRequest(co).Code, 38);
    EXPECT_EQ(WriteCoefCHEM3Request(co).Code, 39);
    TAICoefO2 o2{};
    o2.dPRS = 14;
    const Request r2 = WriteCoefO2Request(o2);
    EXPECT_EQ(r2.Code, 22);
    // The O2 record is 76 bytes, and its dPRS sits at byte 52.
    ASSERT_EQ(r2.Payload.size(), 76u);
    EXPECT_EQ(r2.Payload[52], 14);
}

TEST(Catalogue, GenerationFollowsAnswerSizes)
{
    struct Case {
        uint8_t code;
        std::size_t size;
        std::optional<bool> extended;
    };
    // For code 18, 201 bytes is basic and 411 or 450 is extended, while 300 and 410 fit neither
    // and give no value. Code 32 is basic at 31 and 40 and extended at 41. Code 36 is basic at 13
    // and extended at 15. Code 20 is not judged by size at all.
    const Case cases[] = {
        {18, 201, false},        {18, 411, true}, {18, 450, true},       {18, 300, std::nullopt},
        {18, 410, std::nullopt}, {32, 31, false}, {32, 41, true},        {32, 40, false},
        {36, 13, false},         {36, 15, true},  {20, 2, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << "/" << c.size);
        EXPECT_EQ(GenerationFromAnswer(c.code, c.size), c.extended);
    }
}

TEST(Catalogue, AcknowledgementStatus)
{
    // Byte 0 is the echoed code and byte 1 the status. Only status 0 counts as success, and bytes
    // after the status are ignored.
    const uint8_t ok[] = {20, 0x00}, failed[] = {20, 0x01}, ff[] = {20, 0xFF, 7}, bare[] = {20};
    EXPECT_TRUE(DecodeAck(ok, 2)->Ok());
    EXPECT_FALSE(DecodeAck(failed, 2)->Ok());
    EXPECT_FALSE(DecodeAck(ff, 3)->Ok());
    EXPECT_EQ(DecodeAck(ff, 3)->Code, 20);
    EXPECT_FALSE(DecodeAck(bare, 1)->Ok()) << "a missing status byte is not success";
    // A null buffer gives no acknowledgement at all, rather than a failed one.
    EXPECT_FALSE(DecodeAck(nullptr, 2).has_value());
    // Erase (26) is answered by an acknowledgement; reading all settings (18) is not.
    EXPECT_TRUE(IsAckedCode(26));
    EXPECT_FALSE(IsAckedCode(18));
}

namespace
{

// Every field gets a distinct nonzero value, so a field stored at the wrong offset, or not stored
// at all, changes the comparison.
TAllInfo SampleInfo()
{
    TAllInfo info{};
    info.Features = 0x01020304;
    for (int i = 0; i < 12; ++i)
        info.CPUid[i] = uint8_t(0x10 + i);
    info.SWversionH = 2;
    info.SWversionL = 26;
    info.HWversionH = 1;
    info.HWversionL = 4;
    info.Time = 1577836800u;
    info.DeviceNum = 0x3039;
    info.LangMode = 1;
    info.LogPeriod = 10;
    info.GasSettings.Alarm1 = {100, 5, 195, 20, 100};
    info.GasSettings.Alarm2 = {200, 10, 180, 50, 150};
    info.GasSettings.Flags = 0x1F;
    info.GasSettings.ChemType = 7;
    info.GasSettings.OptionFlags[2] = 0x42;
    info.FlagsSys = 1;
    info.CoefO2.dPRS = 14;
    info.CoefCO.TarOfs = 2.5f;
    info.CoefH2S.dT = 4.4f;
    info.CoefCHEM3.CoefB[0] = 9.0f;
    info.CheckSum = 0xBEEF;
    return info;
}

// Builds a full answer packet: the ReadAllSettings code byte followed by the encoded record.
// Packet offsets are therefore payload offsets plus one.
Bytes Answer(const TAllInfo &info, bool extended)
{
    Bytes p{code::ReadAllSettings};
    const Bytes payload = EncodeAllSettings(info, extended);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

} // namespace

TEST(Catalogue, ExtendedAnswerReplacesTheRecord)
{
    const TAllInfo info = SampleInfo();
    const Bytes p = Answer(info, true);
    // 411 bytes is the code byte plus the 410-byte extended record. The device number 12345 lies
    // at packet offsets 27 and 28, low byte first.
    ASSERT_EQ(p.size(), 411u);
    EXPECT_EQ(p[27], 0x39);
    EXPECT_EQ(p[28], 0x30);
    EXPECT_EQ(DeviceNumFromAnswer(p.data(), p.size()), 12345);

    TAllInfo ee{};
    // Filling the target with 0xAA means any byte the store leaves alone, padding included, breaks
    // the memcmp. The extended answer must therefore overwrite the whole record.
    std::memset(&ee, 0xAA, sizeof(ee));
    ASSERT_TRUE(StoreAllSettings(p.data(), p.size(), ee));
    EXPECT_EQ(std::memcmp(&ee, &info, sizeof(ee)), 0);
}

TEST(Catalogue, BasicAnswerFillsOnlyItsFields)
{
    const TAllInfo info = SampleInfo();
    const Bytes p = Answer(info, false);
    // 201 bytes is the code byte plus the 200-byte basic record.
    ASSERT_EQ(p.size(), 201u);
    // Basic layout at packet offsets: device number 27, Flags 57, FlagsSys 61, CoefCO 141.
    EXPECT_EQ(DeviceNumFromAnswer(p.data(), p.size()), 12345);
    EXPECT_EQ(p[57], 0x1F);
    EXPECT_EQ(p[61], 0x01);
    float tarOfs;
    std::memcpy(&tarOfs, &p[141 + 8], 4);
    EXPECT_EQ(tarOfs, 2.5f);
    // 0xEF is the low byte of CheckSum 0xBEEF, so the checksum starts at packet offset 197, low
    // byte first.
    EXPECT_EQ(p[197], 0xEF);

    // The target starts with values in fields the basic layout lacks, to show that storing leaves
    // them untouched.
    TAllInfo ee{};
    ee.GasSettings.Alarm1.H2S = 77;
    ee.GasSettings.OptionFlags[2] = 0x99;
    ee.CoefH2S.dT = 1.5f;
    ASSERT_TRUE(StoreAllSettings(p.data(), p.size(), ee));
    EXPECT_EQ(ee.DeviceNum, 12345);
    EXPECT_EQ(ee.SWversionL, 26);
    EXPECT_EQ(ee.GasSettings.Alarm2.O2, 180);
    EXPECT_EQ(ee.GasSettings.Flags, 0x1Fu);
    EXPECT_EQ(ee.CoefO2.dPRS, 14u);
    EXPECT_EQ(ee.CoefCO.TarOfs, 2.5f);
    EXPECT_EQ(ee.CheckSum, 0xBEEF);
    // Not in the basic layout: kept.
    EXPECT_EQ(ee.GasSettings.Alarm1.H2S, 77);
    EXPECT_EQ(ee.GasSettings.OptionFlags[2], 0x99);
    EXPECT_EQ(ee.CoefH2S.dT, 1.5f);
}

TEST(Catalogue, AnswerOfNeitherLayoutIsNotStored)
{
    const Bytes p = Answer(SampleInfo(), true);
    // 1, 28, 200, 300 and 410 bytes match neither layout, so nothing is stored and DeviceNum stays
    // 0.
    for (std::size_t size :
         {std::size_t(1), std::size_t(28), std::size_t(200), std::size_t(300), std::size_t(410)}) {
        TAllInfo ee{};
        EXPECT_FALSE(StoreAllSettings(p.data(), size, ee)) << size;
        EXPECT_EQ(ee.DeviceNum, 0);
    }
    // A 28-byte packet ends just before offset 28, where the device number's high byte lies.
    EXPECT_FALSE(DeviceNumFromAnswer(p.data(), 28).has_value());
    // These 29 bytes, with 5 at offset 27, would be long enough to hold a device number. Code 20
    // is not a settings answer, so none is read.
    const uint8_t ack[] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0};
    EXPECT_FALSE(DeviceNumFromAnswer(ack, sizeof(ack)).has_value());
}

TEST(Options, AmplifierCodes)
{
    // The pairs fit a code of 1 << position: 4 gives 16 and 7 gives 128, and 64 reads back as
    // position 6. No selection writes 0.
    EXPECT_EQ(AmplifierCodeOf(4), 16) << "35k";
    EXPECT_EQ(AmplifierCodeOf(7), 128);
    EXPECT_EQ(AmplifierCodeOf(kNoSelection), 0);
    EXPECT_EQ(AmplifierPositionOf(16), 4);
    EXPECT_EQ(AmplifierPositionOf(8), 0) << "unused code reads as 2.75k";
    EXPECT_EQ(AmplifierPositionOf(64), 6);
}

TEST(Options, BiasWords)
{
    // Position 13, negative, gives 0x6000. Position 0 and no selection both give 0x0001, and
    // position 1 gives 0x0002.
    EXPECT_EQ(BiasWordOf(13, true), 0x6000) << "24, negative";
    EXPECT_EQ(BiasWordOf(0, false), 0x0001);
    EXPECT_EQ(BiasWordOf(kNoSelection, false), 0x0001);
    EXPECT_EQ(BiasWordOf(1, false), 0x0002);

    struct Case {
        uint16_t word;
        int position;
        bool negative;
    };
    // Going by these cases, the position is the lowest set bit below 0x4000, and 0x4000 marks
    // negative. So 0x6000 is the mark plus bit 13, 0x0003 reads as position 0, and a zero word
    // gives position 0, not negative.
    const Case cases[] = {{0x4001, 0, true},  {0x6000, 13, true}, {0x0002, 1, false},
                          {0x0003, 0, false}, {0x0000, 0, false}, {0x0040, 6, false}};
    for (const Case &c : cases) {
        const Bias b = BiasOf(c.word);
        EXPECT_EQ(b.Position, c.position) << std::hex << c.word;
        EXPECT_EQ(b.Negative, c.negative) << std::hex << c.word;
    }
}

TEST(Options, GasOfTheCOSlotFirstSetBitWins)
{
    struct Case {
        uint8_t byte2, byte4, byte9;
        int position;
    };
    // Bits are tried in a fixed order. Byte 2's 0x08 gives 1, its 0x10 gives 2 and its 0x20 gives
    // 3. Then byte 9's 0x40 gives 4, then byte 4's 0x02 gives 5, and with none set the position is
    // 0. So 0x38 with every other bit set still gives 1.
    const Case cases[] = {{0, 0, 0, 0},       {0x08, 0, 0, 1}, {0x30, 0, 0, 2},      {0x20, 0x02, 0x40, 3},
                          {0, 0x02, 0x40, 4}, {0, 0x02, 0, 5}, {0x38, 0x02, 0x40, 1}};
    for (const Case &c : cases) {
        uint8_t o[40] = {};
        o[2] = c.byte2;
        o[4] = c.byte4;
        o[9] = c.byte9;
        EXPECT_EQ(COTitlePositionOf(o), c.position);
    }
    // Type bytes 0x05 and 0x80 map to positions 2 and 6, while 0x41 maps to none.
    EXPECT_EQ(CO2SensorTypePositionOf(0x05), 2) << "NO2 in mg/m3";
    EXPECT_EQ(CO2SensorTypePositionOf(0x80), 6);
    EXPECT_EQ(CO2SensorTypePositionOf(0x41), kNoSelection);
    // Position 4 gives bit 0x10, that is 1 << 4.
    EXPECT_EQ(Chem3GasBitOf(4), 0x10);
}
