#include "ProgramSequence.h"

#include "CoefRows.h"
#include "ConversionError.h"
#include "Options.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <thread>

namespace ulk
{

namespace
{

std::vector<std::string> ToStd(const std::vector<QString> &texts)
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out.push_back(t.toStdString());
    return out;
}

// The custom channel is programmed as a custom cell only for "NO".
constexpr int kSensorTypeNO = 1;

} // namespace

QString StepCaption(TSendSteps step)
{
    static const char *const captions[] = {
        "",
        QT_TRANSLATE_NOOP("TPresetForm", "Set log period"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set language"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set production date"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set device №"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set gas sensors"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set coef. O2"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set coef. CO"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set coef. H2S"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set Coef. CHEM3"),
        QT_TRANSLATE_NOOP("TPresetForm", "Set time"),
        QT_TRANSLATE_NOOP("TPresetForm", "Clear log"),
        QT_TRANSLATE_NOOP("TPresetForm", "Done"),
    };
    if (step == ssInit || step > ssSendDone)
        return QString();
    return QCoreApplication::translate("TPresetForm", captions[step]);
}

QString ConversionErrorText()
{
    return QCoreApplication::translate("TPresetForm", "Conversion error!");
}

QString StepErrorText()
{
    return QCoreApplication::translate("TPresetForm", "Error");
}

Request PresetGasRequest(const TPresetState &s, TAllInfo &ee, bool extended)
{
    uint8_t *eo = ee.GasSettings.OptionFlags;
    // An amplifier list with nothing selected (a code it does not offer)
    // keeps the byte as read.
    if (s.CO2Enabled && (s.CO2SensorType != kSensorTypeNO || s.CHEM3SensorAMP >= 0))
        eo[opt::Chem3Amp] = s.CO2SensorType == kSensorTypeNO ? AmplifierCodeOf(s.CHEM3SensorAMP) : 0;
    if (extended && s.H2SEnabled && s.H2SSensorAMP >= 0)
        eo[opt::H2SAmp] = AmplifierCodeOf(s.H2SSensorAMP);

    TAIAlarm a1{}, a2{};
    a1.CH4 = CH4AlarmStored(s.Alarm1CH4.Get(), s.CH4DimensionSelected);
    a2.CH4 = CH4AlarmStored(s.Alarm2CH4.Get(), s.CH4DimensionSelected);
    // The custom channel in hundredths, whatever its sensor type.
    a1.CO2 = uint16_t(Round(static_cast<long double>(s.Alarm1CO2.Get()) * 100));
    a2.CO2 = uint16_t(Round(static_cast<long double>(s.Alarm2CO2.Get()) * 100));
    a1.O2 = O2AlarmStored(s.Alarm1O2.Get());
    a2.O2 = O2AlarmStored(s.Alarm2O2.Get());
    a1.CO = COAlarmStored(s.Alarm1CO.Value, s.CODimensionSelected, kPresetCOFactor);
    a2.CO = COAlarmStored(s.Alarm2CO.Value, s.CODimensionSelected, kPresetCOFactor);

    uint32_t f = 0;
    if (s.CH4Enabled)
        f |= flags::CH4;
    if (s.CO2Enabled) {
        f |= flags::CO2;
        if (s.CO2SensorType == kSensorTypeNO)
            f |= flags::Chem3;
    }
    if (s.O2Enabled)
        f |= flags::O2;
    if (s.COEnabled)
        f |= flags::CO;
    if (extended && s.H2SEnabled)
        f |= flags::H2S;
    if (s.RangeCO == 1)
        f |= extended ? flags::RangeCO : flags::BasicRangeCO;

    if (!extended)
        return WriteBasicGasSettingsRequest(a1, a2, f);

    TGasSettings g = ee.GasSettings;
    a1.H2S = H2SAlarmStored(s.Alarm1H2S.Get(), s.H2SDimensionSelected);
    a2.H2S = H2SAlarmStored(s.Alarm2H2S.Get(), s.H2SDimensionSelected);
    g.Alarm1 = a1;
    g.Alarm2 = a2;
    g.Flags = f;

    uint8_t *o = g.OptionFlags;
    uint8_t display = 0;
    if (s.DisplayModel2)
        display |= opt::DisplayModel2;
    if (s.CODimensionSelected == kUnitMg)
        display |= opt::COInMg;
    if (s.H2SDimensionSelected == kUnitMg)
        display |= opt::H2SInMg;
    switch (s.COTitle) {
    case 0:
        break;
    case 1:
        display |= opt::COGasNO;
        break;
    case 2:
        display |= opt::COGasNO2;
        break;
    case 3:
        display |= opt::COGasSO2;
        break;
    default: // no title selected
        display |= opt::COGasNO | opt::COGasNO2 | opt::COGasSO2;
        break;
    }
    if (s.CH4DimensionSelected == kUnitLel)
        display |= opt::CH4InLel;
    if (s.COComboSensor)
        display |= opt::COH2SCombo;
    o[opt::Display] = display;
    // A gas type the list does not offer (nothing selected) is kept as read.
    if (s.CH4Type >= 0)
        o[opt::CH4Gas] = uint8_t(s.CH4Type);
    o[opt::Sensor] = s.SensAutoZero ? 1 : 0;
    const uint16_t h2sBias = BiasWordOf(s.H2SBias, s.H2SBiasNegative);
    const uint16_t chem3Bias = BiasWordOf(s.CHEM3Bias, s.Chem3BiasNegative);
    o[opt::H2SBias] = uint8_t(h2sBias & 0xFF);
    o[opt::H2SBias + 1] = uint8_t(h2sBias >> 8);
    o[opt::Chem3Bias] = uint8_t(chem3Bias & 0xFF);
    o[opt::Chem3Bias + 1] = uint8_t(chem3Bias >> 8);
    // None of this window's CO gas titles is H2S.
    o[opt::Chem3Gas] &= uint8_t(~opt::COGasH2S);
    return WriteGasSettingsRequest(g);
}

Request PresetCoefO2Request(const std::vector<QString> &texts, bool batteryCapacity1850)
{
    // The hidden P4 row is neither parsed nor sent.
    std::vector<std::string> rows = ToStd(texts);
    rows.resize(kPresetO2Rows);
    rows[kCoefO2HiddenRow] = std::string(1, '0');
    TAICoefO2 c = CoefO2FromTexts(rows);
    c.CoefP[4] = batteryCapacity1850 ? kBatteryCapacity1850 : 0.0f;
    return WriteCoefO2Request(c);
}

Request PresetCoefCellRequest(std::uint8_t code, const std::vector<QString> &texts)
{
    const TAICoefCO c = CoefCellFromTexts(ToStd(texts));
    return Request{code, RecordBytes(c)};
}

std::optional<Request> StepMessage(TSendSteps step, TPresetState &s, TAllInfo &ee, bool extended,
                                   LocalTime now)
{
    switch (step) {
    case ssSendLog:
        return WriteLogPeriodRequest(uint16_t(s.LogPeriod.Value));
    case ssSendLang:
        return WriteLanguageRequest(uint8_t(s.Language < 0 ? 0 : s.Language));
    case ssSendManuf:
        return WriteManufDateRequest(DateTimeToDeviceTime(s.ManufDate));
    case ssSendNum:
        return WriteDeviceNumRequest(uint16_t(s.DeviceNum.Value));
    case ssSendGas:
        return PresetGasRequest(s, ee, extended);
    case ssSendCoefO2:
        return PresetCoefO2Request(s.CoefO2, s.BattCapacity1850);
    case ssSendCoefCO:
        return PresetCoefCellRequest(code::WriteCoefCO, s.CoefCO);
    case ssSendCoefH2S:
        return PresetCoefCellRequest(code::WriteCoefH2S, s.CoefH2S);
    case ssSendCoefCHEM3:
        return PresetCoefCellRequest(code::WriteCoefCHEM3, s.CoefCHEM3);
    case ssSendTime:
        return WriteClockRequest(DateTimeToDeviceTime(now));
    case ssSendEraseLog:
        return EraseDatalogRequest();
    case ssSendDone:
        if (s.AutoIncrement)
            s.DeviceNum.Set(s.DeviceNum.Value + 1);
        return std::nullopt;
    case ssInit:
        break;
    }
    return std::nullopt;
}

TProgramSequence::TStepResult TProgramSequence::Advance(TPresetState &s, TAllInfo &ee, bool extended,
                                                        LocalTime now)
{
    TStepResult r;
    if (FStep >= ssSendDone)
        return r; // a stray answer after Done finds no step
    FStep = TSendSteps(FStep + 1);
    r.Ran = true;
    r.Step = FStep;
    try {
        r.Message = StepMessage(FStep, s, ee, extended, now);
    } catch (const ConversionError &) {
        r.ConversionFailed = true;
    }
    return r;
}

bool TProgramSequence::AnswerAccepted(const std::uint8_t *packet, std::size_t dataSize)
{
    const std::optional<Ack> ack = DecodeAck(packet, dataSize);
    return ack && ack->Ok();
}

std::optional<TSendSteps> FirstUnconvertibleStep(const TPresetState &s, const TAllInfo &ee, bool extended)
{
    // Built on copies: the checks change neither the values nor the record.
    TPresetState state = s;
    TAllInfo record = ee;
    for (int step = ssInit + 1; step < ssSendDone; ++step) {
        try {
            StepMessage(TSendSteps(step), state, record, extended, LocalTime{});
        } catch (const ConversionError &) {
            return TSendSteps(step);
        }
    }
    return std::nullopt;
}

TProgramReport RunProgramSequence(TPresetState &s, TAllInfo &ee, bool extended, TProgramIo &io,
                                  std::chrono::milliseconds answerTimeout, std::chrono::milliseconds pause)
{
    TProgramReport report;
    // Every value is checked before the first write: a run never stops
    // half-way for a value it could have refused at the start.
    if (const auto bad = FirstUnconvertibleStep(s, ee, extended)) {
        report.Outcome = TProgramOutcome::ConversionFailed;
        report.LastStep = *bad;
        return report;
    }
    TProgramSequence seq;
    seq.Start();
    for (;;) {
        const auto step = seq.Advance(s, ee, extended, io.Now ? io.Now() : LocalNow());
        if (!step.Ran)
            break;
        report.LastStep = step.Step;
        report.Steps.push_back(step.Step);
        if (step.ConversionFailed) {
            report.Outcome = TProgramOutcome::ConversionFailed;
            return report;
        }
        if (!step.Message)
            continue; // Done
        report.Codes.push_back(step.Message->Code);
        if (!io.Send(*step.Message)) {
            report.Outcome = TProgramOutcome::SendFailed;
            return report;
        }
        // Read-outs (code 18) are not answers to a step, and do not extend
        // the time it has for its answer.
        const auto timeout =
            step.Step == ssSendEraseLog ? std::max(answerTimeout, kEraseAnswerTimeout) : answerTimeout;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::optional<std::vector<std::uint8_t>> answer;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            answer = left.count() > 0 ? io.WaitAnswer(left) : std::nullopt;
            if (!answer || answer->empty() || (*answer)[0] != code::ReadAllSettings)
                break;
        }
        if (!answer) {
            report.Outcome = TProgramOutcome::NoAnswer;
            return report;
        }
        if (!TProgramSequence::AnswerAccepted(answer->data(), answer->size())) {
            report.Outcome = TProgramOutcome::Refused;
            return report;
        }
        if (io.Pause)
            io.Pause(pause);
        else
            std::this_thread::sleep_for(pause);
    }
    report.Outcome = TProgramOutcome::Done;
    return report;
}

} // namespace ulk
