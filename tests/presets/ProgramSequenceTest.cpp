// The preset window's values and the programming sequence, driven against
// the virtual detector in-process (one request in, its answer out).
#include "ProgramSequence.h"
#include "ConversionError.h"
#include "Frames.h"
#include "VirtualDetector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <thread>

using namespace ulk;

namespace
{

const LocalTime kNow = LocalTime{std::chrono::seconds(1577836800)}; // 2020-01-01 00:00:00

// A detector reached without link or sockets: every request goes through
// the virtual detector and its data answers queue up.
struct SimDetector {
    explicit SimDetector(bool extended, uint16_t num = 7) : Det(sim::DetectorConfig{extended, num})
    {
        // The datalog erase answers like every write.
        Det.SetHandler(code::EraseDatalog, [this](sim::VirtualDetector &, const uint8_t *, std::size_t) {
            // Counts erase requests, so a complete run can be checked for exactly one erase and a
            // refused run for none; the answer is an acknowledgement with status 0, the form
            // AnswerAccepted treats as accepted.
            ++Erased;
            return sim::Answer::AckWith(0);
        });
        // Send frames the request as a data packet and hands it to the virtual detector at once,
        // so any answer is already queued before WaitAnswer is called; it returns true even when
        // nothing came back, leaving a missing answer to surface as NoAnswer.
        Io.Send = [this](const Request &r) {
            const auto packet = BuildDataPacket(r.Code, r.Payload.data(), r.Payload.size());
            // Every request is kept in order, so a test can index Sent by position: in a complete
            // run Sent[4] is the code-20 gas write and Sent[9] the request carrying kNow.
            Sent.push_back(r);
            // Only packets longer than the link overhead whose type byte marks data count as
            // answers; the bytes before kDataPacketOffset and the two trailing bytes are cut off,
            // leaving the code and status bytes the sequence reads.
            for (const auto &p : Det.OnPacket(packet.data(), packet.size()))
                if (p.size() > kLinkOverhead && p[kLinkTypeOffset] == kTypeData)
                    Answers.emplace_back(p.begin() + kDataPacketOffset, p.end() - 2);
            return true;
        };
        // Answers come out in the order they were queued; an empty queue returns nullopt at once
        // instead of waiting, so a run with no answer ends without delay.
        Io.WaitAnswer = [this](std::chrono::milliseconds) -> std::optional<std::vector<uint8_t>> {
            if (Answers.empty())
                return std::nullopt;
            auto a = Answers.front();
            Answers.pop_front();
            return a;
        };
        // A fixed clock makes the written time and the date offsets in Fill repeatable, and a
        // Pause that does nothing keeps runs from taking real time.
        Io.Now = [] { return kNow; };
        Io.Pause = [](std::chrono::milliseconds) {};
    }

    // The window after its read-out of this detector.
    TPresetState ReadOut()
    {
        // Copies the detector's current settings into EE, the base record Run builds its requests
        // on, so bytes the window does not set go back as they were read out.
        EE = Det.Settings();
        TPresetState s = TPresetState::Created(kNow);
        s.ShowReadout(EE, Det.Extended(), '.');
        return s;
    }

    // Each call runs the whole sequence again on the same EE and detector, which lets a test run
    // several times in a row.
    TProgramReport Run(TPresetState &s) { return RunProgramSequence(s, EE, Det.Extended(), Io); }

    sim::VirtualDetector Det;
    TAllInfo EE{};
    TProgramIo Io;
    std::vector<Request> Sent;
    std::deque<std::vector<uint8_t>> Answers;
    int Erased = 0;
};

// Request codes of a complete run in the order they are sent; a refused run reports a prefix of
// this list ending with the refused code.
const std::vector<uint8_t> kAllCodes{35, 31, 30, 19, 20, 22, 21, 38, 39, 23, 26};

// Turns every gas on and gives each group a value, so each step of a complete run writes something
// the test can read back; the CO2 slot is set up as a custom cell with an amplifier.
TPresetState &Fill(TPresetState &s)
{
    s.LogPeriod.Set(15);
    s.Language = 2;
    s.ManufDate = kNow - std::chrono::hours(24);
    s.DeviceNum.Set(4321);
    s.CH4Enabled = true;
    s.CO2Enabled = true;
    s.CO2SensorType = 1;  // NO
    s.CHEM3SensorAMP = 3; // 14k
    s.O2Enabled = true;
    s.COEnabled = true;
    s.H2SEnabled = true;
    s.RangeCO = 0;
    s.Alarm1CH4.Set(0.5f);
    s.Alarm2CH4.Set(1.25f);
    s.Alarm1CO2.Set(2.0f);
    s.Alarm2CO2.Set(3.5f);
    s.Alarm1O2.Set(19.5f);
    s.Alarm2O2.Set(18.0f);
    s.Alarm1CO.Set(20);
    s.Alarm2CO.Set(100);
    s.Alarm1H2S.Set(10.5f);
    s.Alarm2H2S.Set(20.0f);
    // Loads the stock coefficient sets for O2, CO and H2S; CHEM3 then copies CO's and changes one
    // cell, so row 5 is the only value that tells the two apart.
    s.ApplyDefaultSet(TDefaultCoefSet::O2_4OXV);
    s.ApplyDefaultSet(TDefaultCoefSet::CO_ZM4DT);
    s.ApplyDefaultSet(TDefaultCoefSet::H2S_ZM4DT);
    s.CoefCHEM3 = s.CoefCO;
    // A comma as decimal separator, which the conversion accepts and sends as 0.5 in CHEM3's
    // CoefD[0].
    s.CoefCHEM3[5] = QStringLiteral("0,5");
    return s;
}

} // namespace

TEST(ProgramSequence, CompleteRunWritesEveryStepInOrderAndTheDetectorHoldsThePreset)
{
    // Runs once per layout: the extended gas write carries 120 bytes, the basic one 20.
    for (bool extended : {true, false}) {
        SimDetector d(extended);
        TPresetState s = d.ReadOut();
        Fill(s);
        const TProgramReport r = d.Run(s);
        ASSERT_EQ(r.Outcome, TProgramOutcome::Done);
        EXPECT_EQ(r.LastStep, ssSendDone);
        EXPECT_EQ(StepCaption(r.LastStep), QStringLiteral("Done"));
        EXPECT_EQ(r.Codes, kAllCodes);
        // The log is erased exactly once per complete run.
        EXPECT_EQ(d.Erased, 1);
        EXPECT_EQ(d.Sent[4].Payload.size(), extended ? 120u : 20u);

        const TAllInfo &h = d.Det.Settings();
        // Read back from the detector: CH4 and CO2 alarms arrive as hundredths (0.5 → 50, 3.5 →
        // 350), O2 and H2S as tenths (19.5 → 195, 10.5 → 105), CO unscaled.
        EXPECT_EQ(+h.LogPeriod, 15);
        EXPECT_EQ(+h.LangMode, 2);
        EXPECT_EQ(+h.DeviceNum, 4321);
        // Stored as seconds, one day (86400 s) before kNow, as Fill set it.
        EXPECT_EQ(+h.DeviceManufDate, 1577836800u - 86400u);
        const TGasSettings &g = h.GasSettings;
        EXPECT_EQ(+g.Alarm1.CH4, 50);
        EXPECT_EQ(+g.Alarm2.CH4, 125);
        EXPECT_EQ(+g.Alarm1.CO2, 200);
        EXPECT_EQ(+g.Alarm2.CO2, 350);
        EXPECT_EQ(+g.Alarm1.O2, 195);
        EXPECT_EQ(+g.Alarm1.CO, 20);
        EXPECT_EQ(+g.Alarm2.CO, 100);
        // The two layouts' flag words differ only by 0x10.
        EXPECT_EQ(+g.Flags, extended ? 0x5Fu : 0x4Fu);
        // Only the extended layout carries an H2S alarm, so it is checked there alone.
        if (extended) {
            EXPECT_EQ(+g.Alarm1.H2S, 105);
        }
        // Expected coefficients are those of the default sets Fill applied.
        EXPECT_FLOAT_EQ(h.CoefO2.dT, 0.77703732252121f);
        EXPECT_EQ(+h.CoefO2.dPRS, 14u);
        EXPECT_FLOAT_EQ(h.CoefO2.CoefP[0], 180.1f);
        EXPECT_EQ(+h.CoefO2.CoefP[4], 0.0f);
        EXPECT_FLOAT_EQ(h.CoefCO.CoefD[0], -1210.0f);
        EXPECT_FLOAT_EQ(h.CoefH2S.CoefT[3], -0.000002197f);
        EXPECT_FLOAT_EQ(h.CoefCHEM3.CoefD[0], 0.5f); // "0,5" sent as 0.5
        // The tenth request carries kNow's seconds, 1577836800 = 0x5E0BE100, low byte first.
        EXPECT_EQ(d.Sent[9].Payload, (std::vector<uint8_t>{0x00, 0xE1, 0x0B, 0x5E}));
    }
}

TEST(ProgramSequence, RefusedStepStopsTheRunThere)
{
    // The refused code is the eighth entry of kAllCodes, so r.Codes holds the first eight entries
    // with the refused one last.
    SimDetector d(true);
    d.Det.Refuse(code::WriteCoefH2S);
    TPresetState s = d.ReadOut();
    Fill(s);
    // The detector clock must stay where it was, which shows the steps after the refusal, the time
    // write among them, were never sent.
    const uint32_t clockBefore = d.Det.Settings().Time;
    const TProgramReport r = d.Run(s);
    EXPECT_EQ(r.Outcome, TProgramOutcome::Refused);
    EXPECT_EQ(r.LastStep, ssSendCoefH2S);
    EXPECT_EQ(StepCaption(r.LastStep), QStringLiteral("Set coef. H2S"));
    EXPECT_EQ(r.Codes, std::vector<uint8_t>(kAllCodes.begin(), kAllCodes.begin() + 8));
    // Nor was the log erased.
    EXPECT_EQ(d.Erased, 0);
    EXPECT_EQ(+d.Det.Settings().Time, clockBefore);
}

TEST(ProgramSequence, ValueThatDoesNotConvertIsRefusedBeforeAnythingIsSent)
{
    // Not a number, and numbers beyond single precision (a cast would send +Inf).
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("1e39"), QStringLiteral("-3.5e38")}) {
        // Each bad value gets a fresh detector, so the byte comparison below starts from untouched
        // settings.
        SimDetector d(true);
        TPresetState s = d.ReadOut();
        Fill(s);
        // Row 2 of CHEM3 is the bad cell; the run stops at the CHEM3 step although every earlier
        // step holds good values, because values are converted before the first request goes out.
        s.CoefCHEM3[2] = bad;
        s.CoefO2[18] = QStringLiteral("not sent"); // the hidden P4 row is never parsed
        const TAllInfo before = d.Det.Settings();
        const TProgramReport r = d.Run(s);
        EXPECT_EQ(r.Outcome, TProgramOutcome::ConversionFailed) << bad.toStdString();
        EXPECT_EQ(r.LastStep, ssSendCoefCHEM3);
        EXPECT_TRUE(r.Codes.empty());
        // Whole-record byte comparison: not one setting changed.
        EXPECT_EQ(std::memcmp(&before, &d.Det.Settings(), sizeof before), 0);
    }
}

TEST(ProgramSequence, WindowStepperStillStopsAtTheCellThatIsNoNumber)
{
    SimDetector d(true);
    TPresetState s = d.ReadOut();
    Fill(s);
    s.CoefCHEM3[2] = QStringLiteral("abc");
    // Drives the step-by-step API instead of RunProgramSequence; Advance takes no Io, so nothing
    // is sent, and the loop ends when a step does not run or fails to convert.
    TProgramSequence seq;
    seq.Start();
    TProgramSequence::TStepResult step;
    do
        step = seq.Advance(s, d.EE, true, kNow);
    while (step.Ran && !step.ConversionFailed);
    // The stepper reports the failure at the same CHEM3 step as RunProgramSequence.
    EXPECT_TRUE(step.ConversionFailed);
    EXPECT_EQ(step.Step, ssSendCoefCHEM3);
}

TEST(ProgramSequence, ReadOutsDoNotExtendTheTimeForAnAnswer)
{
    SimDetector d(true);
    TPresetState s = d.ReadOut();
    Fill(s);
    // A detector that answers every request with a read-out only.
    int waits = 0;
    // Each wait sleeps at most 5 ms and returns a read-out answer, never the answer to the pending
    // write; if such answers restarted the timeout the run would never end.
    d.Io.WaitAnswer = [&](std::chrono::milliseconds timeout) -> std::optional<std::vector<uint8_t>> {
        ++waits;
        std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(5)));
        return std::vector<uint8_t>{code::ReadAllSettings, 0};
    };
    const auto start = std::chrono::steady_clock::now();
    // The 50 ms timeout bounds the whole wait for a step: stray answers keep arriving, yet the run
    // gives up at the first step with NoAnswer.
    const TProgramReport r = RunProgramSequence(s, d.EE, true, d.Io, std::chrono::milliseconds(50));
    EXPECT_EQ(r.Outcome, TProgramOutcome::NoAnswer);
    EXPECT_EQ(r.LastStep, ssSendLog);
    // The 5 s bound only catches a run that never ends; more than one wait shows the stray answers
    // were read and dropped rather than ending the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_GT(waits, 1);
}

TEST(ProgramSequence, AutoIncrementProgramsConsecutiveNumbersUpTo65000)
{
    SimDetector d(true);
    TPresetState s = d.ReadOut();
    Fill(s);
    s.AutoIncrement = true;
    s.DeviceNum.Set(100);
    // With AutoIncrement each complete run writes the current number and then moves the window's
    // number up by one.
    ASSERT_EQ(d.Run(s).Outcome, TProgramOutcome::Done);
    EXPECT_EQ(+d.Det.Settings().DeviceNum, 100);
    ASSERT_EQ(d.Run(s).Outcome, TProgramOutcome::Done);
    EXPECT_EQ(+d.Det.Settings().DeviceNum, 101);
    // Two runs starting from 100 leave the window at 102.
    EXPECT_EQ(s.DeviceNum.Value, 102);

    // 65000 is the top: a run at it leaves the number at 65000 instead of moving past it.
    s.DeviceNum.Set(65000);
    ASSERT_EQ(d.Run(s).Outcome, TProgramOutcome::Done);
    EXPECT_EQ(s.DeviceNum.Value, 65000);
}

TEST(ProgramSequence, NoAnswerIsReportedAtTheStep)
{
    SimDetector d(true);
    TPresetState s = d.ReadOut();
    Fill(s);
    // An Io that never answers; the run stops at its first step, ssSendLog.
    d.Io.WaitAnswer = [](std::chrono::milliseconds) { return std::optional<std::vector<uint8_t>>(); };
    const TProgramReport r = d.Run(s);
    EXPECT_EQ(r.Outcome, TProgramOutcome::NoAnswer);
    EXPECT_EQ(r.LastStep, ssSendLog);
}

TEST(ProgramSequence, StrayAnswersAfterDoneFindNoStep)
{
    SimDetector d(true);
    TPresetState s = d.ReadOut();
    TProgramSequence seq;
    seq.Start();
    // Twelve Advance calls take the sequence through all its steps to ssSendDone, each one
    // reporting that it ran.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(seq.Advance(s, d.EE, true, kNow).Ran);
    EXPECT_EQ(seq.Step(), ssSendDone);
    // Once at Done, a further Advance does nothing and the step stays put, so a late answer cannot
    // restart the run.
    EXPECT_FALSE(seq.Advance(s, d.EE, true, kNow).Ran);
    EXPECT_EQ(seq.Step(), ssSendDone);

    // An answer is a request code followed by a status byte: 0 accepts, 1 refuses, and an answer
    // without the status byte is not accepted.
    const uint8_t ok[] = {20, 0}, refused[] = {20, 1}, bare[] = {20};
    EXPECT_TRUE(TProgramSequence::AnswerAccepted(ok, 2));
    EXPECT_FALSE(TProgramSequence::AnswerAccepted(refused, 2));
    EXPECT_FALSE(TProgramSequence::AnswerAccepted(bare, 1));
}

TEST(PresetGasMessage, AmplifiersReadOutAreWrittenBackUnchanged)
{
    struct Case {
        uint8_t chem3, h2s;
    };
    // 35k and 14k as the lists offer them; 3 is a code no list entry stands for.
    for (const Case c : {Case{16, 16}, Case{4, 64}, Case{3, 3}}) {
        // Each case starts from the simulator's default extended settings with only the two
        // amplifier bytes changed.
        TAllInfo ee = sim::DefaultSettings(sim::DetectorConfig{true, 1});
        ee.GasSettings.Flags |= flags::Chem3; // the custom cell is "NO"
        ee.GasSettings.OptionFlags[opt::Chem3Amp] = c.chem3;
        ee.GasSettings.OptionFlags[opt::H2SAmp] = c.h2s;
        TPresetState s = TPresetState::Created(kNow);
        s.ShowReadout(ee, true, '.');
        ASSERT_TRUE(s.CO2Enabled && s.H2SEnabled);
        // The request must carry the read-out amplifier bytes unchanged, even code 3 that no list
        // entry maps to, so programming without touching the amplifier lists does not alter them.
        const Request r = PresetGasRequest(s, ee, true);
        TGasSettings sent{};
        ASSERT_EQ(r.Payload.size(), sizeof sent);
        std::memcpy(&sent, r.Payload.data(), sizeof sent);
        EXPECT_EQ(+sent.OptionFlags[opt::Chem3Amp], +c.chem3);
        EXPECT_EQ(+sent.OptionFlags[opt::H2SAmp], +c.h2s);
    }
}

TEST(PresetGasMessage, ExtendedCustomNOWithAmplifier14k)
{
    TAllInfo ee = sim::DefaultSettings(sim::DetectorConfig{true, 1});
    uint8_t *o = ee.GasSettings.OptionFlags;
    // Every option byte gets a distinct marker value, as do ChemType and the reserved bytes, so
    // the test can tell which bytes the request rewrites and which it copies from the read-out.
    for (int i = 0; i < 40; ++i)
        o[i] = uint8_t(0xA0 + i);
    // Byte 9 starts with all bits set so clearing a single bit shows up.
    o[9] = 0xFF;
    ee.GasSettings.ChemType = 0x5A;
    for (int i = 0; i < 52; ++i)
        ee.GasSettings.ReserverdBytes[i] = uint8_t(i);
    // Kept to compare the untouched bytes against once the request is built.
    const TAllInfo before = ee;

    TPresetState s = TPresetState::Created(kNow);
    s.CO2Enabled = true;
    s.CO2SensorType = 1;
    s.CHEM3SensorAMP = 3; // "14k"
    s.H2SEnabled = true;
    s.H2SSensorAMP = 4; // "35k"
    s.Alarm1CO2.Set(2.5f);
    s.Alarm2CO2.Set(5.0f);
    // Switching CO to mg/m3 converts the shown alarms; the values set afterwards are in mg/m3 and
    // go out converted back.
    s.CODimension = kUnitMg;
    s.CODimensionChange();
    s.Alarm1CO.Set(23);
    s.Alarm2CO.Set(2329);
    s.H2SDimension = kUnitMg;
    s.H2SDimensionChange();
    s.COTitle = 2;
    s.CH4Type = 2;
    s.DisplayModel2 = true;
    s.SensAutoZero = true;
    s.COComboSensor = true;
    s.H2SBias = 13;
    s.H2SBiasNegative = true;
    s.CHEM3Bias = 0;
    s.RangeCO = 1;

    const Request r = PresetGasRequest(s, ee, true);
    ASSERT_EQ(r.Code, 20);
    ASSERT_EQ(r.Payload.size(), 120u);
    TGasSettings g;
    std::memcpy(&g, r.Payload.data(), sizeof g);
    EXPECT_EQ(+g.Flags, 0x02u | 0x40u | 0x10u | 0x20u);
    // CO2 alarms in hundredths: 2.5 → 250, 5.0 → 500.
    EXPECT_EQ(+g.Alarm1.CO2, 250);
    EXPECT_EQ(+g.Alarm2.CO2, 500);
    EXPECT_EQ(+g.Alarm1.CO, 20); // 23 mg/m3 with the CO factor
    // Converted the same way, 2329 mg/m3 goes out as 2000.
    EXPECT_EQ(+g.Alarm2.CO, 2000);
    const uint8_t *go = g.OptionFlags;
    EXPECT_EQ(go[0], 4);  // 14k
    EXPECT_EQ(go[1], 16); // 35k
    EXPECT_EQ(go[2], 0x01 | 0x02 | 0x04 | 0x10 | 0x80);
    EXPECT_EQ(go[3], 2);
    EXPECT_EQ(go[4], 1);
    EXPECT_EQ(go[5], 0x00); // "24" negative: 0x6000
    EXPECT_EQ(go[6], 0x60);
    EXPECT_EQ(go[7], 0x01);
    EXPECT_EQ(go[8], 0x00);
    EXPECT_EQ(go[9], 0xBF); // only the CO-slot H2S bit cleared
    // Bytes 10 to 39, ChemType and the reserved area must come through exactly as read out.
    for (int i = 10; i < 40; ++i)
        EXPECT_EQ(go[i], before.GasSettings.OptionFlags[i]) << i;
    EXPECT_EQ(+g.ChemType, 0x5A);
    EXPECT_EQ(0, std::memcmp(g.ReserverdBytes, before.GasSettings.ReserverdBytes, 52));
    // The amplifier codes stay in the window's record.
    EXPECT_EQ(+ee.GasSettings.OptionFlags[0], 4);
    EXPECT_EQ(+ee.GasSettings.OptionFlags[1], 16);

    // Sensor type "NO2" programs the slot as CO2: no custom bit, amplifier 0.
    s.CO2SensorType = 2;
    // Built again from the same window and from the record the first call wrote into.
    std::memcpy(&g, PresetGasRequest(s, ee, true).Payload.data(), sizeof g);
    EXPECT_EQ(+g.Flags & 0x40u, 0u);
    EXPECT_EQ(+g.OptionFlags[0], 0);
}

TEST(PresetGasMessage, COTitleBeyondTheListGoesOutAsATypedName)
{
    // The detector window's H2S and NH3 titles are not in this window's
    // list: read out they show as CO; set anyway they write no gas of their own.
    TAllInfo ee = sim::DefaultSettings(sim::DetectorConfig{true, 1});
    // Marks the read-out's CHEM3 gas as H2S, a title this window's list does not hold, so the
    // read-out falls back to title 0.
    ee.GasSettings.OptionFlags[opt::Chem3Gas] = opt::COGasH2S;
    TPresetState s = TPresetState::Created(kNow);
    s.ShowReadout(ee, true, '.');
    EXPECT_EQ(s.COTitle, 0);
    // Titles 4, 5 and no selection all lie outside the list; each must still set the display bits
    // 0x38 and auto-zero and leave the H2S gas bit clear.
    for (const int title : {4, 5, kNoSelection}) {
        s.COTitle = title;
        s.SensAutoZero = true;
        // A fresh copy per title, so one request's writes into the record cannot carry over to the
        // next.
        TAllInfo copy = ee;
        TGasSettings g;
        std::memcpy(&g, PresetGasRequest(s, copy, true).Payload.data(), sizeof g);
        EXPECT_EQ(g.OptionFlags[opt::Display] & 0x38, 0x38) << title;
        EXPECT_EQ(+g.OptionFlags[opt::Sensor], +opt::AutoZero) << title;
        EXPECT_EQ(g.OptionFlags[opt::Chem3Gas] & opt::COGasH2S, 0) << title;
    }
}

TEST(PresetGasMessage, BasicLayoutAndCH4InLel)
{
    // An all-zero record and the basic layout, so every byte of the 20-byte request comes from the
    // window.
    TAllInfo ee{};
    TPresetState s = TPresetState::Created(kNow);
    s.CH4Enabled = s.O2Enabled = s.COEnabled = s.H2SEnabled = true;
    s.RangeCO = 1;
    s.Alarm1CH4.Set(1.0f);
    s.Alarm2CH4.Set(5.0f);
    s.CH4Dimension = kUnitLel;
    s.CH4DimensionChange(); // 22.73 and 113.65 LEL
    s.Alarm1CO2.Set(1.0f);
    s.Alarm2CO2.Set(1.0f);
    s.Alarm1O2.Set(19.5f);
    s.Alarm2O2.Set(18.0f);
    s.Alarm1CO.Set(20);
    s.Alarm2CO.Set(100);
    // Although CH4 is shown in LEL, the request converts back: 1.0 and 5.0 go out as 100 and 500.
    const Request r = PresetGasRequest(s, ee, false);
    // As little-endian 16-bit words: 100, 100, 195, 20, then 500, 100, 180, 100, then 0x1D and 0;
    // the alarm-1 values of CH4, CO2, O2 and CO come first, then their alarm-2 values, then the
    // flags.
    const std::vector<uint8_t> expected{100, 0, 100, 0, 195, 0, 20,   0, 0xF4, 0x01,
                                        100, 0, 180, 0, 100, 0, 0x1D, 0, 0,    0};
    EXPECT_EQ(r.Payload, expected);
}

TEST(PresetCoefMessages, O2CarriesBatteryCapacityInsteadOfP4)
{
    TPresetState s = TPresetState::Created(kNow);
    s.ApplyDefaultSet(TDefaultCoefSet::O2_O2A3);
    s.CoefO2[18] = QStringLiteral("123");
    // With battery on, the last four of the 76 bytes take a non-zero value; with it off they are
    // zero, while the coefficients before them are the same either way.
    for (bool battery : {true, false}) {
        const Request r = PresetCoefO2Request(s.CoefO2, battery);
        ASSERT_EQ(r.Payload.size(), 76u);
        const std::vector<uint8_t> tail(r.Payload.end() - 4, r.Payload.end());
        EXPECT_EQ(tail,
                  battery ? std::vector<uint8_t>({0x00, 0xEE, 0xEC, 0x46}) : std::vector<uint8_t>(4, 0));
        TAICoefO2 c;
        std::memcpy(&c, r.Payload.data(), sizeof c);
        EXPECT_FLOAT_EQ(c.CoefP[1], 4.1f);
        EXPECT_FLOAT_EQ(c.TarAmp, 1.0f);
    }
    // An empty cell is not a number, so building the O2 request throws ConversionError.
    s.CoefO2[3] = QString();
    EXPECT_THROW(PresetCoefO2Request(s.CoefO2, false), ConversionError);
}
