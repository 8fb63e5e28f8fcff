#pragma once
// Programming a detector from the preset window's values: one message per
// step, the next step only after the detector acknowledged the previous one.
// The window advances the sequence from its timer; ulkctl drives the same
// steps synchronously with RunProgramSequence.
#include "Catalogue.h"
#include "PresetState.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ulk
{

enum TSendSteps : std::uint8_t {
    ssInit,
    ssSendLog,
    ssSendLang,
    ssSendManuf,
    ssSendNum,
    ssSendGas,
    ssSendCoefO2,
    ssSendCoefCO,
    ssSendCoefH2S,
    ssSendCoefCHEM3,
    ssSendTime,
    ssSendEraseLog,
    ssSendDone,
};

// The status-bar text of a step ("Set log period", ..., "Done"); empty for ssInit.
QString StepCaption(TSendSteps step);
QString ConversionErrorText(); // "Conversion error!"
QString StepErrorText();       // "Error"

// Single-precision 30327.0 (bytes 00 EE EC 46) where the O2 message would
// carry P4, when "Set Battery Capacity 1850mAh" is ticked.
constexpr float kBatteryCapacity1850 = 30327.0f;

// The gas-settings message (code 20): 20 bytes for a basic detector, 120 for
// an extended one built on ee's gas settings. Stores the amplifier codes into
// ee first, as the window keeps them. Throws ConversionError for an alarm
// text that is not a number.
Request PresetGasRequest(const TPresetState &s, TAllInfo &ee, bool extended);
// Code 22 from the O2 table's rows TarOfs to P3; the last four bytes carry
// the battery capacity or 0, never the hidden P4 row.
Request PresetCoefO2Request(const std::vector<QString> &texts, bool batteryCapacity1850);
// Codes 21, 38, 39 from a CO-layout table.
Request PresetCoefCellRequest(std::uint8_t code, const std::vector<QString> &texts);

// The message of one step, or nullopt for ssSendDone and beyond (ssSendDone
// advances the device number when auto-increment is on). Throws
// ConversionError when a table cell or alarm text is not a number.
std::optional<Request> StepMessage(TSendSteps step, TPresetState &s, TAllInfo &ee, bool extended,
                                   LocalTime now);

class TProgramSequence
{
public:
    struct TStepResult {
        bool Ran = false; // false: idle (before Start, or after Done)
        TSendSteps Step = ssInit;
        std::optional<Request> Message; // to send; none for Done
        bool ConversionFailed = false;  // nothing to send; the run waits here
    };

    void Start() { FStep = ssInit; }
    TSendSteps Step() const { return FStep; }
    bool Running() const { return FStep != ssInit && FStep < ssSendDone; }

    // One timer tick: advance to the next step and build its message.
    TStepResult Advance(TPresetState &s, TAllInfo &ee, bool extended, LocalTime now);

    // What an answer (other than a settings read-out) does to the run: a
    // status byte 0 advances it, anything else stops it with "Error".
    static bool AnswerAccepted(const std::uint8_t *packet, std::size_t dataSize);

private:
    TSendSteps FStep = ssInit;
};

// A synchronous run for ulkctl and the tests.
struct TProgramIo {
    std::function<bool(const Request &)> Send;
    // The next answer packet (code at offset 0), or nullopt after `timeout`.
    std::function<std::optional<std::vector<std::uint8_t>>(std::chrono::milliseconds timeout)> WaitAnswer;
    std::function<LocalTime()> Now = LocalNow;
    std::function<void(std::chrono::milliseconds)> Pause; // between answer and next step
};

enum class TProgramOutcome { Done, Refused, ConversionFailed, NoAnswer, SendFailed };

struct TProgramReport {
    TProgramOutcome Outcome = TProgramOutcome::Done;
    TSendSteps LastStep = ssInit;    // the step the run ended at
    std::vector<TSendSteps> Steps;   // every step performed, in order
    std::vector<std::uint8_t> Codes; // every code sent, in order
};

// The first step whose message cannot be built (a value that is not a
// number), or nullopt when every step's can.
std::optional<TSendSteps> FirstUnconvertibleStep(const TPresetState &s, const TAllInfo &ee, bool extended);

// Runs every step from the first, each 100 ms after the previous answer.
// Nothing is sent when a value does not convert (ConversionFailed, LastStep
// names the step, Steps is empty). A step waits `answerTimeout` on the
// monotonic clock for its answer, the erase step at least
// kEraseAnswerTimeout; read-outs coming meanwhile do not count.
TProgramReport RunProgramSequence(TPresetState &s, TAllInfo &ee, bool extended, TProgramIo &io,
                                  std::chrono::milliseconds answerTimeout = std::chrono::seconds(5),
                                  std::chrono::milliseconds pause = std::chrono::milliseconds(100));

// How long a step may wait for its answer before it is reported as stalled;
// erasing the datalog's flash takes the detector longer.
constexpr std::chrono::milliseconds kStepStallTimeout{5000};
constexpr std::chrono::milliseconds kEraseAnswerTimeout{30000};

} // namespace ulk
