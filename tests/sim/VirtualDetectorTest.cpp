/*
 * Drives a VirtualCradle through a CradleSession the way the tool does: a request is segmented
 * into reports, each report is fed to the session, and the reports that come back are reassembled
 * into received packets. The tests check that a valid data packet gets an acknowledgement followed
 * by an answer, and the size and byte layout of the settings read-out for the basic and extended
 * generations. They also check that writes show up in the next read-out, that refused or short
 * writes change nothing, that injected faults fire once, and that a cradle command is answered
 * directly.
 */
#include "SimTestSupport.h"
#include "VirtualCradle.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ulk;
using namespace ulk::sim;
using namespace simtest;

namespace
{

// A fresh detector and session for each test; state changed by one Send is seen by the next Send
// on the same fixture.
struct Fixture {
    // The default device number 12345 is what a later test expects to survive a refused write.
    explicit Fixture(bool extended, uint16_t deviceNum = 12345)
        : cradle(Config(extended, deviceNum)), session(cradle)
    {
    }

    static DetectorConfig Config(bool extended, uint16_t deviceNum)
    {
        DetectorConfig c;
        c.Extended = extended;
        c.DeviceNum = deviceNum;
        return c;
    }

    // The session may answer one report with zero or more reports. They are concatenated in order,
    // so the acknowledgement stays ahead of the answer.
    std::vector<Report> SendReports(const std::vector<Report> &in)
    {
        std::vector<Report> out;
        for (const Report &r : in) {
            const auto part = session.OnReport(r.data(), r.size());
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // Round trip for a whole request: segmentation on the way in, reassembly of the returned
    // reports on the way out.
    std::vector<Received> Send(const Request &r) { return Reassemble(SendReports(RequestReports(r))); }

    // The record as the tool stores it from a fresh code-18 answer.
    TAllInfo ReadBack()
    {
        const auto got = Send(ReadAllSettingsRequest());
        // The answer must be the second packet, after the acknowledgement; at(1) throws
        // std::out_of_range if it is missing.
        EXPECT_EQ(got.size(), 2u);
        TAllInfo ee{};
        const Bytes d = got.at(1).Data();
        EXPECT_TRUE(StoreAllSettings(d.data(), d.size(), ee));
        return ee;
    }

    // The cradle must be declared before the session, because the session is built from it and
    // members initialise in declaration order.
    VirtualCradle cradle;
    CradleSession session;
};

} // namespace

TEST(VirtualDetector, SettingsAnswerOfEachGeneration)
{
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "basic");
        // 0x1234 makes the two bytes of the device number distinct, so their order in the answer
        // can be checked.
        Fixture f(extended, 0x1234);
        const auto got = f.Send(ReadAllSettingsRequest());
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].IsAck()) << "acknowledged before the answer";
        EXPECT_TRUE(got[0].CrcOk);
        ASSERT_TRUE(got[1].CrcOk);
        const Bytes d = got[1].Data();
        ASSERT_EQ(d.size(), extended ? 411u : 201u);
        EXPECT_EQ(d[0], 18);
        // The device number is little-endian at offsets 27 and 28: 0x1234 gives 0x34 and then
        // 0x12.
        EXPECT_EQ(d[27], 0x34);
        EXPECT_EQ(d[28], 0x12);
        EXPECT_EQ(GenerationFromAnswer(18, d.size()), extended);
        TAllInfo ee{};
        ASSERT_TRUE(StoreAllSettings(d.data(), d.size(), ee));
        EXPECT_EQ(ee.SWversionH, 2);
        EXPECT_EQ(ee.SWversionL, 26);
        EXPECT_EQ(ee.HWversionL, 4);
        EXPECT_NE(ee.Time, 0u);
        EXPECT_EQ(ee.GasSettings.Flags, extended ? 0x1Fu : 0x0Fu);
    }
}

TEST(VirtualDetector, NeverAnswersControlPacketsOrBadCrc)
{
    Fixture f(true);
    EXPECT_TRUE(f.SendReports(SegmentPacket(BuildAckPacket())).empty());
    EXPECT_TRUE(f.SendReports(SegmentPacket(BuildCancelPacket())).empty());
    std::vector<uint8_t> bad = BuildDataPacket(18, nullptr, 0);
    // Flipping one bit of the packet breaks its CRC, so the packet must be dropped without even an
    // acknowledgement.
    bad[6] ^= 1;
    EXPECT_TRUE(f.SendReports(SegmentPacket(bad)).empty());
    // An unknown code is acknowledged (it is a valid packet) but not answered.
    const auto got = f.Send(Request{33, {}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].IsAck());
}

TEST(VirtualDetector, WritesShowInTheNextReadOut)
{
    Fixture f(true);
    TAICoefCO co{};
    co.TarOfs = 7.5f;
    TAICoefO2 o2{};
    o2.dPRS = 99;
    // Starts from the detector's current gas settings, so only the two edited fields differ.
    TGasSettings gs = f.cradle.Detector().Settings().GasSettings;
    gs.Alarm1.H2S = 42;
    gs.OptionFlags[2] = 0xE2;

    struct Case {
        const char *name;
        Request request;
        bool (*check)(const TAllInfo &);
    };
    const Case cases[] = {
        {"sys flags", WriteSysFlagsRequest(3), [](const TAllInfo &e) { return e.FlagsSys == 3; }},
        {"device num", WriteDeviceNumRequest(777), [](const TAllInfo &e) { return e.DeviceNum == 777; }},
        {"gas", WriteGasSettingsRequest(gs),
         [](const TAllInfo &e) {
             return e.GasSettings.Alarm1.H2S == 42 && e.GasSettings.OptionFlags[2] == 0xE2;
         }},
        {"coef CO", WriteCoefCORequest(co), [](const TAllInfo &e) { return e.CoefCO.TarOfs == 7.5f; }},
        {"coef O2", WriteCoefO2Request(o2), [](const TAllInfo &e) { return e.CoefO2.dPRS == 99; }},
        {"coef H2S", WriteCoefH2SRequest(co), [](const TAllInfo &e) { return e.CoefH2S.TarOfs == 7.5f; }},
        {"coef CHEM3", WriteCoefCHEM3Request(co),
         [](const TAllInfo &e) { return e.CoefCHEM3.TarOfs == 7.5f; }},
        {"manuf date", WriteManufDateRequest(1577836800u),
         [](const TAllInfo &e) { return e.DeviceManufDate == 1577836800u; }},
        {"language", WriteLanguageRequest(2), [](const TAllInfo &e) { return e.LangMode == 2; }},
        {"log period", WriteLogPeriodRequest(60), [](const TAllInfo &e) { return e.LogPeriod == 60; }},
        {"clock", WriteClockRequest(1577836800u),
         [](const TAllInfo &e) { return e.Time >= 1577836800u && e.Time < 1577836800u + 5; }},
    };
    // The cases share one fixture, so earlier writes stay in place while later ones are read back.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = f.Send(c.request);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].IsAck());
        // An accepted write is answered with its own code followed by status 0.
        EXPECT_EQ(got[1].Data(), (Bytes{c.request.Code, 0}));
        EXPECT_TRUE(c.check(f.ReadBack()));
    }
}

TEST(VirtualDetector, BasicGasSettingsKeepTheOtherFields)
{
    // A basic detector only accepts the basic gas layout. Fields outside it must keep their
    // defaults, as Alarm1.CH4 = 100 shows.
    Fixture f(false);
    TBasicGasSettings b = BasicGasSettingsOf(f.cradle.Detector().Settings());
    b.Alarm2.CO = 300;
    b.Flags = 0x19;
    EXPECT_EQ(f.Send(WriteGasSettingsRequest(b)).at(1).Data(), (Bytes{20, 0}));
    const TAllInfo ee = f.ReadBack();
    EXPECT_EQ(ee.GasSettings.Alarm2.CO, 300);
    EXPECT_EQ(ee.GasSettings.Flags, 0x19u);
    EXPECT_EQ(ee.GasSettings.Alarm1.CH4, 100);
    // The extended layout is refused by a basic detector.
    EXPECT_EQ(f.Send(WriteGasSettingsRequest(TGasSettings{})).at(1).Data(), (Bytes{20, 1}));
}

TEST(VirtualDetector, RefusedAndShortWritesChangeNothing)
{
    Fixture f(true);
    // A refused code is answered with status 1, and the stored value must stay unchanged.
    f.cradle.Detector().Refuse(code::WriteLogPeriod);
    EXPECT_EQ(f.Send(WriteLogPeriodRequest(55)).at(1).Data(), (Bytes{35, 1}));
    // The device-number write needs more payload than this single byte, so it is rejected with
    // status 1.
    EXPECT_EQ(f.Send(Request{code::WriteDeviceNum, {9}}).at(1).Data(), (Bytes{19, 1})) << "one byte short";
    const TAllInfo ee = f.ReadBack();
    EXPECT_EQ(ee.LogPeriod, 10);
    EXPECT_EQ(ee.DeviceNum, 12345);
    // Passing false lifts the refusal, and the same write is then accepted.
    f.cradle.Detector().Refuse(code::WriteLogPeriod, false);
    EXPECT_EQ(f.Send(WriteLogPeriodRequest(55)).at(1).Data(), (Bytes{35, 0}));
}

TEST(VirtualDetector, InjectedFaults)
{
    Fixture f(true);
    // With 2, the acknowledgement still arrives but the answer is lost, as the assertions below
    // show.
    f.cradle.Detector().DropPacket(2);
    auto got = f.Send(ReadAllSettingsRequest());
    ASSERT_EQ(got.size(), 1u) << "the answer is dropped";
    EXPECT_TRUE(got[0].IsAck());

    // Corruption keeps the answer but breaks its CRC, while the acknowledgement stays intact.
    f.cradle.Detector().CorruptPacket(2);
    got = f.Send(ReadAllSettingsRequest());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].CrcOk);
    EXPECT_FALSE(got[1].CrcOk);

    got = f.Send(ReadAllSettingsRequest());
    EXPECT_TRUE(got.at(1).CrcOk) << "faults fire once";
}

TEST(VirtualDetector, CradleCommandAnswersWithTheChargeState)
{
    Fixture f(true);
    f.cradle.SetChargeFlags(0x07);
    // A cradle command goes to the session as a single raw report, without segmentation.
    const Report cmd = BuildCradleCommand(1, nullptr, 0);
    const auto out = f.session.OnReport(cmd.data(), cmd.size());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][0], 0x04);
    EXPECT_EQ(out[0][1], 1);
    // Byte 0 is 0x04, byte 1 echoes command 1, and byte 18 carries the charge flags set above.
    EXPECT_EQ(out[0][18], 0x07);
}
