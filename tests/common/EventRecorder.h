/*
 * Records what the application publishes through its event hub as text lines, and also keeps the
 * full settings-read and download-end events, so tests can check what happened and in what order.
 * The constructor subscribes and the destructor unsubscribes, so a recorder sees only the events
 * published while it exists. Every handler passes its line to Add, which appends under the one
 * mutex. The readers return copies taken under that lock, so handlers running on other threads
 * cannot change what a test is looking at.
 */
#pragma once
// Records what the program publishes, one line per event, for tests:
// "arrived PATH", "settings NUM CPUID SIZE", "write ORIGIN CODE", "answer
// ORIGIN CODE ok|error|none", "program-start ORIGIN FILE NUM", "step CAPTION
// ok|RESULT", "program-end done|RESULT", "download-start ORIGIN",
// "download-end ORIGIN BLOCKS complete|REASON", "erased ORIGIN ok|error|none",
// "left PATH". Subscribed while it lives.
#include "AppEvents.h"

#include <mutex>
#include <string>
#include <vector>

namespace ulktest
{

class EventRecorder : public ulk::IAppObserver
{
public:
    EventRecorder() { ulk::AppEvents().Subscribe(this); }
    ~EventRecorder() override { ulk::AppEvents().Unsubscribe(this); }

    // Returns a copy, so the caller can iterate while more events keep arriving.
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(FMutex);
        return FLines;
    }
    // Matches whole lines only, on a snapshot, so "answer ORIGIN 18 ok" must be given in full.
    bool Has(const std::string &line) const
    {
        for (const std::string &l : Lines())
            if (l == line)
                return true;
        return false;
    }
    std::vector<ulk::TSettingsReadEvent> Settings() const
    {
        std::lock_guard lock(FMutex);
        return FSettings;
    }
    std::vector<ulk::TDownloadEndEvent> Downloads() const
    {
        std::lock_guard lock(FMutex);
        return FDownloads;
    }

    void CradleArrived(const std::string &path) override { Add("arrived " + path); }
    void CradleLeft(const std::string &path) override { Add("left " + path); }
    void SettingsRead(const ulk::TSettingsReadEvent &e) override
    {
        {
            std::lock_guard lock(FMutex);
            FSettings.push_back(e);
        }
        Add("settings " + std::to_string(e.Detector.DeviceNum) + " " + e.Detector.CpuId + " " +
            std::to_string(e.Bytes.size()));
    }
    void WriteSent(const ulk::TWriteEvent &e) override
    {
        Add(std::string("write ") + ulk::OriginName(e.Origin) + " " + std::to_string(e.Code));
    }
    void WriteAnswered(const ulk::TWriteAnswerEvent &e) override
    {
        Add(std::string("answer ") + ulk::OriginName(e.Origin) + " " + std::to_string(e.Code) + " " +
            Outcome(e.Outcome));
    }
    void ProgrammingStarted(const ulk::TProgrammingStartEvent &e) override
    {
        Add(std::string("program-start ") + ulk::OriginName(e.Origin) + " " + e.PresetFile + " " +
            std::to_string(e.DeviceNum));
    }
    void ProgrammingStep(const ulk::TProgrammingStepEvent &e) override
    {
        // A failed step prints its result text in place of "ok".
        Add("step " + e.Step + " " + (e.Ok ? std::string("ok") : e.Result));
    }
    void ProgrammingFinished(const ulk::TProgrammingEndEvent &e) override
    {
        Add("program-end " + (e.Done ? std::string("done") : e.Result));
    }
    void DownloadStarted(const ulk::TDownloadStartEvent &e) override
    {
        Add(std::string("download-start ") + ulk::OriginName(e.Origin));
    }
    void DownloadFinished(const ulk::TDownloadEndEvent &e) override
    {
        {
            std::lock_guard lock(FMutex);
            FDownloads.push_back(e);
        }
        Add(std::string("download-end ") + ulk::OriginName(e.Origin) + " " + std::to_string(e.Blocks) + " " +
            (e.Complete ? std::string("complete") : e.Reason));
    }
    void DatalogErased(const ulk::TEraseEvent &e) override
    {
        Add(std::string("erased ") + ulk::OriginName(e.Origin) + " " + Outcome(e.Outcome));
    }

private:
    // Any outcome other than Ok or Error prints as "none".
    static const char *Outcome(ulk::TWriteOutcome o)
    {
        return o == ulk::TWriteOutcome::Ok ? "ok" : o == ulk::TWriteOutcome::Error ? "error" : "none";
    }
    void Add(std::string line)
    {
        std::lock_guard lock(FMutex);
        FLines.push_back(std::move(line));
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex FMutex;
    std::vector<std::string> FLines;
    std::vector<ulk::TSettingsReadEvent> FSettings;
    std::vector<ulk::TDownloadEndEvent> FDownloads;
};

} // namespace ulktest
