// ulkctl download: a detector's whole datalog into a .ulk file, as the
// detector window's Datalog tab writes it.
#include "Command.h"
#include "ConnectInfo.h"
#include "DeviceSelect.h"
#include "LinkBinding.h"
#include "LogDownload.h"
#include "SafeFile.h"
#include "ZMlinkUSB.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace ulkctl
{
namespace
{

using namespace ulk::datalog;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Ctrl-C (or a termination request) stops the download; the wait loop sees
// the signal number here.
volatile std::sig_atomic_t gSignal = 0;

// Only stores the number in a volatile sig_atomic_t, the type the C standard lets a handler write;
// the polling loop in RunDownload does the stopping.
extern "C" void OnDownloadSignal(int sig)
{
    gSignal = sig;
}

// The file to write: the window's name in the current folder, in FOLDER when
// -o names one (an existing folder, or a name ending in '/'), else the name
// given. Missing folders are created, as the window creates its logs folder.
std::string OutputPath(const std::string &output, const std::string &name, ulk::TFileError &error)
{
    // Without -o, the bare name is resolved against the current folder.
    if (output.empty())
        return name;
    std::error_code ec;
    // The error_code overload keeps is_directory from throwing; a path it cannot examine counts as
    // not a folder.
    if (output.back() == '/' || fs::is_directory(output, ec)) {
        // A failure to create the folder is left in error while the path is still returned; the
        // caller checks error before using the path.
        error = ulk::MakeFolders(output);
        return (fs::path(output) / name).string();
    }
    // -o logs/a.ulk creates logs, while -o a.ulk has an empty parent and creates nothing.
    const fs::path parent = fs::path(output).parent_path();
    if (!parent.empty())
        error = ulk::MakeFolders(parent.string());
    return output;
}

std::string Clock(std::chrono::milliseconds d)
{
    // 3725000 ms gives 3725 s, printed as 01:02:05; hours are not wrapped at 24.
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// One line redrawn in place: bar, blocks, rate, remaining time.
void DrawProgress(const TDownloadProgress &p)
{
    constexpr int kWidth = 30;
    // The counter is clamped to kDownloadBlocks so the bar never passes its 30 cells; filled is
    // the floor of blocks × 30 / total.
    const int filled = int(std::min(p.BlockCounter, kDownloadBlocks) * kWidth / kDownloadBlocks);
    const double seconds = p.Elapsed.count() / 1000.0;
    // KiB per second over the whole elapsed time; 0 before any time has passed, which avoids
    // dividing by zero.
    const double rate = seconds > 0 ? p.BytesWritten / 1024.0 / seconds : 0.0;
    // The leading \r moves back to the start of the line, so each call draws over the previous
    // one.
    std::fprintf(stderr, "\r[%s%s] %4d/%d blocks  %7.1f KiB/s  %s left ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), p.BlockCounter, kDownloadBlocks, rate,
                 Clock(p.Remaining).c_str());
    // Flushed because no newline is written, so the redraw shows at once.
    std::fflush(stderr);
}

int RunDownload(const std::vector<std::string> &argsIn)
{
    // A copy, because the selection options are taken out of it and the loop below treats whatever
    // remains as the command's own options.
    std::vector<std::string> args = argsIn;
    Selection sel;
    if (!TakeSelectionFor("download", args, sel, /*allowAll=*/false, std::cerr))
        return ExitUsage;
    std::string output;
    bool quiet = false;
    std::chrono::seconds stallTimeout = kDownloadStallTimeout;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // -o or --stall-timeout with no value after it falls through to the unknown-option branch.
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i].rfind("--output=", 0) == 0) {
            output = args[i].substr(9);
        } else if (args[i] == "--stall-timeout" && i + 1 < args.size()) {
            const std::string &v = args[++i];
            char *end = nullptr;
            // The end pointer rejects trailing text such as "10s", and an empty value is refused
            // separately; only 1 to 3600 s is accepted.
            const long seconds = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || seconds < 1 || seconds > 3600) {
                std::cerr << "ulkctl download: --stall-timeout takes 1 to 3600 seconds\n";
                return ExitUsage;
            }
            stallTimeout = std::chrono::seconds(seconds);
        } else if (args[i] == "-q" || args[i] == "--quiet") {
            quiet = true;
        } else {
            std::cerr << "ulkctl download: unknown option '" << args[i] << "'\n";
            return ExitUsage;
        }
    }

    CradleSet cradles;
    std::vector<Cradle *> chosen;
    if (const int rc = cradles.Choose(sel, chosen, std::cerr); rc != ExitOk)
        return rc;
    // Only the first chosen cradle is downloaded.
    Cradle &cradle = *chosen.front();
    TZMlinkUSB *link = cradle.Link();

    ulk::TFileError folderError;
    // The default name is built from the device number and the current local time.
    const std::string path =
        OutputPath(output, DownloadFileName(cradle.DeviceNum, ulk::LocalNow()), folderError);
    if (folderError) {
        std::cerr << "ulkctl download: cannot create the folder " << folderError.Path << ": "
                  << folderError.Reason() << "\n";
        return ExitFailure;
    }

    TLogDownload download;
    // The extended flag comes from the settings read during discovery; a cradle whose settings
    // were not read is treated as basic.
    if (download.Start(path, cradle.Settings && cradle.Settings->Extended) != TStartResult::Started) {
        std::cerr << "ulkctl download: " << download.Progress().Error.Text() << "\n";
        return ExitFailure;
    }
    ulk::TLinkBinding binding(ulk::TOrigin::Ulkctl);
    // Only packets whose first byte is the download code reach the download; other traffic on the
    // link is ignored.
    binding.Attach(cradle.Entry, [&download](const std::uint8_t *packet, std::uint16_t size) {
        if (size > 0 && packet[0] == kCodeLogDownload)
            download.OnBlock(packet, size);
    });
    // On a failed send the binding is detached and the download stopped as Unplugged before
    // returning, so nothing stays attached to the entry.
    if (!binding.SendCommand(kCodeLogDownload)) {
        binding.Detach();
        download.Stop(TDownloadState::Unplugged);
        std::cerr << "ulkctl download: the request could not be sent\n";
        return ExitDeviceGone;
    }
    // Without an entry, the detector is identified by its path alone.
    const ulk::TDetectorRef detector =
        cradle.Entry ? cradle.Entry->Detector() : ulk::TDetectorRef{cradle.Path, 0, {}};
    PublishDownloadStart(detector, ulk::TOrigin::Ulkctl, path);

    // The bar is drawn only on a terminal, so a redirected standard error gets no lines of
    // carriage returns.
    const bool bar = !quiet && ::isatty(STDERR_FILENO);
    // Cleared before the handlers are installed, so a signal left from an earlier download in the
    // same process cannot stop this one.
    gSignal = 0;
    const auto oldInt = std::signal(SIGINT, OnDownloadSignal);
    const auto oldTerm = std::signal(SIGTERM, OnDownloadSignal);
    TDownloadProgress p;
    // Polls every 100 ms. A signal, the device leaving or a stalled stream each stop the download,
    // and the loop leaves once Progress reports an ended state.
    for (;;) {
        std::this_thread::sleep_for(100ms);
        if (gSignal)
            download.Stop(TDownloadState::Interrupted);
        if (link->DeviceGone())
            download.Stop(TDownloadState::Unplugged);
        download.CheckStall(stallTimeout);
        p = download.Progress();
        if (bar)
            DrawProgress(p);
        if (p.Ended())
            break;
    }
    // Detached before the end is published and the old handlers are restored, after the final
    // progress has been taken.
    binding.Detach();
    PublishDownloadEnd(detector, ulk::TOrigin::Ulkctl, p);
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    // Ends the line the bar kept redrawing.
    if (bar)
        std::fputc('\n', stderr);

    const std::string arrived =
        std::to_string(p.BlockCounter) + " of " + std::to_string(kDownloadBlocks) + " blocks arrived";
    // KeptFileName is empty when no block arrived, so there is nothing to name.
    const std::string kept = p.KeptFileName.empty() ? "no block arrived, so no file was kept"
                                                    : arrived + " and are kept in " + p.KeptFileName;
    switch (p.State) {
    case TDownloadState::Finished:
        std::cout << path << "\n";
        return ExitOk;
    case TDownloadState::Stalled:
        std::cerr << "ulkctl download: no block for " << stallTimeout.count() << " s; " << kept << "\n";
        return ExitTimeout;
    case TDownloadState::Unplugged:
        std::cerr << "ulkctl download: the cradle went away; " << kept << "\n";
        return ExitDeviceGone;
    case TDownloadState::Interrupted:
        std::cerr << "ulkctl download: interrupted; " << kept << "\n";
        // 128 plus the signal number, as shells report it, so Ctrl-C gives 130; SIGINT is assumed
        // when no signal was recorded.
        return 128 + (gSignal ? int(gSignal) : SIGINT);
    default:
        // Any other end state, such as an error opening or writing the file, keeps no file.
        std::cerr << "ulkctl download: " << p.Error.Text() << "; " << arrived << ", nothing was kept\n";
        return ExitFailure;
    }
}

const Registrar registrar{
    Command{"download", "copy a detector's datalog into a .ulk file",
            "usage: ulkctl download [--device NUM | --path PATH] [-o FILE|FOLDER] [-q]\n"
            "                       [--stall-timeout SECONDS]\n"
            "\n"
            "Streams the detector's whole datalog (8193 blocks, 8 388 865 bytes) into a\n"
            "datalog file the viewer and `ulkctl log` open. The default name is the\n"
            "window's, ULK<device>_<seconds>.ulk, in the current folder (or in FOLDER).\n"
            "A progress bar (blocks, rate, remaining time) is drawn on a terminal; -q\n"
            "leaves it out. The file's path is printed when the download is complete.\n"
            "The file is written beside its name and put in place only when complete. A\n"
            "download that gets no block for 10 s, whose cradle goes away or that Ctrl-C\n"
            "stops keeps what arrived as NAME.partial.ulk, never over an existing file\n"
            "(exit 5, 7 or 130); one that got no block keeps nothing.\n" +
                SelectionHelp(false) +
                "  -o, --output FILE  write FILE (replaced when complete), or the default name\n"
                "                     in FOLDER (an existing one, or a name ending in /);\n"
                "                     missing folders are created\n"
                "  -q, --quiet        no progress bar\n"
                "  --stall-timeout S  give up after S seconds without a block (default 10)\n"
                "\n"
                "example: ulkctl download --device 012.345 -o ~/logs/\n",
            RunDownload}};

} // namespace
} // namespace ulkctl
