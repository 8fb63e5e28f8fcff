/*
 * Holds the tables and rules behind the datalog viewer's filter, row order, columns, Show boxes
 * and marks, with no widgets involved. The filter boxes live in one table of record-type ranges;
 * BuildRowList turns it into a per-type bit mask, keeps the admitted records, numbers them, then
 * orders them by time through OrderByTime. Column choice combines the access level's column count
 * with the gas options and Show boxes. TShowBoxWidths and TLogMarks each keep their own small
 * state, which the viewer changes through their methods.
 */
#include "LogView.h"

#include <QtGlobal>

#include <algorithm>
#include <cctype>

namespace ulk::datalog
{

namespace
{

// Each box admits the types FirstType to LastType, plus ExtraFirst to ExtraLast when ExtraLast is
// not 0. Calibration, for example, admits 16 to 23 and also 36 and 37.
const TFilterBoxInfo kBoxes[kFilterBoxCount] = {
    {"FiletrMeasurement", QT_TRANSLATE_NOOP("TLogUserForm", "Measurement"), "", 0, 0, 0, 0},
    {"FilterCharge", QT_TRANSLATE_NOOP("TLogUserForm", "Charge"), "", 6, 8, 0, 0},
    {"FilterPowerONOFF", QT_TRANSLATE_NOOP("TLogUserForm", "Power ON/OFF"), "", 9, 10, 0, 0},
    {"FilterBatteryEmpty", QT_TRANSLATE_NOOP("TLogUserForm", "Battery empty"), "", 1, 1, 0, 0},
    {"FilterUnlock", QT_TRANSLATE_NOOP("TLogUserForm", "Unlock"), "", 11, 11, 0, 0},
    {"FilterFlashlight", QT_TRANSLATE_NOOP("TLogUserForm", "Flashlight"), "", 3, 4, 0, 0},
    {"FilterInvalidPassword", QT_TRANSLATE_NOOP("TLogUserForm", "Invalid password"), "", 12, 12, 0, 0},
    {"FilterSettingMenu", QT_TRANSLATE_NOOP("TLogUserForm", "Setting menu"), "", 14, 14, 0, 0},
    {"FilterChangingPassword", QT_TRANSLATE_NOOP("TLogUserForm", "Changing password"), "", 13, 13, 0, 0},
    {"FilterChangingAlarms", QT_TRANSLATE_NOOP("TLogUserForm", "Changing alarms"), "", 26, 35, 0, 0},
    {"FilterChangingRange", QT_TRANSLATE_NOOP("TLogUserForm", "Changing range"), "", 24, 25, 0, 0},
    {"FilterSetTime", QT_TRANSLATE_NOOP("TLogUserForm", "Set time"), "", 5, 5, 0, 0},
    {"FilterCalibration", QT_TRANSLATE_NOOP("TLogUserForm", "Calibration"), "", 16, 23, 36, 37},
    {"FilterConnectingPC", QT_TRANSLATE_NOOP("TLogUserForm", "Connecting to PC"), "", 15, 15, 0, 0},
    {"FilterChangePC", QT_TRANSLATE_NOOP("TLogUserForm", "Change from PC"),
     QT_TRANSLATE_NOOP("TLogUserForm", "Change gas settings from PC"), 2, 2, 0, 0},
};

// Record types admitted per checked-box mask bit, built once.
struct TypeTable {
    // Index is the record type byte; the value holds the FilterBit of every box that admits that
    // type.
    std::array<TFilterMask, 256> BoxesOfType{};
    TypeTable()
    {
        // All 256 types are tested against every box once, so filtering a record later takes one
        // lookup and one AND.
        for (int b = 0; b < kFilterBoxCount; ++b)
            for (int t = 0; t < 256; ++t)
                if (FilterBoxAdmits(static_cast<TFilterBox>(b), static_cast<std::uint8_t>(t)))
                    BoxesOfType[t] |= FilterBit(static_cast<TFilterBox>(b));
    }
};

// Indexed by TGas. CH4 and CO2 have two grid columns each, and the other gases one.
const std::vector<int> kGasColumns[kGasCount] = {{4, 11}, {5, 12}, {6}, {7}, {8}};

} // namespace

const TFilterBoxInfo &FilterBoxInfo(TFilterBox box)
{
    return kBoxes[box];
}

bool FilterBoxAdmits(TFilterBox box, std::uint8_t type)
{
    const TFilterBoxInfo &b = kBoxes[box];
    // The extra range only counts when ExtraLast is nonzero, so boxes with 0, 0 never admit type 0
    // through it.
    return (type >= b.FirstType && type <= b.LastType) ||
           (b.ExtraLast != 0 && type >= b.ExtraFirst && type <= b.ExtraLast);
}

std::string FilterBoxShortName(TFilterBox box)
{
    // Drops the first six characters, which covers both the "Filter" and "Filetr" prefixes, so
    // "FilterCharge" gives "Charge".
    return std::string(kBoxes[box].ObjectName).substr(6);
}

std::optional<TFilterBox> FilterBoxByShortName(std::string_view name)
{
    for (int b = 0; b < kFilterBoxCount; ++b) {
        const std::string shortName = FilterBoxShortName(static_cast<TFilterBox>(b));
        // Both sizes must match before the case-blind comparison, so a prefix of a name never
        // matches it.
        if (shortName.size() == name.size() &&
            std::equal(name.begin(), name.end(), shortName.begin(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) ==
                       std::tolower(static_cast<unsigned char>(y));
            }))
            return static_cast<TFilterBox>(b);
    }
    return std::nullopt;
}

TLogRowList BuildRowList(const TLogUserAll &store, bool filterOn, TFilterMask checkedBoxes)
{
    // Built on the first call and then reused.
    static const TypeTable table;
    TLogRowList list;
    const auto n = static_cast<std::int32_t>(store.Count());
    list.SR.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        if (!filterOn || (table.BoxesOfType[store.Type(static_cast<std::size_t>(i))] & checkedBoxes))
            list.SR.push_back(i);
    // Numbers are given 1..n in ring order before sorting, so each record keeps its number after
    // OrderByTime moves it.
    list.Numbers.resize(list.SR.size());
    for (std::size_t i = 0; i < list.Numbers.size(); ++i)
        list.Numbers[i] = static_cast<std::int32_t>(i + 1);
    OrderByTime(store, list);
    return list;
}

void OrderByTime(const TLogUserAll &store, TLogRowList &list)
{
    const std::size_t n = list.SR.size();
    bool sorted = true;
    // A list already in time order is returned untouched, which avoids building and sorting keys.
    for (std::size_t i = 1; i < n && sorted; ++i)
        sorted = store.TimeStamp(static_cast<std::size_t>(list.SR[i - 1])) <=
                 store.TimeStamp(static_cast<std::size_t>(list.SR[i]));
    if (sorted)
        return;
    // Time stamp in the high half, list position in the low half: distinct
    // keys, so equal seconds keep their order.
    std::vector<std::uint64_t> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = static_cast<std::uint64_t>(store.TimeStamp(static_cast<std::size_t>(list.SR[i]))) << 32 | i;
    std::sort(keys.begin(), keys.end());
    TLogRowList ordered;
    ordered.SR.resize(n);
    ordered.Numbers.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The low 32 bits give back the position in the unsorted list; SR and Numbers are moved
        // together.
        const auto from = static_cast<std::size_t>(keys[i] & 0xFFFFFFFFu);
        ordered.SR[i] = list.SR[from];
        ordered.Numbers[i] = list.Numbers[from];
    }
    list = std::move(ordered);
}

int ColumnCountForLevel(TSoftLevel level)
{
    switch (level) {
    case slUser:
        return 8;
    case slAdmin:
        return 10;
    default:
        // Any level other than user or admin gets all kColumnCount columns.
        return kColumnCount;
    }
}

const std::vector<int> &GasColumns(TGas gas)
{
    return kGasColumns[gas];
}

TLogColumnOptions TLogColumnOptions::From(const TAppOptions &options, TSoftLevel level)
{
    TLogColumnOptions o;
    o.ColumnCount = ColumnCountForLevel(level);
    o.GasOption = {options.opShowCH4, options.opShowCO2, options.opShowCO, options.opShowO2,
                   options.opShowH2S};
    return o;
}

bool ShowBoxVisible(TGas gas, const TLogColumnOptions &o, bool records32)
{
    // H2S also needs 32-byte records, so its Show box stays hidden for other stores even with its
    // option on.
    return o.GasOption[gas] && (gas != gasH2S || records32);
}

bool GasShown(TGas gas, const TLogColumnOptions &o, bool records32)
{
    return ShowBoxVisible(gas, o, records32) && o.ShowBox[gas];
}

std::vector<int> ExportColumns(const TLogColumnOptions &o, bool records32)
{
    std::array<bool, kColumnCount> keep;
    keep.fill(true);
    // A gas that is not shown drops all its columns; unchecking the CH4 Show box removes columns 4
    // and 11.
    for (int g = 0; g < kGasCount; ++g)
        if (!GasShown(static_cast<TGas>(g), o, records32))
            for (int c : kGasColumns[g])
                keep[c] = false;
    std::vector<int> columns;
    // Only the level's first ColumnCount columns are considered, so at user level (8) columns 11
    // and 12 never appear, whatever their gas.
    for (int c = 0; c < std::min(o.ColumnCount, kColumnCount); ++c)
        if (keep[c])
            columns.push_back(c);
    return columns;
}

int TShowBoxWidths::Slot(int column)
{
    // Columns 4 to 8 map to slots 0 to 4, and 11 and 12 to slots 5 and 6.
    return column <= 8 ? column - 4 : column - 6;
}

void TShowBoxWidths::Hide(TGas gas, const std::array<int, kColumnCount> &currentWidths)
{
    for (int c : kGasColumns[gas])
        SensorsLog[Slot(c)] = currentWidths[c];
    SensorsLogN[gas] = true;
}

std::vector<std::pair<int, int>> TShowBoxWidths::Show(TGas gas)
{
    std::vector<std::pair<int, int>> restore;
    for (int c : kGasColumns[gas]) {
        restore.emplace_back(c, SensorsLog[Slot(c)]);
        // A slot is zeroed once its width is handed back.
        SensorsLog[Slot(c)] = 0;
    }
    SensorsLogN[gas] = false;
    return restore;
}

void TLogMarks::PutInOrder()
{
    // Swaps only when both marks are set, so one mark alone is never moved.
    if (FirstM >= 0 && LastM >= 0 && LastM < FirstM)
        std::swap(FirstM, LastM);
}

void TLogMarks::MarkFirst(int row)
{
    FirstM = row;
    PutInOrder();
}

void TLogMarks::MarkLast(int row)
{
    LastM = row;
    PutInOrder();
}

void TLogMarks::MarkSelected(int top, int bottom)
{
    // Stored as given, without PutInOrder, so top must not be below bottom.
    FirstM = top;
    LastM = bottom;
}

void TLogMarks::Clear()
{
    FirstM = LastM = -1;
}

std::string TLogMarks::StatusText() const
{
    if (FirstM < 0 && LastM < 0)
        return {};
    std::string s = "Mark: ";
    if (FirstM >= 0)
        s += std::to_string(FirstM);
    s += " -";
    // Only the last mark set gives "Mark: - 12".
    if (LastM >= 0)
        s += " " + std::to_string(LastM);
    return s;
}

std::optional<std::pair<int, int>> TLogMarks::ShownRange(int shownRows) const
{
    if (!ChartEnabled())
        return std::nullopt;
    // Row 0 is the header, so the range starts at 1 at least. Example: marks 0 and 50 over 30
    // shown rows give rows 1 to 30.
    const int first = std::max(FirstM, 1);
    const int last = std::min(LastM, shownRows);
    if (first > last)
        return std::nullopt;
    return std::make_pair(first, last);
}

} // namespace ulk::datalog
