// ulkctl erase: clears a detector's datalog.
#include "Command.h"
#include "DeviceSelect.h"
#include "LinkAnswers.h"
#include "LogDownload.h"
#include "ZMlinkUSB.h"

#include <iostream>
#include <optional>

namespace ulkctl
{
namespace
{

// Erasing 8 MiB of flash takes the detector a while.
constexpr std::chrono::seconds kEraseTimeout{30};

// Refuses without --yes before any cradle is opened. It then sends the erase code and waits for
// one answer of at least two bytes: the code and the detector's status.
int RunErase(const std::vector<std::string> &argsIn)
{
    std::vector<std::string> args = argsIn;
    Selection sel;
    if (!TakeSelectionFor("erase", args, sel, /*allowAll=*/false, std::cerr))
        return ExitUsage;
    bool yes = false;
    for (const std::string &arg : args) {
        if (arg == "--yes" || arg == "-y") {
            yes = true;
        } else {
            std::cerr << "ulkctl erase: unknown option '" << arg << "'\n";
            return ExitUsage;
        }
    }
    if (!yes) {
        std::cerr << "ulkctl erase: this clears the detector's datalog for good; confirm with --yes\n";
        return ExitUsage;
    }

    CradleSet cradles;
    std::vector<Cradle *> chosen;
    if (const int rc = cradles.Choose(sel, chosen, std::cerr); rc != ExitOk)
        return rc;
    // An answer carries the code and the detector's status byte.
    LinkAnswers answers(chosen.front()->Entry, ulk::datalog::kCodeLogErase, /*minSize=*/2);
    // gone can also be set by Next when the cradle disappears during the wait.
    bool gone = !answers.SendCommand(ulk::datalog::kCodeLogErase);
    std::optional<std::uint8_t> result;
    if (!gone)
        if (const auto answer = answers.Next(kEraseTimeout, gone))
            result = (*answer)[1];
    if (result) {
        // Status 0 means success; any other value prints "Error!" and exits with ExitFailure.
        const bool ok = *result == 0;
        (ok ? std::cout : std::cerr) << "Datalog erase:" << (ok ? " OK." : " Error!") << "\n";
        return ok ? ExitOk : ExitFailure;
    }
    // With no answer, the exit code tells a vanished cradle apart from a timeout.
    if (gone) {
        std::cerr << "ulkctl erase: the cradle went away\n";
        return ExitDeviceGone;
    }
    std::cerr << "ulkctl erase: no answer within " << kEraseTimeout.count() << " s\n";
    return ExitTimeout;
}

// Registered at static initialization; the help text is joined at run time with the shared
// selection help.
const Registrar registrar{Command{"erase", "clear a detector's datalog",
                                  "usage: ulkctl erase --yes [--device NUM | --path PATH]\n"
                                  "\n"
                                  "Asks the detector to erase its datalog and prints its answer,\n"
                                  "\"Datalog erase: OK.\" or \"Datalog erase: Error!\" (exit 1).\n" +
                                      SelectionHelp(false) +
                                      "  -y, --yes          confirm: without it nothing is erased\n"
                                      "\n"
                                      "example: ulkctl erase --device 012.345 --yes\n",
                                  RunErase}};

} // namespace
} // namespace ulkctl
