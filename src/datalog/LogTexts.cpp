/*
 * Holds the source texts of the datalog decoder and turns them into a TLogTexts in the current
 * language. Every translatable string is marked with QT_TRANSLATE_NOOP in the context
 * "TLogRecordDecoder", so the translation tools collect it. Current() looks each one up at run
 * time through QCoreApplication::translate in that same context. A header flagged false in
 * kHeaderTranslated passes through unchanged, and a text with no loaded translation comes back as
 * its source literal.
 */
#include "LogTexts.h"

#include <QCoreApplication>

namespace ulk::datalog
{

namespace
{

// The array is indexed by grid column. The gas names, "№" and "V" read the same in every language
// and are flagged false below. Entries 1 to 3 are translated but are left unmarked here, and
// kHeaderMarks marks them instead.
const char *const kHeaders[kColumnCount] = {
    "№",
    "Date",
    "Time",
    "Events",
    "CH4 % vol",
    "CO2 % vol",
    "CO ppm",
    "O2 % vol",
    "H2S ppm",
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Press kPa"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Temp C"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "State CH4"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "State CO2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Work time"),
    "V",
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Cap"),
};
// Columns whose header is translated.
constexpr bool kHeaderTranslated[kColumnCount] = {false, true, true, true, false, false, false, false,
                                                  false, true, true, true, true,  true,  false, true};
// Marked for extraction; the array above holds the same literals.
[[maybe_unused]] const char *const kHeaderMarks[] = {QT_TRANSLATE_NOOP("TLogRecordDecoder", "Date"),
                                                     QT_TRANSLATE_NOOP("TLogRecordDecoder", "Time"),
                                                     QT_TRANSLATE_NOOP("TLogRecordDecoder", "Events")};

// The array is indexed by record type. Several texts appear at two neighbouring types: for
// example, types 16 and 18 are both "Calibration CH4". Such pairs share one translation entry and
// read alike in the grid.
const char *const kEvents[39] = {
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Measurement"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Battery empty"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change settings"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Flashlight ON"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Flashlight OFF"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Setting the time"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Charge start"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Charge done"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Charge break"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Switching on"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Switching off"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Unlocking device"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Invalid password"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Changing the password"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Setting menu"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Connecting to a PC"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration CH4"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration CO2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration CH4"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration CO2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration CO"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration CO"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration O2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration O2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change range"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change range"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm CH4"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm CO2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm CO"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm O2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm CH4"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm CO2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm CO"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm O2"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm H2S"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change alarm H2S"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration H2S"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Calibration H2S"),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Sensors Zero Changed"),
};

// The array is indexed by bit number. Each text ends in a space, so the texts of several set bits
// can be placed side by side and stay apart.
const char *const kStateBits[8] = {
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Self-test "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Sharp change "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Levels below "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Non-static mode "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Dynamic mode "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "The sharp drop "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Exceeding the boundaries "),
    QT_TRANSLATE_NOOP("TLogRecordDecoder", "Failure "),
};

// QCoreApplication::translate returns the source text when the context has no translation. The
// result is converted to a UTF-8 std::string for the decoder.
std::string Tr(const char *text)
{
    return QCoreApplication::translate("TLogRecordDecoder", text).toStdString();
}

} // namespace

// The texts are built fresh on each call from whatever translator is installed at that moment. A
// caller that keeps the result, as the viewer does when it opens a file, keeps that language.
TLogTexts TLogTexts::Current()
{
    TLogTexts t;
    for (int i = 0; i < kColumnCount; ++i)
        t.Headers[i] = kHeaderTranslated[i] ? Tr(kHeaders[i]) : kHeaders[i];
    for (int i = 0; i < 39; ++i)
        t.Events[i] = Tr(kEvents[i]);
    for (int i = 0; i < 8; ++i)
        t.StateBits[i] = Tr(kStateBits[i]);
    // These texts are marked and looked up in the same expression. Their leading and trailing
    // spaces are part of the source text, so a lookup only matches them exactly, and the spacing
    // in the result comes from the translation.
    t.ChangeFromPC = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Change gas settings from PC"));
    t.RangeLow = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Set range to LOW"));
    t.RangeHigh = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Set range to HIGH"));
    t.Entered = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Entered: "));
    t.ChargeCap = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", " Cap: "));
    t.ChargeVolt = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "   Volt: "));
    t.ChargeTime = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "   Time: "));
    t.CalMeas = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Meas: "));
    t.CalPoint = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "  Point: "));
    t.CalError = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "  Error!"));
    t.AlarmOld = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Old: "));
    t.AlarmNew = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "    New: "));
    t.AlarmWarning = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Warning alarm "));
    t.AlarmDanger = Tr(QT_TRANSLATE_NOOP("TLogRecordDecoder", "Danger alarm "));
    return t;
}

} // namespace ulk::datalog
