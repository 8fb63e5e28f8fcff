// ulkctl erase: clears a detector's datalog.
#include "Command.h"
#include "DeviceSelect.h"
#include "LogDownload.h"
#include "ZMlinkUSB.h"

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>

namespace ulkctl
{
namespace
{

using namespace std::chrono_literals;

// Erasing 8 MiB of flash takes the detector a while.
constexpr std::chrono::seconds kEraseTimeout{30};

int RunErase(const std::vector<std::string> &argsIn)
{
    std::vector<std::string> args = argsIn;
    Selection sel;
    std::string error;
    if (!TakeSelection(args, sel, error, /*allowAll=*/false)) {
        std::cerr << "ulkctl erase: " << error << "\n";
        return ExitUsage;
    }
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
    cradles.Discover();
    std::vector<Cradle *> chosen;
    if (const int rc = cradles.Select(sel, chosen, std::cerr); rc != ExitOk)
        return rc;
    TZMlinkUSB *link = chosen.front()->Link();

    std::mutex mutex;
    std::condition_variable answered;
    std::optional<std::uint8_t> result;
    link->SetOnDataReceiveEvent([&](TZMlinkUSB *, int, const std::uint8_t *packet, std::uint16_t size) {
        if (size < 2 || packet[0] != ulk::datalog::kCodeLogErase)
            return;
        std::lock_guard lock(mutex);
        result = packet[1];
        answered.notify_all();
    });
    bool gone = !link->SendCommand(ulk::datalog::kCodeLogErase);
    {
        std::unique_lock lock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + kEraseTimeout;
        while (!gone && !result && std::chrono::steady_clock::now() < deadline) {
            answered.wait_for(lock, 100ms);
            gone = link->DeviceGone();
        }
    }
    link->SetOnDataReceiveEvent(nullptr);
    if (result) {
        const bool ok = *result == 0;
        (ok ? std::cout : std::cerr) << "Datalog erase:" << (ok ? " OK." : " Error!") << "\n";
        return ok ? ExitOk : ExitFailure;
    }
    if (gone) {
        std::cerr << "ulkctl erase: the cradle went away\n";
        return ExitDeviceGone;
    }
    std::cerr << "ulkctl erase: no answer within " << kEraseTimeout.count() << " s\n";
    return ExitTimeout;
}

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
