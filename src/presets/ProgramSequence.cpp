/*
 * Builds one detector message per programming step from the preset state, and runs the steps in
 * order. StepMessage maps a step to its request through the gas and coefficient helpers.
 * TProgramSequence only holds the current step and moves it on by one; sending and answer handling
 * are left to its caller. RunProgramSequence is such a caller. It first dry-runs every step on
 * copies, then sends each message through TProgramIo, waits for an answer that is not a read-out,
 * and stops at the first failure.
 */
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

// Converts each cell with toStdString (UTF-8) for the table parsers, keeping the order and the
// count.
std::vector<std::string> ToStd(const std::vector<QString> &texts)
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out.push_back(t.toStdString());
    return out;
}

} // namespace

QString StepCaption(TSendSteps step)
{
    // Indexed directly by the step's value, so the entries must follow the TSendSteps order; the
    // empty first entry stands for ssInit.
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
    // A value past ssSendDone would read beyond the table; ssInit gets an empty text.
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
    return GasSettingsRequest(s.GasControls(extended), ee, extended, kPresetGasMessage);
}

Request PresetCoefO2Request(const std::vector<QString> &texts, bool batteryCapacity1850)
{
    // The hidden P4 row is neither parsed nor sent.
    std::vector<std::string> rows = ToStd(texts);
    // Fewer texts than the O2 rows are padded with empty strings, and more are cut off. The hidden
    // row is then forced to "0" so that it always converts; its parsed value is overwritten just
    // below.
    rows.resize(kPresetO2Rows);
    rows[kCoefO2HiddenRow] = std::string(1, '0');
    TAICoefO2 c = CoefO2FromTexts(rows);
    // P4 carries 30327.0 when the battery box is ticked, otherwise 0.0.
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
        // Done sends nothing, but with auto-increment on it moves the number on, for example from
        // 41 to 42 for the next detector. FirstUnconvertibleStep stops before this step, so its
        // checks never increment the number.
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
    // Once at ssSendDone the sequence stays there until Start; further calls return Ran false.
    if (FStep >= ssSendDone)
        return r; // a stray answer after Done finds no step
    FStep = TSendSteps(FStep + 1);
    r.Ran = true;
    r.Step = FStep;
    try {
        // The step has already advanced when conversion throws, so Step names the failing step and
        // Message stays empty.
        r.Message = StepMessage(FStep, s, ee, extended, now);
    } catch (const ConversionError &) {
        r.ConversionFailed = true;
    }
    return r;
}

bool TProgramSequence::AnswerAccepted(const std::uint8_t *packet, std::size_t dataSize)
{
    // An answer that does not decode as an acknowledgement counts as refused, the same as one
    // whose Ok() is false.
    const std::optional<Ack> ack = DecodeAck(packet, dataSize);
    return ack && ack->Ok();
}

std::optional<TSendSteps> FirstUnconvertibleStep(const TPresetState &s, const TAllInfo &ee, bool extended)
{
    // Built on copies: the checks change neither the values nor the record.
    TPresetState state = s;
    // The gas step writes amplifier codes into the record, so ee is copied too.
    TAllInfo record = ee;
    for (int step = ssInit + 1; step < ssSendDone; ++step) {
        try {
            // Only a thrown ConversionError matters here; the built message is discarded, and the
            // time step gets a default LocalTime instead of the clock.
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
    // After ssSendDone, which yields no message, the next Advance returns Ran false and the run
    // ends as Done. Steps therefore ends with ssSendDone, while Codes holds only the codes
    // actually sent.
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
        // The deadline is fixed before waiting, so read-outs only use up time. With 5000 ms, a
        // read-out arriving after 2 s leaves about 3000 ms for the real answer. The erase step
        // waits max(answerTimeout, 30000 ms).
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::optional<std::vector<std::uint8_t>> answer;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A deadline that has already passed counts as no answer, without calling WaitAnswer.
            answer = left.count() > 0 ? io.WaitAnswer(left) : std::nullopt;
            // Only settings read-outs are skipped; an empty packet ends the wait and goes on to
            // AnswerAccepted.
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
        // Without an io.Pause, the thread itself sleeps for the pause.
        if (io.Pause)
            io.Pause(pause);
        else
            std::this_thread::sleep_for(pause);
    }
    report.Outcome = TProgramOutcome::Done;
    return report;
}

} // namespace ulk
