#pragma once
// The ulk-sim command line.
#include "CradleServer.h"

#include <string>
#include <vector>

namespace ulk::sim
{

struct SimOptions {
    ServerConfig Server;
    std::string ControlFifo;
    bool Help = false;
    bool Version = false;
    bool ExitWithParent = false;
};

// False with a message when an option is unknown, lacks its value or the
// value is out of range.
bool ParseCommandLine(const std::vector<std::string> &args, SimOptions &options, std::string &error);
std::string UsageText();

} // namespace ulk::sim
