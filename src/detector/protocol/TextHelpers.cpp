/*
 * Number, date and time text for the protocol layer, plus the CPU id in hex and the detector's
 * 32-bit seconds count. The float formatters take the value's significant digits from printf's
 * exponent form and then place the point on that digit string, so the last rounding step works on
 * text. Parsing checks the grammar itself before handing the digits to from_chars, and it throws
 * ConversionError on anything else.
 */
#include "TextHelpers.h"

#include "ConversionError.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace ulk
{

namespace
{

// Example: 0.35 at 10 digits gives d "3500000000" and exp -1.
struct Digits {
    std::string d; // significant digits, first one non-zero unless the value is 0
    int exp = 0;   // value = d[0].d[1..] x 10^exp
};

// |value| rounded to `count` significant digits (round half to even on the
// exact binary value, as printf does).
Digits SignificantDigits(double value, int count)
{
    char buf[64];
    // fabs keeps the sign out of the text; the loop collects every digit before 'e' and skips the
    // point.
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, std::fabs(value));
    Digits r;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            r.d.push_back(*p);
    if (*p == 'e')
        r.exp = std::atoi(p + 1);
    return r;
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// Adds one to a string of decimal digits ("" counts as 0).
void Increment(std::string &s)
{
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // A carry past the first digit adds a new leading 1, so "99" becomes "100".
    s.insert(s.begin(), '1');
}

std::string TwoDigits(unsigned v)
{
    char buf[4];
    // Only the last two digits are kept, so 123 prints as "23".
    std::snprintf(buf, sizeof buf, "%02u", v % 100);
    return buf;
}

} // namespace

std::string FloatToStrDot(double value, int decimals)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (decimals < 0)
        decimals = 0;
    const Digits g = SignificantDigits(value, 10);
    std::string sign = value < 0 ? "-" : "";

    // From 10^10 up the value is printed as a trimmed mantissa and exponent whatever decimals
    // says, e.g. 1.5e12 gives "1.5E12".
    if (g.exp >= 10) {
        std::string m = g.d;
        while (m.size() > 1 && m.back() == '0')
            m.pop_back();
        std::string out = sign + m.substr(0, 1);
        if (m.size() > 1)
            out += "." + m.substr(1);
        return out + "E" + std::to_string(g.exp);
    }

    // Digits of |value| x 10^decimals, rounded half away from zero on the
    // 10-digit text.
    const int kept = g.exp + decimals + 1;
    std::string s;
    // Example: 0.35 with 2 decimals has kept 2 and s "35". For 0.005, kept is 0 and s is empty,
    // and digit '5' rounds it up to "1". A negative kept means the value is below half the last
    // decimal, so s stays empty.
    if (kept >= static_cast<int>(g.d.size())) {
        s = g.d + std::string(kept - g.d.size(), '0');
    } else if (kept >= 0) {
        s = g.d.substr(0, kept);
        if (g.d[kept] >= '5')
            Increment(s);
    }
    // A result that rounds to zero loses its minus sign, so -0.001 with two decimals prints
    // "0.00".
    if (s.find_first_not_of('0') == std::string::npos)
        sign.clear();
    // Pads to one integer digit plus the decimals: "1" with two decimals becomes "001", then
    // "0.01".
    if (s.size() < static_cast<std::size_t>(decimals) + 1)
        s.insert(0, decimals + 1 - s.size(), '0');
    // Drop leading zeros of the integer part, keeping at least one digit.
    std::size_t lead = 0;
    while (lead + decimals + 1 < s.size() && s[lead] == '0')
        ++lead;
    s.erase(0, lead);
    if (decimals > 0)
        s.insert(s.size() - decimals, ".");
    return sign + s;
}

double StrToFloatDot(const std::string &text)
{
    std::string t = text;
    if (auto comma = t.find(','); comma != std::string::npos)
        t[comma] = '.';
    std::size_t b = t.find_first_not_of(" \t");
    std::size_t e = t.find_last_not_of(" \t");
    if (b == std::string::npos)
        throw ConversionError(text);
    // Spaces and tabs around the number are dropped; an all-blank string throws above.
    t = t.substr(b, e - b + 1);

    // Check the grammar ourselves: from_chars also takes "inf", "nan" and hex.
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    const std::size_t numberStart = i;
    int digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    // Digits may stand on either side of the point, so ".5" and "5." pass, but "." alone or a bare
    // sign throws.
    if (digits == 0)
        throw ConversionError(text);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0)
            throw ConversionError(text);
    }
    if (i != t.size())
        throw ConversionError(text);

    double v = 0;
    auto [ptr, ec] = std::from_chars(t.data() + numberStart, t.data() + t.size(), v);
    // from_chars still reports a value outside double's range, and that throws too.
    if (ec != std::errc() || ptr != t.data() + t.size())
        throw ConversionError(text);
    return negative ? -v : v;
}

float ToSingle(double value, const std::string &text)
{
    // A value that is finite as a double but larger than the largest float also throws instead of
    // becoming infinity.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw ConversionError(text);
    return static_cast<float>(value);
}

float StrToSingleDot(const std::string &text)
{
    return ToSingle(StrToFloatDot(text), text);
}

std::string DateToStrDMY(LocalTime t)
{
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const int y = static_cast<int>(ymd.year());
    return TwoDigits(static_cast<unsigned>(ymd.day())) + "." + TwoDigits(static_cast<unsigned>(ymd.month())) +
           "." + TwoDigits(static_cast<unsigned>((y % 100 + 100) % 100));
}

std::string TimeToStrHMS(LocalTime t)
{
    const auto day = std::chrono::floor<std::chrono::days>(t);
    // Time of day is t minus its midnight, truncated to whole seconds.
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
    return TwoDigits(hms.hours().count()) + ":" + TwoDigits(hms.minutes().count()) + ":" +
           TwoDigits(static_cast<unsigned>(hms.seconds().count()));
}

std::string DateTimeToStrDMYHMS(LocalTime t)
{
    return DateToStrDMY(t) + " " + TimeToStrHMS(t);
}

std::string YearToStr(LocalTime t)
{
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(t)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(ymd.year()));
    return buf;
}

std::string CPUidToHex(const std::uint8_t *cpuId12)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(24);
    for (int i = 0; i < 12; ++i) {
        out.push_back(hex[cpuId12[i] >> 4]);
        out.push_back(hex[cpuId12[i] & 0x0F]);
    }
    return out;
}

std::uint32_t DateTimeToDeviceTime(LocalTime t)
{
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    // Sub-second parts are cut off. Going through uint64 keeps the low 32 bits, so a count that
    // does not fit in 32 bits wraps.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(s));
}

void DateTimeToDeviceTime(LocalTime t, std::uint8_t *out4)
{
    const std::uint32_t v = DateTimeToDeviceTime(t);
    for (int i = 0; i < 4; ++i)
        out4[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

LocalTime DeviceTimeToDateTime(std::uint32_t seconds)
{
    return LocalTime{std::chrono::seconds{static_cast<std::int64_t>(seconds)}};
}

LocalTime DeviceTimeToDateTime(const std::uint8_t *p4)
{
    return DeviceTimeToDateTime(static_cast<std::uint32_t>(p4[0]) | static_cast<std::uint32_t>(p4[1]) << 8 |
                                static_cast<std::uint32_t>(p4[2]) << 16 |
                                static_cast<std::uint32_t>(p4[3]) << 24);
}

LocalTime LocalNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm tm{};
    // The broken-down local time is rebuilt as a local_days date plus time of day, so the result
    // holds the wall-clock reading.
    localtime_r(&tt, &tm);
    const auto date = local_days{year{tm.tm_year + 1900} / month(static_cast<unsigned>(tm.tm_mon + 1)) /
                                 day(static_cast<unsigned>(tm.tm_mday))};
    // The system clock's millisecond part is added back; a negative remainder before the epoch is
    // shifted into 0..999.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    return LocalTime{date.time_since_epoch() + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} +
                     (ms.count() < 0 ? ms + milliseconds{1000} : ms)};
}

std::string GeneralNumberText(double value, char decimalSeparator)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return "0";
    // Fifteen significant digits with trailing zeros trimmed: 1200 gives d "12" and exp 3.
    Digits g = SignificantDigits(value, 15);
    while (g.d.size() > 1 && g.d.back() == '0')
        g.d.pop_back();
    const std::string sign = value < 0 ? "-" : "";
    const std::string sep(1, decimalSeparator);

    // Fixed notation from 0.0001 up to 15 digits before the separator.
    if (g.exp >= -4 && g.exp <= 14) {
        if (g.exp < 0)
            return sign + "0" + sep + std::string(-g.exp - 1, '0') + g.d;
        const std::size_t intDigits = static_cast<std::size_t>(g.exp) + 1;
        if (g.d.size() <= intDigits)
            return sign + g.d + std::string(intDigits - g.d.size(), '0');
        return sign + g.d.substr(0, intDigits) + sep + g.d.substr(intDigits);
    }
    std::string out = sign + g.d.substr(0, 1);
    if (g.d.size() > 1)
        out += sep + g.d.substr(1);
    // Outside the fixed range the mantissa and exponent are used, e.g. 1e15 gives "1E15".
    return out + "E" + std::to_string(g.exp);
}

char DecimalSeparatorByte(std::string_view localeSeparator)
{
    // Any separator other than a single comma falls back to a dot.
    return localeSeparator == "," ? ',' : '.';
}

} // namespace ulk
