/*
 * Builds per-gas time series from the measurement records in a viewer's marked rows. It also picks
 * the value axis for each shown series and names each axis after its gases and unit.
 */
#include "LogChart.h"

#include "LogMeasurement.h"

namespace ulk::datalog
{

TChartData BuildChartData(const TLogUserAll &store, int logVersion, const TLogRowList &rows,
                          const TLogMarks &marks, const std::array<bool, kGasCount> &gasOptions)
{
    TChartData d;
    const auto range = marks.ShownRange(rows.Size());
    if (!range)
        return d;
    const TMeasurementReader reader(store, logVersion);
    // ShownRange gives inclusive 1-based row numbers, hence the +1 here and the r - 1 when
    // indexing SR. The span only bounds the reserve, since skipped records add no points.
    const std::size_t span = static_cast<std::size_t>(range->second - range->first + 1);
    std::array<bool, kGasCount> plotted{};
    for (int g = 0; g < kGasCount; ++g)
        plotted[g] = gasOptions[g] && reader.Has(static_cast<TGas>(g));
    for (int g = 0; g < kGasCount; ++g)
        if (plotted[g]) {
            d.X[g].reserve(span);
            d.Y[g].reserve(span);
        }
    TMeasurement m;
    for (int r = range->first; r <= range->second; ++r) {
        const auto index = static_cast<std::size_t>(rows.SR[static_cast<std::size_t>(r - 1)]);
        // Records that do not read as measurements are skipped and not counted in MaxRepIdx.
        if (!reader.Read(store.Record(index), m))
            continue;
        const double x = m.Time;
        for (int g = 0; g < kGasCount; ++g) {
            if (!plotted[g])
                continue;
            // A "---" value is plotted at 0 (Gas holds 0 for it).
            d.X[g].push_back(x);
            d.Y[g].push_back(m.Gas[g]);
        }
        ++d.MaxRepIdx;
    }
    return d;
}

TChartAxes ChartAxes(const std::array<bool, kGasCount> &on)
{
    TChartAxes a;
    int count = 0;
    for (bool b : on)
        count += b;
    int placed = 0;
    std::string names[2], unit[2];
    auto put = [&](TGas g, TAxisSide side, const char *name, const char *u) {
        a.Side[g] = side;
        if (!names[side].empty())
            names[side] += ",";
        names[side] += name;
        unit[side] = u;
    };
    // The order matters. CH4, CO2 and O2 go left unless the gas is the last one switched on, in
    // which case it goes right. With only CH4 and CO2 on, count is 2, so CO2 sees 2 - 1 = 1 and
    // goes right. CO goes left only when nothing was placed before it, and H2S always goes right.
    if (on[gasCH4]) {
        put(gasCH4, asLeft, " CH4", " vol%");
        ++placed;
    }
    if (on[gasCO2]) {
        put(gasCO2, count - placed == 1 ? asRight : asLeft, " CO2", " vol%");
        ++placed;
    }
    if (on[gasO2]) {
        put(gasO2, count - placed == 1 ? asRight : asLeft, " O2", " vol%");
        ++placed;
    }
    if (on[gasCO])
        put(gasCO, placed == 0 ? asLeft : asRight, " CO", " ppm");
    if (on[gasH2S])
        put(gasH2S, asRight, " H2S", " ppm");
    // Each side's unit is that of the last gas put there, and a side with no gases gets an empty
    // title.
    a.LeftTitle = names[asLeft].empty() ? std::string() : names[asLeft] + unit[asLeft];
    a.RightTitle = names[asRight].empty() ? std::string() : names[asRight] + unit[asRight];
    return a;
}

} // namespace ulk::datalog
