#pragma once
// What to tell the user about a cradle the system lists but that cannot be
// opened: shared by the discovery window and ulkctl.
#include <string>

namespace ulk {

constexpr const char *kCradleRulesFile = "70-ulk-cradle.rules";

// "Cannot open /dev/hidraw3: Permission denied. Install the udev rule ..."
inline std::string CradleAccessHint(const std::string &path, const std::string &reason)
{
    return "Cannot open " + path + ": " + reason + ". Install the udev rule " + kCradleRulesFile +
           " (to /etc/udev/rules.d or /usr/lib/udev/rules.d), run \"udevadm control --reload\" and plug the "
           "cradle in again.";
}

} // namespace ulk
