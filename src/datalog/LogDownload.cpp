#include "LogDownload.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ulk::datalog
{

std::string DownloadFileName(std::uint16_t deviceNum, LocalTime now)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    return "ULK" + std::to_string(deviceNum) + "_" + std::to_string(seconds) + ".ulk";
}

std::string PrepareDownloadPath(const std::string &logDir, std::uint16_t deviceNum, LocalTime now)
{
    namespace fs = std::filesystem;
    const fs::path dir = logDir.empty() ? fs::path(".") : fs::path(logDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        return {};
    return (dir / DownloadFileName(deviceNum, now)).string();
}

TLogDownload::TLogDownload(TClock clock) : FClock(std::move(clock)) {}

TLogDownload::~TLogDownload()
{
    std::lock_guard lock(FMutex);
    CloseFile();
}

TStartResult TLogDownload::Start(const std::string &fileName, bool h2sMode)
{
    std::lock_guard lock(FMutex);
    if (FProgress.State == TDownloadState::Running)
        return TStartResult::AlreadyRunning;
    CloseFile();
    FileHandle = std::fopen(fileName.c_str(), "wb");
    if (!FileHandle)
        return TStartResult::CannotCreateFile;
    const LocalTime now = FClock();
    FH2SMode = h2sMode;
    FProgress = {};
    FProgress.State = TDownloadState::Running;
    FProgress.LastFileName = fileName;
    FProgress.StartTime = now;
    FProgress.LastBlockTime = now;
    FProgress.EndTime = now;
    return TStartResult::Started;
}

void TLogDownload::UpdateTimes(LocalTime now)
{
    using std::chrono::milliseconds;
    TDownloadProgress &p = FProgress;
    p.LastBlockTime = now;
    p.Elapsed = std::chrono::duration_cast<milliseconds>(now - p.StartTime);
    const int left = std::max(0, kDownloadBlocks - p.BlockCounter);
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
        p.Remaining = std::chrono::milliseconds(0);
        return false;
    }
    if (p.State != TDownloadState::Running)
        return false;

    ++p.BlockCounter;
    UpdateTimes(FClock());

    if (FileHandle && packet && size >= kBlockResponseHead) {
        const std::uint16_t block = static_cast<std::uint16_t>(packet[1] | packet[2] << 8);
        const std::size_t blockSize = block == 0 ? kHeaderBlockSize : kDataBlockSize;
        const std::size_t n = std::min(size - kBlockResponseHead, blockSize);
        bool ok = true;
        if (block == 0) {
            const std::uint8_t format = FH2SMode ? 1 : 0;
            ok = std::fwrite(&format, 1, 1, FileHandle) == 1;
            p.BytesWritten += ok ? 1 : 0;
        }
        if (ok && n > 0) {
            ok = std::fwrite(packet + kBlockResponseHead, 1, n, FileHandle) == n;
            p.BytesWritten += ok ? n : 0;
        }
        if (!ok) {
            CloseFile();
            p.State = TDownloadState::WriteFailed;
            return false;
        }
    }

    if (p.BlockCounter == kDownloadBlocks) {
        const bool closedOk = FileHandle ? std::fclose(FileHandle) == 0 : true;
        FileHandle = nullptr;
        p.State = closedOk ? TDownloadState::Finished : TDownloadState::WriteFailed;
        p.EndTime = p.LastBlockTime;
        p.Remaining = std::chrono::milliseconds(0);
        return closedOk;
    }
    return false;
}

void TLogDownload::Stop(TDownloadState reason)
{
    std::lock_guard lock(FMutex);
    if (FProgress.State != TDownloadState::Running)
        return;
    CloseFile();
    FProgress.State = reason;
    FProgress.EndTime = FClock();
    FProgress.Remaining = std::chrono::milliseconds(0);
}

bool TLogDownload::CheckStall(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(FMutex);
    if (FProgress.State != TDownloadState::Running)
        return false;
    const LocalTime now = FClock();
    if (now - FProgress.LastBlockTime < timeout)
        return false;
    CloseFile();
    FProgress.State = TDownloadState::Stalled;
    FProgress.EndTime = now;
    FProgress.Remaining = std::chrono::milliseconds(0);
    return true;
}

TDownloadProgress TLogDownload::Progress() const
{
    std::lock_guard lock(FMutex);
    return FProgress;
}

bool TLogDownload::Running() const
{
    std::lock_guard lock(FMutex);
    return FProgress.State == TDownloadState::Running;
}

void TLogDownload::CloseFile()
{
    if (FileHandle) {
        if (std::fclose(FileHandle) != 0 && FProgress.State == TDownloadState::Running)
            FProgress.State = TDownloadState::WriteFailed;
        FileHandle = nullptr;
    }
}

} // namespace ulk::datalog
