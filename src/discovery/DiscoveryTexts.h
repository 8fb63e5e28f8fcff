#pragma once
// Texts of the discovery list, shared by the discovery window and ulkctl.
#include <QString>
#include <cstdint>

namespace ulk
{

// Six digits with a point before the fourth: 12345 gives "012.345".
QString DeviceNumText(std::uint16_t deviceNum);

// Charge state of a cradle from its state flags: "Charge fail", "Charge" or
// empty (no state reported, or neither charging nor failed).
QString CradleStateText(std::uint8_t flags);

// The udev rules file that gives users access to real cradles.
constexpr const char *kCradleRulesFile = "70-ulk-cradle.rules";

// Why a cradle the system lists is not in the list, and what to do about it.
QString UnopenableText(const QString &path, const QString &reason);

} // namespace ulk
