#include "LogTexts.h"

#include <QCoreApplication>

namespace ulk::datalog
{

namespace
{

#define TR(text) QT_TRANSLATE_NOOP("TLogRecordDecoder", text)

const char *const kHeaders[kColumnCount] = {
    "№",        "Date",    "Time",          "Events",     "CH4 % vol",     "CO2 % vol",     "CO ppm",
    "O2 % vol", "H2S ppm", TR("Press kPa"), TR("Temp C"), TR("State CH4"), TR("State CO2"), TR("Work time"),
    "V",        TR("Cap"),
};
// Columns whose header is translated.
constexpr bool kHeaderTranslated[kColumnCount] = {false, true, true, true, false, false, false, false,
                                                  false, true, true, true, true,  true,  false, true};
// Marked for extraction; the array above holds the same literals.
[[maybe_unused]] const char *const kHeaderMarks[] = {TR("Date"), TR("Time"), TR("Events")};

const char *const kEvents[39] = {
    TR("Measurement"),      TR("Battery empty"),         TR("Change settings"),      TR("Flashlight ON"),
    TR("Flashlight OFF"),   TR("Setting the time"),      TR("Charge start"),         TR("Charge done"),
    TR("Charge break"),     TR("Switching on"),          TR("Switching off"),        TR("Unlocking device"),
    TR("Invalid password"), TR("Changing the password"), TR("Setting menu"),         TR("Connecting to a PC"),
    TR("Calibration CH4"),  TR("Calibration CO2"),       TR("Calibration CH4"),      TR("Calibration CO2"),
    TR("Calibration CO"),   TR("Calibration CO"),        TR("Calibration O2"),       TR("Calibration O2"),
    TR("Change range"),     TR("Change range"),          TR("Change alarm CH4"),     TR("Change alarm CO2"),
    TR("Change alarm CO"),  TR("Change alarm O2"),       TR("Change alarm CH4"),     TR("Change alarm CO2"),
    TR("Change alarm CO"),  TR("Change alarm O2"),       TR("Change alarm H2S"),     TR("Change alarm H2S"),
    TR("Calibration H2S"),  TR("Calibration H2S"),       TR("Sensors Zero Changed"),
};

const char *const kStateBits[8] = {
    TR("Self-test "),
    TR("Sharp change "),
    TR("Levels below "),
    TR("Non-static mode "),
    TR("Dynamic mode "),
    TR("The sharp drop "),
    TR("Exceeding the boundaries "),
    TR("Failure "),
};

std::string Tr(const char *text)
{
    return QCoreApplication::translate("TLogRecordDecoder", text).toStdString();
}

} // namespace

TLogTexts TLogTexts::Current()
{
    TLogTexts t;
    for (int i = 0; i < kColumnCount; ++i)
        t.Headers[i] = kHeaderTranslated[i] ? Tr(kHeaders[i]) : kHeaders[i];
    for (int i = 0; i < 39; ++i)
        t.Events[i] = Tr(kEvents[i]);
    for (int i = 0; i < 8; ++i)
        t.StateBits[i] = Tr(kStateBits[i]);
    t.ChangeFromPC = Tr(TR("Change gas settings from PC"));
    t.RangeLow = Tr(TR("Set range to LOW"));
    t.RangeHigh = Tr(TR("Set range to HIGH"));
    t.Entered = Tr(TR("Entered: "));
    t.ChargeCap = Tr(TR(" Cap: "));
    t.ChargeVolt = Tr(TR("   Volt: "));
    t.ChargeTime = Tr(TR("   Time: "));
    t.CalMeas = Tr(TR("Meas: "));
    t.CalPoint = Tr(TR("  Point: "));
    t.CalError = Tr(TR("  Error!"));
    t.AlarmOld = Tr(TR("Old: "));
    t.AlarmNew = Tr(TR("    New: "));
    t.AlarmWarning = Tr(TR("Warning alarm "));
    t.AlarmDanger = Tr(TR("Danger alarm "));
    return t;
}

} // namespace ulk::datalog
