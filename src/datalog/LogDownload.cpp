/*
 * Carries a datalog download from Start through OnBlock to one of its ends. Every public method
 * takes FMutex before touching FProgress or FFile, and the private End and UpdateTimes rely on the
 * caller holding it. Start opens the file and stamps the times, and OnBlock appends each
 * response's data and re-estimates the time left. Stop, CheckStall, the destructor and the last
 * block all go through End, which commits the file, keeps it as a partial copy or drops it. The
 * two Publish functions turn a progress copy into observer events.
 */
#include "LogDownload.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ulk::datalog
{

std::string DownloadFileName(std::uint16_t deviceNum, LocalTime now)
{
    // Whole seconds, rounded toward the past, so two calls within the same second give the same
    // name.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    return "ULK" + std::to_string(deviceNum) + "_" + std::to_string(seconds) + ".ulk";
}

std::string PrepareDownloadPath(const std::string &logDir, std::uint16_t deviceNum, LocalTime now)
{
    namespace fs = std::filesystem;
    // An empty folder means the current working directory.
    const fs::path dir = logDir.empty() ? fs::path(".") : fs::path(logDir);
    std::error_code ec;
    // Errors land in ec instead of being thrown; the is_directory check below decides, so an
    // already existing folder is no error.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        return {};
    return (dir / DownloadFileName(deviceNum, now)).string();
}

TLogDownload::TLogDownload(TClock clock, TMonoClock monoClock)
    : FClock(std::move(clock)), FMonoClock(std::move(monoClock))
{
}

TLogDownload::~TLogDownload()
{
    std::lock_guard lock(FMutex);
    // A download still running when the object dies is ended as Interrupted, so End decides what
    // becomes of what arrived.
    if (FProgress.State == TDownloadState::Running)
        End(TDownloadState::Interrupted, FClock());
}

TStartResult TLogDownload::Start(const std::string &fileName, bool h2sMode)
{
    std::lock_guard lock(FMutex);
    if (FProgress.State == TDownloadState::Running)
        return TStartResult::AlreadyRunning;
    // A failed open leaves State Idle and clears the earlier download's figures, but records the
    // file name and error for Progress to report.
    if (!FFile.Open(fileName)) {
        FProgress = {};
        FProgress.LastFileName = fileName;
        FProgress.Error = FFile.Error();
        return TStartResult::CannotCreateFile;
    }
    const LocalTime now = FClock();
    FH2SMode = h2sMode;
    // All three times start at now, so Elapsed and the estimate begin at zero.
    FProgress = {};
    FProgress.State = TDownloadState::Running;
    FProgress.LastFileName = fileName;
    FProgress.StartTime = now;
    FProgress.LastBlockTime = now;
    FProgress.EndTime = now;
    // The stall clock starts here, so CheckStall measures from the start until the first block
    // arrives.
    FLastBlockMono = FMonoClock();
    return TStartResult::Started;
}

void TLogDownload::UpdateTimes(LocalTime now)
{
    using std::chrono::milliseconds;
    TDownloadProgress &p = FProgress;
    p.LastBlockTime = now;
    p.Elapsed = std::chrono::duration_cast<milliseconds>(now - p.StartTime);
    // Clamped at zero, so responses beyond the 8193rd give no negative estimate.
    const int left = std::max(0, kDownloadBlocks - p.BlockCounter);
    // Elapsed time per block times blocks left: 1000 blocks in 60000 ms leave 7193, giving 60000 *
    // 7193 / 1000 = 431580 ms.
    p.Remaining =
        p.BlockCounter > 0 ? milliseconds(p.Elapsed.count() * left / p.BlockCounter) : milliseconds(0);
    p.EndTime = now + p.Remaining;
}

bool TLogDownload::OnBlock(const std::uint8_t *packet, std::size_t size)
{
    std::lock_guard lock(FMutex);
    TDownloadProgress &p = FProgress;
    // Blocks after the last one only advance the counters; blocks of a stopped
    // download are not ours any more.
    if (p.State == TDownloadState::Finished) {
        ++p.BlockCounter;
        UpdateTimes(FClock());
        // UpdateTimes re-estimated the time left, but a finished download has none.
        p.Remaining = std::chrono::milliseconds(0);
        return false;
    }
    if (p.State != TDownloadState::Running)
        return false;

    ++p.BlockCounter;
    UpdateTimes(FClock());
    // Any response, even one too short to write, resets the stall timer.
    FLastBlockMono = FMonoClock();

    if (packet && size >= kBlockResponseHead) {
        const std::uint16_t block = static_cast<std::uint16_t>(packet[1] | packet[2] << 8);
        const std::size_t blockSize = block == 0 ? kHeaderBlockSize : kDataBlockSize;
        // Extra trailing bytes are dropped: a 1030-byte response to a data block holds 1027 bytes
        // after the head, capped to 1024.
        const std::size_t n = std::min(size - kBlockResponseHead, blockSize);
        bool ok = true;
        if (block == 0) {
            // The format byte goes first, ahead of block 0's data; the loader stores it as
            // H2SFlag.
            const std::uint8_t format = FH2SMode ? 1 : 0;
            ok = FFile.Write(&format, 1);
        }
        // An empty payload writes nothing and still counts as success.
        ok = ok && (n == 0 || FFile.Write(packet + kBlockResponseHead, n));
        p.BytesWritten = FFile.Written();
        if (!ok) {
            End(TDownloadState::WriteFailed, p.LastBlockTime);
            return false;
        }
    }

    // Completion counts responses, not block numbers, so repeated or skipped numbers still end the
    // download at the 8193rd response.
    if (p.BlockCounter == kDownloadBlocks) {
        End(TDownloadState::Finished, p.LastBlockTime);
        // End turns Finished into WriteFailed when the commit fails, so the result is read back
        // from the state.
        return p.State == TDownloadState::Finished;
    }
    return false;
}

void TLogDownload::End(TDownloadState state, LocalTime now)
{
    TDownloadProgress &p = FProgress;
    p.State = state;
    p.EndTime = now;
    p.Remaining = std::chrono::milliseconds(0);
    if (state == TDownloadState::Finished) {
        // A failed commit becomes WriteFailed and falls through to record the error and abort.
        if (FFile.Commit()) {
            p.KeptFileName = p.LastFileName;
            return;
        }
        p.State = TDownloadState::WriteFailed;
    } else if (state != TDownloadState::WriteFailed && FFile.Written() > 0) {
        // Keep what arrived beside the target, never in its place.
        namespace fs = std::filesystem;
        const fs::path target(p.LastFileName);
        // For dir/ULK1234_1700000000.ulk this gives dir/ULK1234_1700000000.partial, with ".ulk"
        // passed separately to CommitAsNew.
        const fs::path stem = target.parent_path() / (target.stem().string() + ".partial");
        p.KeptFileName = FFile.CommitAsNew(stem.string(), target.extension().string());
        if (!p.KeptFileName.empty())
            return;
        p.State = TDownloadState::WriteFailed;
    }
    // A write error, or nothing arrived: nothing is kept.
    if (FFile.Error())
        p.Error = FFile.Error();
    FFile.Abort();
}

void TLogDownload::Stop(TDownloadState reason)
{
    std::lock_guard lock(FMutex);
    if (FProgress.State != TDownloadState::Running)
        return;
    End(reason, FClock());
}

bool TLogDownload::CheckStall(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(FMutex);
    if (FProgress.State != TDownloadState::Running)
        return false;
    // Measured on the steady clock since the start or the last response.
    if (FMonoClock() - FLastBlockMono < timeout)
        return false;
    End(TDownloadState::Stalled, FClock());
    return true;
}

TDownloadProgress TLogDownload::Progress() const
{
    std::lock_guard lock(FMutex);
    // Returned by value, so the caller gets a copy taken under the lock.
    return FProgress;
}

bool TLogDownload::Running() const
{
    std::lock_guard lock(FMutex);
    return FProgress.State == TDownloadState::Running;
}

void PublishDownloadStart(const TDetectorRef &detector, TOrigin origin, const std::string &path)
{
    const TDownloadStartEvent e{detector, origin, path};
    AppEvents().Publish([&](IAppObserver &o) { o.DownloadStarted(e); });
}

void PublishDownloadEnd(const TDetectorRef &detector, TOrigin origin, const TDownloadProgress &progress)
{
    TDownloadEndEvent e;
    e.Detector = detector;
    e.Origin = origin;
    e.Path = progress.KeptFileName;
    e.Complete = progress.State == TDownloadState::Finished;
    // Clamped at zero, so the unsigned count cannot wrap.
    e.Blocks = std::uint32_t(std::max(progress.BlockCounter, 0));
    e.TotalBlocks = kDownloadBlocks;
    switch (progress.State) {
    case TDownloadState::Stalled:
        e.Reason = "stalled";
        break;
    case TDownloadState::Unplugged:
        e.Reason = "unplugged";
        break;
    case TDownloadState::Interrupted:
        e.Reason = "interrupted";
        break;
    case TDownloadState::WriteFailed:
        // Only a write failure carries the file error's own reason; Finished, Idle and Running
        // leave Reason at its default.
        e.Reason = progress.Error.Reason();
        break;
    default:
        break;
    }
    AppEvents().Publish([&](IAppObserver &o) { o.DownloadFinished(e); });
}

} // namespace ulk::datalog
