#pragma once
// The chart's data from the marked rows of a viewer, and the value-axis titles
// for the series switched on. No widgets: the chart window plots what these
// give.
#include "LogView.h"

#include <array>
#include <string>
#include <vector>

namespace ulk::datalog
{

struct TChartData {
    // Per gas (CH4, CO2, CO, O2, H2S): x = the record's time stamp in device
    // seconds since 1970-01-01 00:00:00 local time, y = the scaled value, 0
    // when over its limit. A gas whose option is off gets no points.
    std::array<std::vector<double>, kGasCount> X, Y;
    int MaxRepIdx = 0; // measurement records plotted
};

// The measurement records of the marked rows that exist in `rows`.
TChartData BuildChartData(const TLogUserAll &store, int logVersion, const TLogRowList &rows,
                          const TLogMarks &marks, const std::array<bool, kGasCount> &gasOptions);

enum TAxisSide : int { asOff = -1, asLeft = 0, asRight = 1 };

struct TChartAxes {
    std::array<TAxisSide, kGasCount> Side{asOff, asOff, asOff, asOff, asOff};
    std::string LeftTitle, RightTitle;
};

// Value axis of each series switched on and the two axis titles
// (" CH4, CO2, O2 vol%" / " CO, H2S ppm" with all five on).
TChartAxes ChartAxes(const std::array<bool, kGasCount> &seriesOn);

} // namespace ulk::datalog
