#pragma once
// Values given on ulkctl's command line that need more than a number:
// production dates, the device numbers of a programming run, name lists.
#include "TextHelpers.h"

#include <optional>
#include <string>
#include <vector>

namespace ulkctl
{

// "YYYY-MM-DD", optionally followed by "T" or a blank and "HH:MM" or
// "HH:MM:SS", as a wall-clock reading. Nothing may follow, every field must
// exist on the calendar, and the time must fit the detector's field
// (1970-01-01T00:00:00 to 2106-02-07T06:28:15). Nullopt with a reason
// otherwise.
std::optional<ulk::LocalTime> ParseProductionDate(const std::string &text, std::string &error);

// The highest number a programming run may give.
constexpr int kMaxProgramNum = 65000;

// The number each of `count` detectors gets: nullopt keeps the one it has.
// With --num and --autoinc they count up from --num; a fixed --num for
// several detectors, or numbers past kMaxProgramNum, are refused with a
// reason before anything is written.
std::optional<std::vector<std::optional<int>>> PlanDeviceNumbers(std::optional<int> num, bool autoIncrement,
                                                                 std::size_t count, std::string &error);

// A comma-separated list of names: blanks around a name are dropped, and so
// are empty names (a trailing comma, "a, ,b").
std::vector<std::string> SplitNames(const std::string &text);

} // namespace ulkctl
