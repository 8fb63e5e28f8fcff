#pragma once
// The viewer's logic below the widgets, shared by the viewer window and
// `ulkctl log`: filter boxes, the shown row list and its ordering, columns by
// access level and gas options, Show-box widths and the marks.
#include "AppState.h"
#include "LogStore.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ulk::datalog
{

// ---- Filter boxes ----------------------------------------------------------

enum TFilterBox : int {
    fbMeasurement,
    fbCharge,
    fbPowerONOFF,
    fbBatteryEmpty,
    fbUnlock,
    fbFlashlight,
    fbInvalidPassword,
    fbSettingMenu,
    fbChangingPassword,
    fbChangingAlarms,
    fbChangingRange,
    fbSetTime,
    fbCalibration,
    fbConnectingPC,
    fbChangePC,
    kFilterBoxCount
};

struct TFilterBoxInfo {
    const char *ObjectName; // the control's name, e.g. "FiletrMeasurement"
    const char *Caption;    // untranslated; context "TLogUserForm"
    const char *Hint;       // untranslated, may be empty
    std::uint8_t FirstType, LastType;
    std::uint8_t ExtraFirst, ExtraLast; // a second range of types (calibration 36, 37), else 0, 0
};

const TFilterBoxInfo &FilterBoxInfo(TFilterBox box);
bool FilterBoxAdmits(TFilterBox box, std::uint8_t type);
// A box by its control name without the "Filter"/"Filetr" prefix, any case.
std::optional<TFilterBox> FilterBoxByShortName(std::string_view name);
std::string FilterBoxShortName(TFilterBox box);

using TFilterMask = std::uint32_t; // bit per checked TFilterBox
constexpr TFilterMask FilterBit(TFilterBox b)
{
    return TFilterMask{1} << b;
}

// ---- Shown rows ------------------------------------------------------------

// The records shown, in grid order: grid row r (r >= 1) shows record SR[r-1]
// with the number Numbers[r-1] in column 0.
struct TLogRowList {
    std::vector<std::int32_t> SR;
    std::vector<std::int32_t> Numbers;
    int Size() const { return static_cast<int>(SR.size()); }
};

// All records, or with the filter on those admitted by a checked box; numbered
// from 1 in ring order, then ordered by their time stamps (records with the
// same second keep their ring order).
TLogRowList BuildRowList(const TLogUserAll &store, bool filterOn, TFilterMask checkedBoxes);
void OrderByTime(const TLogUserAll &store, TLogRowList &list);

// ---- Columns ---------------------------------------------------------------

int ColumnCountForLevel(TSoftLevel level); // 8, 10 or 16

// Columns of each gas: CH4 4 and 11, CO2 5 and 12, CO 6, O2 7, H2S 8.
const std::vector<int> &GasColumns(TGas gas);

struct TLogColumnOptions {
    int ColumnCount = kColumnCount;                                    // from the access level
    std::array<bool, kGasCount> GasOption{};                           // opShowCH4 ... opShowH2S
    std::array<bool, kGasCount> ShowBox{true, true, true, true, true}; // Show boxes checked

    static TLogColumnOptions From(const TAppOptions &options, TSoftLevel level);
};

// The Show box of a gas is visible when its option is on (H2S: and the store
// holds 32-byte records).
bool ShowBoxVisible(TGas gas, const TLogColumnOptions &o, bool records32);
// A gas is shown when its Show box is visible and checked.
bool GasShown(TGas gas, const TLogColumnOptions &o, bool records32);
// The columns written by the export, in order.
std::vector<int> ExportColumns(const TLogColumnOptions &o, bool records32);

// Widths the viewer remembers while a gas is hidden with its Show box.
class TShowBoxWidths
{
public:
    // Show box cleared: remember the widths of the gas's columns (the caller
    // then sets them to 0).
    void Hide(TGas gas, const std::array<int, kColumnCount> &currentWidths);
    // Show box checked again: the (column, width) pairs to restore.
    std::vector<std::pair<int, int>> Show(TGas gas);
    bool Hidden(TGas gas) const { return SensorsLogN[gas]; }

private:
    static int Slot(int column);     // index into SensorsLog
    std::array<int, 7> SensorsLog{}; // columns 4, 5, 6, 7, 8, 11, 12
    std::array<bool, kGasCount> SensorsLogN{};
};

// ---- Marks -----------------------------------------------------------------

// First and last marked grid rows (row 0 is the header); -1 = not set.
class TLogMarks
{
public:
    int FirstM = -1;
    int LastM = -1;

    void MarkFirst(int row);
    void MarkLast(int row);
    void MarkSelected(int top, int bottom);
    void Clear();
    bool ChartEnabled() const { return FirstM >= 0 && LastM > 0 && FirstM <= LastM; }
    // "Mark: 5 - 12", "Mark: 5 -", or empty.
    std::string StatusText() const;
    // The marked grid rows that exist in a list of `shownRows` rows; marks
    // kept from before a refill never reach past it.
    std::optional<std::pair<int, int>> ShownRange(int shownRows) const;

private:
    void PutInOrder();
};

} // namespace ulk::datalog
