/*
 * Turns command-line text into checked values: a production date read field by field and converted
 * to a wall-clock count from 1970-01-01, the device number each detector of a run gets, and the
 * names of a comma-separated list. The date parser and the number planner report failure as
 * nullopt and leave a reason in the error string. ParseProductionDate fills that string before any
 * check and clears it only on success. Two helpers read fixed-width digit fields and strip blanks
 * and tabs around a name.
 */
#include "CliValues.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <sstream>

namespace ulkctl
{

namespace
{

// Exactly `width` digits at `pos`.
bool Digits(const std::string &t, std::size_t pos, std::size_t width, int &value)
{
    // The size is checked before any character is read, so a short text fails instead of reading
    // past its end: "2024-05" fails the day field at pos 8.
    if (pos + width > t.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        // Accumulates in decimal, so "0531" at width 4 gives 531; a sign or a blank anywhere in
        // the field fails it.
        value = value * 10 + (t[i] - '0');
    }
    return true;
}

std::string Trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    // An empty or all-blank piece becomes an empty string, which SplitNames then drops.
    if (b == std::string::npos)
        return {};
    // Once b is found, find_last_not_of also finds a character, so the length is at least 1: "
    // a\t" gives b = 1, last = 1, length 1.
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

} // namespace

std::optional<ulk::LocalTime> ParseProductionDate(const std::string &t, std::string &error)
{
    using namespace std::chrono;
    // Set first so that every early nullopt return carries this reason; success clears it.
    error = "'" + t + "' is not a date (2024-05-31 or 2024-05-31T08:00:00)";
    int y, mo, d, h = 0, mi = 0, s = 0;
    // Digits at width 4 needs at least 4 characters, and the size check short-circuits before t[4]
    // and t[7] are read.
    if (!Digits(t, 0, 4, y) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
        !Digits(t, 8, 2, d))
        return std::nullopt;
    if (t.size() > 10) {
        // After the date comes a 'T' or a blank, then HH:MM; the length is checked before t[13] is
        // read.
        if ((t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, h) || t.size() < 16 || t[13] != ':' ||
            !Digits(t, 14, 2, mi))
            return std::nullopt;
        // Only ":SS" may follow HH:MM, so lengths 17 and 18 fail, as does anything longer than 19.
        if (t.size() > 16 && (t.size() != 19 || t[16] != ':' || !Digits(t, 17, 2, s)))
            return std::nullopt;
    }
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // year_month_day::ok rejects days that are not on the calendar, such as 2023-02-29 or month
    // 13; hours, minutes and seconds are range-checked by hand.
    if (!date.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // local_days counts from 1970-01-01, so 1970-01-02T00:00 gives 86400 s.
    const auto secs = local_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s);
    const long long count = duration_cast<seconds>(secs).count();
    // The detector stores an unsigned 32-bit second count, and 4294967295 s is
    // 2106-02-07T06:28:15; a negative count is a date before 1970.
    if (count < 0 || count > (long long)UINT32_MAX) {
        error = "'" + t + "' is outside what the detector can hold (1970-01-01 to 2106-02-07T06:28:15)";
        return std::nullopt;
    }
    error.clear();
    return ulk::LocalTime{duration_cast<milliseconds>(secs)};
}

std::optional<std::vector<std::optional<int>>> PlanDeviceNumbers(std::optional<int> num, bool autoIncrement,
                                                                 std::size_t count, std::string &error)
{
    std::vector<std::optional<int>> plan(count);
    // Without --num, or with no detectors, every entry stays nullopt and each detector keeps its
    // own number.
    if (!num || count == 0)
        return plan;
    if (count > 1 && !autoIncrement) {
        error = "--num " + std::to_string(*num) + " would give all " + std::to_string(count) +
                " detectors the same number; add --autoinc to count up from it";
        return std::nullopt;
    }
    // The sum is done in long long so that it cannot overflow int. For example, --num 64999 with 3
    // detectors gives last 65001, which is over the limit and refused.
    const long long last = *num + (long long)count - 1;
    if (last > kMaxProgramNum) {
        error = "the numbers " + std::to_string(*num) + " to " + std::to_string(last) + " for " +
                std::to_string(count) + " detectors pass " + std::to_string(kMaxProgramNum) +
                ", the highest device number; nothing was written";
        return std::nullopt;
    }
    // --num 100 for 3 detectors gives 100, 101, 102.
    for (std::size_t i = 0; i < count; ++i)
        plan[i] = *num + int(i);
    return plan;
}

std::vector<std::string> SplitNames(const std::string &text)
{
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string part;
    // getline yields the pieces between commas. Pieces that are empty after trimming are skipped,
    // so "a, ,b" gives a and b.
    while (std::getline(in, part, ','))
        if (std::string name = Trim(part); !name.empty())
            names.push_back(std::move(name));
    return names;
}

} // namespace ulkctl
