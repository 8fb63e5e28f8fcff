/*
 * Tests the datalog view logic. BuildRowList filters records by a box mask and orders them by time
 * stamp. The tests also cover mapping filter boxes to names, choosing export columns and show
 * boxes, remembering column widths, marking rows and the status text, and building chart points
 * and axis titles from marked measurements. Records come from Rec with zero bodies, so only the
 * type, the time stamp and the gas fields that are set take part.
 */
#include "LogChart.h"
#include "LogFixture.h"
#include "LogView.h"

#include <gtest/gtest.h>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

// A 32-byte store with records of the given types and times, in ring order.
TLogUserAll Store(const std::vector<std::pair<std::uint8_t, std::uint32_t>> &records, bool r32 = true)
{
    TLogUserAll s;
    // H2SFlag acts as the format byte and selects the 32-byte layout.
    s.H2SFlag = r32 ? 1 : 0;
    for (auto [type, time] : records)
        s.Append(Rec(r32 ? 32 : 29, type, time).Sealed().data());
    return s;
}

} // namespace

TEST(LogView, FilterAdmitsTheTypesOfCheckedBoxes)
{
    // One record of every type 0..40, all at distinct increasing times.
    std::vector<std::pair<std::uint8_t, std::uint32_t>> all;
    for (int t = 0; t <= 40; ++t)
        all.emplace_back(static_cast<std::uint8_t>(t), 1000 + t);
    const TLogUserAll s = Store(all);
    auto types = [&](bool on, TFilterMask mask) {
        std::vector<int> out;
        // SR holds store indices, so each index is mapped back to its record type.
        for (auto i : BuildRowList(s, on, mask).SR)
            out.push_back(s.Type(static_cast<std::size_t>(i)));
        return out;
    };
    // Types 0 to 40 make 41 records.
    EXPECT_EQ(types(false, 0).size(), 41u); // filter off: everything, type 38 included
    EXPECT_TRUE(types(true, 0).empty());    // filter on, no box: nothing
    // The Charge and Flashlight boxes together admit types 3, 4, 6, 7 and 8.
    EXPECT_EQ(types(true, FilterBit(fbCharge) | FilterBit(fbFlashlight)), (std::vector<int>{3, 4, 6, 7, 8}));
    EXPECT_EQ(types(true, FilterBit(fbCalibration)),
              (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23, 36, 37}));
    EXPECT_EQ(types(true, FilterBit(fbChangingAlarms)).size(), 10u);
    // Every box checked: all catalogue types but 38, never unknown ones.
    std::vector<int> every = types(true, (TFilterMask{1} << kFilterBoxCount) - 1);
    // Types 0 to 37 are all admitted except 38, and 39 and 40 are not; 38 rows remain.
    EXPECT_EQ(every.size(), 38u);
    EXPECT_EQ(std::count(every.begin(), every.end(), 38), 0);
    EXPECT_EQ(every.back(), 37);
}

TEST(LogView, FilterBoxesByControlNameWithoutPrefix)
{
    // Matching ignores case, and a name that still has its prefix is not found.
    EXPECT_EQ(FilterBoxByShortName("measurement"), fbMeasurement); // "FiletrMeasurement"
    EXPECT_EQ(FilterBoxByShortName("POWERonoff"), fbPowerONOFF);
    EXPECT_EQ(FilterBoxByShortName("ChangePC"), fbChangePC);
    EXPECT_EQ(FilterBoxByShortName("FilterCharge"), std::nullopt);
    EXPECT_EQ(FilterBoxByShortName(""), std::nullopt);
    for (int b = 0; b < kFilterBoxCount; ++b)
        EXPECT_EQ(FilterBoxByShortName(FilterBoxShortName(static_cast<TFilterBox>(b))), b);
}

TEST(LogView, RowsOrderedByTimeStampKeepingTheirNumbers)
{
    // The clock was set back after the third record; two records share a second.
    const TLogUserAll s = Store({{0, 500}, {0, 600}, {5, 700}, {0, 100}, {6, 100}, {0, 200}});
    const TLogRowList l = BuildRowList(s, false, 0);
    // Sorted by time: indices 3 and 4 both at 100 keep store order, then 5 at 200, 0, 1 and 2;
    // numbers are 1-based store positions.
    EXPECT_EQ(l.SR, (std::vector<std::int32_t>{3, 4, 5, 0, 1, 2}));
    EXPECT_EQ(l.Numbers, (std::vector<std::int32_t>{4, 5, 6, 1, 2, 3}));
    // Numbers count the filtered list, before ordering.
    const TLogRowList f = BuildRowList(s, true, FilterBit(fbMeasurement));
    // Only type 0 passes, so indices 0, 1, 3 and 5 are numbered 1 to 4 before sorting; sorting by
    // time gives 3, 5, 0, 1 with numbers 3, 4, 1, 2.
    EXPECT_EQ(f.SR, (std::vector<std::int32_t>{3, 5, 0, 1}));
    EXPECT_EQ(f.Numbers, (std::vector<std::int32_t>{3, 4, 1, 2}));
}

TEST(LogView, ColumnsByLevelOptionsAndShowBoxes)
{
    auto options = [](TSoftLevel level, std::array<bool, kGasCount> gas, std::array<bool, kGasCount> box) {
        TLogColumnOptions o;
        o.ColumnCount = ColumnCountForLevel(level);
        o.GasOption = gas;
        o.ShowBox = box;
        return o;
    };
    const std::array<bool, kGasCount> all{true, true, true, true, true};
    using V = std::vector<int>;
    struct Case {
        const char *what;
        TLogColumnOptions o;
        bool r32;
        V columns;
    } cases[] = {
        {"root, everything shown",
         options(slRoot, all, all),
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"Show CO2 cleared",
         options(slRoot, all, {true, false, true, true, true}),
         true,
         {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15}},
        {"CO option off, box checked",
         options(slRoot, {true, true, false, true, true}, all),
         true,
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"29-byte records never have column 8",
         options(slRoot, all, all),
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}},
        {"no gas options", options(slRoot, {}, all), true, {0, 1, 2, 3, 9, 10, 13, 14, 15}},
        {"user level has 8 columns", options(slUser, all, all), true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"admin level, CH4 hidden",
         options(slAdmin, all, {false, true, true, true, true}),
         true,
         {0, 1, 2, 3, 5, 6, 7, 8, 9}},
    };
    // From the cases: CH4 owns columns 4 and 11, CO2 owns 5 and 12, CO 6, O2 7 and H2S 8. A gas
    // column drops out when its option is off or its box is cleared, and column 8 also needs
    // 32-byte records. The level caps the column count.
    for (const auto &c : cases)
        EXPECT_EQ(ExportColumns(c.o, c.r32), c.columns) << c.what;

    const TLogColumnOptions o = options(slRoot, {true, true, false, true, true}, all);
    // A gas whose option is off gets no show box; H2S gets one only with 32-byte records.
    EXPECT_FALSE(ShowBoxVisible(gasCO, o, true));
    EXPECT_TRUE(ShowBoxVisible(gasH2S, o, true));
    EXPECT_FALSE(ShowBoxVisible(gasH2S, o, false));
}

TEST(LogView, ShowBoxRestoresRememberedWidths)
{
    TShowBoxWidths w;
    std::array<int, kColumnCount> widths{};
    widths[4] = 300;
    widths[11] = 180;
    widths[8] = 80;
    // Hide stores the widths of the gas's columns; Show returns them as (column, width) pairs and
    // clears the hidden state of that gas only.
    w.Hide(gasCH4, widths);
    w.Hide(gasH2S, widths);
    EXPECT_TRUE(w.Hidden(gasCH4));
    EXPECT_EQ(w.Show(gasCH4), (std::vector<std::pair<int, int>>{{4, 300}, {11, 180}}));
    EXPECT_FALSE(w.Hidden(gasCH4));
    EXPECT_TRUE(w.Hidden(gasH2S));
    EXPECT_EQ(w.Show(gasH2S), (std::vector<std::pair<int, int>>{{8, 80}}));
}

TEST(LogView, MarksOrderStatusAndChartEnable)
{
    TLogMarks m;
    EXPECT_EQ(m.StatusText(), "");
    m.MarkFirst(5);
    // One mark gives a half-filled status line, and the chart stays off until both marks are set.
    EXPECT_EQ(m.StatusText(), "Mark: 5 -");
    EXPECT_FALSE(m.ChartEnabled());
    m.Clear();
    m.MarkFirst(12);
    m.MarkLast(5);
    // Marks set in reverse are shown low first.
    EXPECT_EQ(m.StatusText(), "Mark: 5 - 12");
    EXPECT_TRUE(m.ChartEnabled());
    m.Clear();
    m.MarkLast(7);
    EXPECT_EQ(m.StatusText(), "Mark:  - 7"); // literal pieces: "Mark: " " -" " 7"
    m.MarkSelected(3, 9);
    EXPECT_EQ(m.StatusText(), "Mark: 3 - 9");
}

TEST(LogView, MarksNeverReachPastTheShownList)
{
    TLogMarks m;
    m.MarkSelected(5, 12);
    EXPECT_EQ(m.ShownRange(20), std::make_pair(5, 12));
    // The last mark is clamped to the row count; with fewer rows than the first mark, there is no
    // range.
    EXPECT_EQ(m.ShownRange(8), std::make_pair(5, 8)); // refilled with fewer rows
    EXPECT_EQ(m.ShownRange(4), std::nullopt);
    EXPECT_EQ(m.ShownRange(0), std::nullopt);
    m.MarkSelected(0, 3); // row 0 is the header
    EXPECT_EQ(m.ShownRange(10), std::make_pair(1, 3));
}

TEST(LogChart, PointsOfMarkedMeasurementsWithLimits)
{
    TLogUserAll s;
    s.H2SFlag = 1;
    // CH4 10001 is over its limit; the others read as CO2 250, CO 2000, O2 20.9 and H2S 1.5 after
    // scaling.
    s.Append(Rec(32, 0, 100).U16(5, 10001).U16(7, 250).U16(9, 2000).U16(11, 209).U16(13, 15).Sealed().data());
    s.Append(Rec(32, 6, 101).Sealed().data());
    s.Append(Rec(32, 0, 102).U16(5, 150).U16(11, 301).U16(13, 2001).Sealed().data());
    const TLogRowList rows = BuildRowList(s, false, 0);
    TLogMarks m;
    m.MarkSelected(1, 3);
    // Rows 1 to 3 include the type 6 event, which gives no point, so each gas gets points at times
    // 100 and 102.
    const TChartData d = BuildChartData(s, 1, rows, m, {true, true, true, true, true});
    EXPECT_EQ(d.MaxRepIdx, 2);
    EXPECT_EQ(d.X[gasCH4], (std::vector<double>{100, 102}));
    EXPECT_EQ(d.Y[gasCH4], (std::vector<double>{0, 1.5})); // 100.01 plots as 0
    // O2 is divided by 10, so 209 plots as 20.9, and 301 is over the limit.
    EXPECT_EQ(d.Y[gasO2], (std::vector<double>{20.9, 0})); // 30.1 plots as 0
    EXPECT_EQ(d.Y[gasH2S], (std::vector<double>{1.5, 0}));
    EXPECT_EQ(d.Y[gasCO], (std::vector<double>{2000, 0}));

    const TChartData co2Off = BuildChartData(s, 1, rows, m, {true, false, true, true, true});
    EXPECT_TRUE(co2Off.X[gasCO2].empty());

    TLogMarks eventOnly;
    eventOnly.MarkSelected(2, 2);
    // With only the event row marked, MaxRepIdx is 0, against 2 for two measurements.
    EXPECT_EQ(BuildChartData(s, 1, rows, eventOnly, {true, true, true, true, true}).MaxRepIdx, 0);

    // 29-byte layout A: CO and O2 one byte each, and no H2S points.
    TLogUserAll a;
    // Byte 9 holds CO and byte 10 holds O2, each one byte in layout A.
    a.Append(Rec(29, 0, 100).U8(9, 42).U8(10, 205).Sealed().data());
    const TChartData da = BuildChartData(a, 0, BuildRowList(a, false, 0), m, {true, true, true, true, true});
    EXPECT_EQ(da.Y[gasCO], (std::vector<double>{42}));
    EXPECT_EQ(da.Y[gasO2], (std::vector<double>{20.5}));
    EXPECT_TRUE(da.X[gasH2S].empty());
}

TEST(LogChart, AxisTitlesFollowTheSeriesSwitchedOn)
{
    struct Case {
        std::array<bool, kGasCount> on; // CH4, CO2, CO, O2, H2S
        const char *left, *right;
    } cases[] = {
        {{true, true, true, true, true}, " CH4, CO2, O2 vol%", " CO, H2S ppm"},
        {{true, false, true, false, false}, " CH4 vol%", " CO ppm"},
        {{false, false, false, true, false}, "", " O2 vol%"},
        {{false, false, true, false, true}, " CO ppm", " H2S ppm"},
        {{true, true, false, false, false}, " CH4 vol%", " CO2 vol%"},
        {{false, false, false, false, false}, "", ""},
    };
    for (const auto &c : cases) {
        // Each title starts with a space, lists its gases in array order and ends with their unit;
        // a title is empty when no series goes on that axis.
        const TChartAxes a = ChartAxes(c.on);
        EXPECT_EQ(a.LeftTitle, c.left);
        EXPECT_EQ(a.RightTitle, c.right);
    }
}
