#pragma once
// Diagnostics of the link to the cradles: failed writes and receive loops
// that end on an error, one line each. Off unless ULK_LINK_LOG is set (to
// anything but "" or "0"), then written to stderr. Standard library only.
#include <functional>
#include <string>

namespace ulk
{

constexpr const char *kLinkLogEnv = "ULK_LINK_LOG";

// Whether a line would be recorded (check before building an expensive one).
bool LinkLogEnabled();
// Records one line, prefixed "ulk-link: ". Safe from any thread.
void LinkLog(const std::string &line);

// Where lines go instead of stderr, recording even without the variable
// (tests); an empty function restores the default.
void SetLinkLogSink(std::function<void(const std::string &)> sink);

} // namespace ulk
