#pragma once
// What the program publishes as it works with detectors. Windows and ulkctl
// publish; anything that wants to keep a record (the fleet record, reports)
// subscribes an IAppObserver to AppEvents() without editing a window.
//
// Observers are called on the publishing thread (the UI thread of a window,
// a command's own thread, or a link's receive thread for answers) and must
// not block: copy what you keep and hand it to your own thread.
// Standard library only.
#include "Records.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ulk
{

// Who sent a request or ran a job.
enum class TOrigin : std::uint8_t { DetectorWindow, PresetWindow, Ulkctl, Program };
const char *OriginName(TOrigin origin); // "detector window", "preset window", "ulkctl", "program"

// The detector an event is about, as far as it is known when it happens.
struct TDetectorRef {
    std::string Path;            // the cradle's interface path
    std::uint16_t DeviceNum = 0; // from the last settings answer, 0 before one
    std::string CpuId;           // 24 hex digits of the device info's ID, empty before a settings answer
};

struct TSettingsReadEvent {
    TDetectorRef Detector;
    TAllInfo Info{};                 // the decoded record
    bool Extended = false;           // the record's generation
    std::vector<std::uint8_t> Bytes; // the answer as received, code byte first
};

struct TWriteEvent {
    TDetectorRef Detector;
    TOrigin Origin = TOrigin::Program;
    std::uint8_t Code = 0;
    std::vector<std::uint8_t> Payload;
};

enum class TWriteOutcome : std::uint8_t { Ok, Error, NoAnswer };
struct TWriteAnswerEvent {
    TDetectorRef Detector;
    TOrigin Origin = TOrigin::Program;
    std::uint8_t Code = 0;
    TWriteOutcome Outcome = TWriteOutcome::NoAnswer;
};

struct TProgrammingStartEvent {
    TDetectorRef Detector;
    TOrigin Origin = TOrigin::Program;
    std::string PresetFile;           // empty when the values were typed in the window
    std::vector<std::uint8_t> Preset; // the file's bytes when one was used
    std::int32_t DeviceNum = -1;      // the number given, -1 when none
};
struct TProgrammingStepEvent {
    TDetectorRef Detector;
    std::string Step;   // the step's caption ("Set log period", ...)
    bool Ok = false;    // the detector acknowledged it
    std::string Result; // "OK", "Error", "no answer", ...
};
struct TProgrammingEndEvent {
    TDetectorRef Detector;
    bool Done = false;  // every step acknowledged
    std::string Result; // "Done" or what stopped it
};

struct TDownloadStartEvent {
    TDetectorRef Detector;
    TOrigin Origin = TOrigin::Program;
    std::string Path; // the file the datalog goes to
};
struct TDownloadEndEvent {
    TDetectorRef Detector;
    TOrigin Origin = TOrigin::Program;
    std::string Path;      // the file kept: complete, or the partial file; empty when nothing was kept
    bool Complete = false; // every block arrived
    std::uint32_t Blocks = 0;
    std::uint32_t TotalBlocks = 0;
    std::string Reason; // why it ended early, empty when complete
};
struct TEraseEvent {
    TDetectorRef Detector;
    TOrigin Origin = TOrigin::Program;
    TWriteOutcome Outcome = TWriteOutcome::NoAnswer;
};

class IAppObserver
{
public:
    virtual ~IAppObserver() = default;
    virtual void CradleArrived(const std::string & /*path*/) {}
    virtual void CradleLeft(const std::string & /*path*/) {}
    virtual void SettingsRead(const TSettingsReadEvent &) {}
    virtual void WriteSent(const TWriteEvent &) {}
    virtual void WriteAnswered(const TWriteAnswerEvent &) {}
    virtual void ProgrammingStarted(const TProgrammingStartEvent &) {}
    virtual void ProgrammingStep(const TProgrammingStepEvent &) {}
    virtual void ProgrammingFinished(const TProgrammingEndEvent &) {}
    virtual void DownloadStarted(const TDownloadStartEvent &) {}
    virtual void DownloadFinished(const TDownloadEndEvent &) {}
    virtual void DatalogErased(const TEraseEvent &) {}
};

class TAppEvents
{
public:
    void Subscribe(IAppObserver *observer);
    // Waits for a publication under way on another thread; not to be called
    // from inside an observer's call.
    void Unsubscribe(IAppObserver *observer);

    // Calls `fn(observer)` for every subscriber.
    template <typename Fn> void Publish(Fn &&fn)
    {
        std::vector<IAppObserver *> observers;
        {
            std::lock_guard lock(FMutex);
            if (FObservers.empty())
                return;
            observers = FObservers;
            ++FInFlight;
        }
        for (IAppObserver *o : observers)
            if (Subscribed(o))
                fn(*o);
        Done();
    }

private:
    bool Subscribed(IAppObserver *observer) const;
    void Done();

    mutable std::mutex FMutex;
    std::condition_variable FIdle;
    std::vector<IAppObserver *> FObservers;
    int FInFlight = 0;
};

// The program's one hub.
TAppEvents &AppEvents();

// "0A1B..." of a record's CPU ID.
std::string CpuIdText(const std::uint8_t (&id)[12]);

} // namespace ulk
