// ulkctl download: a detector's whole datalog into a .ulk file, as the
// detector window's Datalog tab writes it.
#include "Command.h"
#include "DeviceSelect.h"
#include "LogDownload.h"
#include "ZMlinkUSB.h"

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

std::string Clock(std::chrono::milliseconds d)
{
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// One line redrawn in place: bar, blocks, rate, remaining time.
void DrawProgress(const TDownloadProgress &p)
{
    constexpr int kWidth = 30;
    const int filled = int(std::min(p.BlockCounter, kDownloadBlocks) * kWidth / kDownloadBlocks);
    const double seconds = p.Elapsed.count() / 1000.0;
    const double rate = seconds > 0 ? p.BytesWritten / 1024.0 / seconds : 0.0;
    std::fprintf(stderr, "\r[%s%s] %4d/%d blocks  %7.1f KiB/s  %s left ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), p.BlockCounter, kDownloadBlocks, rate,
                 Clock(p.Remaining).c_str());
    std::fflush(stderr);
}

int RunDownload(const std::vector<std::string> &argsIn)
{
    std::vector<std::string> args = argsIn;
    Selection sel;
    if (!TakeSelectionFor("download", args, sel, /*allowAll=*/false, std::cerr))
        return ExitUsage;
    std::string output;
    bool quiet = false;
    std::chrono::seconds stallTimeout = kDownloadStallTimeout;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i].rfind("--output=", 0) == 0) {
            output = args[i].substr(9);
        } else if (args[i] == "--stall-timeout" && i + 1 < args.size()) {
            const std::string &v = args[++i];
            char *end = nullptr;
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
    Cradle &cradle = *chosen.front();
    TZMlinkUSB *link = cradle.Link();

    // The window's name, in the current folder unless -o names a file or folder.
    const std::string name = DownloadFileName(cradle.DeviceNum, ulk::LocalNow());
    std::error_code ec;
    std::string path = output.empty() ? name : output;
    if (!output.empty() && std::filesystem::is_directory(output, ec))
        path = (std::filesystem::path(output) / name).string();

    TLogDownload download;
    if (download.Start(path, cradle.Settings && cradle.Settings->Extended) != TStartResult::Started) {
        std::cerr << "ulkctl download: cannot create " << path << "\n";
        return ExitFailure;
    }
    link->SetOnDataReceiveEvent(
        [&download](TZMlinkUSB *, int, const std::uint8_t *packet, std::uint16_t size) {
            if (size > 0 && packet[0] == kCodeLogDownload)
                download.OnBlock(packet, size);
        });
    if (!link->SendCommand(kCodeLogDownload)) {
        link->SetOnDataReceiveEvent(nullptr);
        download.Stop(TDownloadState::Unplugged);
        std::cerr << "ulkctl download: the request could not be sent\n";
        return ExitDeviceGone;
    }

    const bool bar = !quiet && ::isatty(STDERR_FILENO);
    TDownloadProgress p;
    for (;;) {
        std::this_thread::sleep_for(100ms);
        if (link->DeviceGone())
            download.Stop(TDownloadState::Unplugged);
        download.CheckStall(stallTimeout);
        p = download.Progress();
        if (bar)
            DrawProgress(p);
        if (p.Ended())
            break;
    }
    link->SetOnDataReceiveEvent(nullptr);
    if (bar)
        std::fputc('\n', stderr);

    const std::string kept = std::to_string(p.BlockCounter) + " of " + std::to_string(kDownloadBlocks) +
                             " blocks arrived and are kept in " + path;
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
    default:
        std::cerr << "ulkctl download: cannot write " << path << "; " << p.BlockCounter << " of "
                  << kDownloadBlocks << " blocks arrived\n";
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
            "A download that gets no block for 10 s, or whose cradle goes away, stops and\n"
            "keeps what arrived (exit 5 or 7).\n" +
                SelectionHelp(false) +
                "  -o, --output FILE  write FILE (replaced), or the default name in FOLDER\n"
                "  -q, --quiet        no progress bar\n"
                "  --stall-timeout S  give up after S seconds without a block (default 10)\n"
                "\n"
                "example: ulkctl download --device 012.345 -o ~/logs/\n",
            RunDownload}};

} // namespace
} // namespace ulkctl
