#pragma once
// The battery table of the "Debug batt" tab: a head row and the rows added
// whenever the gauge flags or the charge state change, or on request.
// Standard library only; the tab shows it through a table model.
#include "DiagAnswers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ulk::diag
{

constexpr int kBattColumns = 10;
using TBattRow = std::array<std::string, kBattColumns>;

// English head texts: "Time", "Sec", "Ch state", ... "WTime".
extern const char *const kBattHeads[kBattColumns];

class TBattTable
{
public:
    // A new window: remembered status and state 0, no answers yet, the head
    // row and one empty row.
    explicit TBattTable(const TBattRow &heads);

    // Clear: remembered status and state -1 (so the next answer always adds
    // a row), counter 0, Add request dropped, head row and one empty row.
    void Reset(const TBattRow &heads);

    // The next answer adds a row even if nothing changed.
    void RequestAdd() { FAddRequest = true; }
    bool AddRequested() const { return FAddRequest; }

    // One answer: fills a row when the status or the state changed or a row
    // was requested, then counts the answer. timeText is the PC's local time
    // ("HH:mm:ss"), stateName the charge state's name as shown. Returns true
    // when a row was filled.
    bool OnAnswer(const TBattDbgInfo &info, const std::string &timeText, const std::string &stateName);

    const std::vector<TBattRow> &Rows() const { return FRows; } // row 0 is the head
    std::int32_t OldStatus() const { return FOldStatus; }
    std::int32_t OldState() const { return FOldState; }
    std::int32_t SecTime() const { return FSecTime; }

private:
    std::vector<TBattRow> FRows;
    std::int32_t FOldStatus = 0; // BattDbg_OldStatus
    std::int32_t FOldState = 0;  // BattDbg_OldState
    std::int32_t FSecTime = 0;   // BattDbg_SecTime
    bool FAddRequest = false;
};

} // namespace ulk::diag
