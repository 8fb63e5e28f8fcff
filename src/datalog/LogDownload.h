#pragma once
// The datalog download below the widgets, shared by the detector window's
// Datalog tab and `ulkctl download`: file name, file writing in arrival order,
// block counters, times, and the end of a download (complete, stalled,
// unplugged, interrupted, write error).
//
// The blocks go to a temporary file beside the target, which takes the
// target's place only when the download is complete. A download that ends
// early keeps what arrived under a name of its own (`<name>.partial.ulk`,
// never over an existing file); one that received nothing keeps nothing.
//
// Threads: Start, Stop, CheckStall and Progress run on the caller's thread
// (the UI thread, or ulkctl's main thread); OnBlock runs on the link's receive
// thread. One mutex guards the state and the file.
#include "AppEvents.h"
#include "SafeFile.h"
#include "TextHelpers.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace ulk::datalog
{

constexpr std::uint8_t kCodeLogErase = 26;
constexpr std::uint8_t kCodeLogDownload = 27;
constexpr int kDownloadBlocks = 8193;         // header block + 8192 data blocks
constexpr std::size_t kHeaderBlockSize = 256; // block 0
constexpr std::size_t kDataBlockSize = 1024;  // blocks 1 to 8192
constexpr std::size_t kBlockResponseHead = 3; // code byte + u16 block number
constexpr std::size_t kDownloadFileSize = 1 + kHeaderBlockSize + (kDownloadBlocks - 1) * kDataBlockSize;
constexpr std::chrono::seconds kDownloadStallTimeout{10};

// "ULK" + device number + "_" + seconds since 1970 of the local clock + ".ulk"
// (device 1234 at 2023-11-14 22:13:20 gives ULK1234_1700000000.ulk).
std::string DownloadFileName(std::uint16_t deviceNum, LocalTime now);
// `logDir` joined with the file name; the folder and its parents are created.
// Empty when the folder cannot be created.
std::string PrepareDownloadPath(const std::string &logDir, std::uint16_t deviceNum, LocalTime now);

enum class TDownloadState {
    Idle,        // nothing started yet
    Running,     // blocks are arriving
    Finished,    // all 8193 blocks arrived; the file is in place
    Stalled,     // no block for the stall time-out; stopped, partial file kept
    Unplugged,   // the cradle went away; stopped, partial file kept
    Interrupted, // the user stopped it (Ctrl-C in ulkctl); partial file kept
    WriteFailed, // the file could not be written (disk full...); stopped, nothing kept
};

// A consistent copy of the download state for the labels and messages.
struct TDownloadProgress {
    TDownloadState State = TDownloadState::Idle;
    std::string LastFileName; // the target: the complete download's name
    // Where what arrived lies after the end: LastFileName when complete, the
    // partial file's name when stopped early, empty when nothing was kept.
    std::string KeptFileName;
    ulk::TFileError Error; // why the file could not be created or written
    int BlockCounter = 0;  // block responses received since the start
    std::uint64_t BytesWritten = 0;
    LocalTime StartTime{};
    LocalTime LastBlockTime{}; // time of the last block (or the start)
    std::chrono::milliseconds Elapsed{0};
    std::chrono::milliseconds Remaining{0};
    LocalTime EndTime{}; // estimated while running, actual at the end

    bool Ended() const { return State != TDownloadState::Idle && State != TDownloadState::Running; }
};

enum class TStartResult { Started, AlreadyRunning, CannotCreateFile };

class TLogDownload
{
public:
    using TClock = std::function<LocalTime()>;
    using TMonoClock = std::function<std::chrono::steady_clock::time_point()>;
    // `clock` gives the shown times; the stall time-out runs on `monoClock`,
    // which clock steps (daylight saving, time sync) do not move.
    explicit TLogDownload(TClock clock = LocalNow, TMonoClock monoClock = std::chrono::steady_clock::now);
    ~TLogDownload();
    TLogDownload(const TLogDownload &) = delete;
    TLogDownload &operator=(const TLogDownload &) = delete;

    // Creates the temporary file beside `fileName` and zeroes the counters. A
    // second start while a download runs is refused; so is a file that cannot
    // be created (Progress().Error says why), so that the detector is never
    // asked to stream into nothing.
    TStartResult Start(const std::string &fileName, bool h2sMode);

    // One block response (response code at offset 0). Block 0 is written as
    // the format byte and its 256 data bytes, every other block as its 1024
    // data bytes, in arrival order; a short response writes only what it
    // holds. Returns true for the block that completes the download.
    bool OnBlock(const std::uint8_t *packet, std::size_t size);

    // Ends a running download early (cradle gone, user's stop): what arrived
    // is kept as a partial file. Does nothing when no download runs.
    void Stop(TDownloadState reason);
    // Stops a running download when no block arrived for `timeout`; true when
    // it did so now.
    bool CheckStall(std::chrono::milliseconds timeout = kDownloadStallTimeout);

    TDownloadProgress Progress() const;
    bool Running() const;

private:
    void End(TDownloadState state, LocalTime now);
    void UpdateTimes(LocalTime now);

    TClock FClock;
    TMonoClock FMonoClock;
    mutable std::mutex FMutex;
    ulk::TSafeFile FFile;
    std::chrono::steady_clock::time_point FLastBlockMono{};
    bool FH2SMode = false;
    TDownloadProgress FProgress;
};

// A download as published events, shared by the Datalog tab and ulkctl.
void PublishDownloadStart(const TDetectorRef &detector, TOrigin origin, const std::string &path);
void PublishDownloadEnd(const TDetectorRef &detector, TOrigin origin, const TDownloadProgress &progress);

} // namespace ulk::datalog
