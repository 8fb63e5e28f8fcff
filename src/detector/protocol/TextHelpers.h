#pragma once
// Small text, number and date helpers shared by the detector window, the
// preset window, the datalog viewer and ulkctl. Standard library only; every
// text here is independent of the user's locale unless a separator is passed.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ulk
{

// A reading of the local wall clock. Device time is stored as seconds since
// 1970-01-01 00:00:00 of the detector's clock and never passes through a time
// zone, so it is kept as local_time throughout.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// Fixed notation with `decimals` decimals and '.' whatever the locale. The
// value is first taken to 10 significant digits, then its last decimal is
// rounded half away from zero (12.345 with 2 decimals gives 12.35). More than
// 10 digits before the separator give scientific notation ("1.234567891E15").
// A value that rounds to zero has no minus sign.
std::string FloatToStrDot(double value, int decimals);

// The first ',' becomes '.', then the text is read as a decimal number with
// '.' as separator and no thousands separator; leading and trailing blanks are
// allowed. Throws ConversionError when the text is not a number.
double StrToFloatDot(const std::string &text);
// A value read from `text` as single precision. Throws ConversionError (with
// `text`) when it is not finite or its magnitude is beyond the largest float,
// which a cast would turn into an infinity at best.
float ToSingle(double value, const std::string &text);
// StrToFloatDot, then ToSingle.
float StrToSingleDot(const std::string &text);

std::string DateToStrDMY(LocalTime t);        // "dd.MM.yy"
std::string TimeToStrHMS(LocalTime t);        // "HH:mm:ss"
std::string DateTimeToStrDMYHMS(LocalTime t); // "dd.MM.yy HH:mm:ss"
std::string YearToStr(LocalTime t);           // four-digit year

// 12 bytes as 24 upper-case hexadecimal digits, byte 0 first.
std::string CPUidToHex(const std::uint8_t *cpuId12);

// Whole seconds from 1970-01-01 00:00:00 to t (fraction dropped), low 32 bits.
std::uint32_t DateTimeToDeviceTime(LocalTime t);
// The same, written little-endian into out[0..3].
void DateTimeToDeviceTime(LocalTime t, std::uint8_t *out4);
// 1970-01-01 00:00:00 plus `seconds`, as local time without conversion.
LocalTime DeviceTimeToDateTime(std::uint32_t seconds);
// Reads a little-endian u32 device time from p[0..3].
LocalTime DeviceTimeToDateTime(const std::uint8_t *p4);

// The current reading of the local wall clock.
LocalTime LocalNow();

// Shortest text giving the value to 15 significant digits: fixed notation when
// the magnitude is at least 0.00001 and has at most 15 digits before the
// separator, otherwise mantissa "E" exponent ("4.09585009037983E-5").
std::string GeneralNumberText(double value, char decimalSeparator = '.');

// The one byte every number text of the program is written with, from the
// user's locale's decimal separator (UTF-8): ',' or '.' as the locale has it,
// '.' for anything else. Every reader takes exactly these two, and the files
// written are UTF-8, where a lone byte above 0x7F would be invalid; so the
// Arabic separator, for one, becomes '.'.
char DecimalSeparatorByte(std::string_view localeSeparator);

} // namespace ulk
