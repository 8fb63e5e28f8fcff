#pragma once
// The texts of decoded datalog rows: column headers, event, parameter and
// sensor-state texts. The translatable ones go through the Qt translation
// hook in the context "TLogRecordDecoder"; the fixed ones are plain literals
// in the decoder.
#include "LogFormat.h"

#include <array>
#include <string>

namespace ulk::datalog
{

struct TLogTexts {
    std::array<std::string, kColumnCount> Headers;
    std::array<std::string, 39> Events; // by record type 0..38
    std::array<std::string, 8> StateBits;
    std::string ChangeFromPC, RangeLow, RangeHigh;
    std::string Entered;
    std::string ChargeCap, ChargeVolt, ChargeTime;
    std::string CalMeas, CalPoint, CalError;
    std::string AlarmOld, AlarmNew, AlarmWarning, AlarmDanger;

    // The texts in the current user-interface language (the built-in English
    // when no translation is installed, as in ulkctl).
    static TLogTexts Current();
};

} // namespace ulk::datalog
