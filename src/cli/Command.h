#pragma once
// Subcommands of ulkctl. Each Cmd*.cpp defines one and registers it with a
// static Registrar; main() dispatches on the first argument.
#include <functional>
#include <string>
#include <vector>

namespace ulkctl
{

// Exit codes shared by every subcommand (documented in `ulkctl --help`).
enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1,     // the operation failed (detector refused, file error, ...)
    ExitUsage = 2,       // bad command line
    ExitNoCradle = 3,    // no cradle attached / the chosen one not found
    ExitAmbiguous = 4,   // several cradles and none chosen
    ExitTimeout = 5,     // no answer within the time-out
    ExitUnsupported = 6, // unsupported detector firmware
    ExitDeviceGone = 7,  // the cradle went away during the operation
};

struct Command {
    std::string name;
    std::string summary; // one line for `ulkctl --help`
    std::string help;    // full help with options and an example
    std::function<int(const std::vector<std::string> &args)> run;
};

std::vector<Command> &Commands();

struct Registrar {
    explicit Registrar(Command c) { Commands().push_back(std::move(c)); }
};

} // namespace ulkctl
