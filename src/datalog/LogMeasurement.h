#pragma once
// A measurement record read as the viewer grid shows it: the time stamp and
// the scaled gas values, with the cells the grid shows as "---" marked as no
// reading. The chart and the exposure figures read records through this
// rather than through raw offsets.
#include "LogStore.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ulk::datalog
{

struct TMeasurement {
    // Device seconds since 1970-01-01 00:00:00 local time, the grid's date and
    // time columns.
    std::uint32_t Time = 0;
    // Per TGas, as the grid shows them: CH4, CO2 and O2 in % vol, CO and H2S in
    // ppm. 0 where there is no reading.
    std::array<double, kGasCount> Gas{};
    // A reading: the record has the gas (see TMeasurementReader::Has) and its
    // value is not over its limit (a "---" cell is none).
    std::array<bool, kGasCount> Valid{};
};

class TMeasurementReader
{
public:
    TMeasurementReader(bool records32, int logVersion) : FLayout(MeasLayout(records32, logVersion)) {}
    TMeasurementReader(const TLogUserAll &store, int logVersion)
        : TMeasurementReader(store.Records32(), logVersion)
    {
    }

    // Whether the records have the gas at all: 29-byte records have no H2S
    // (the grid leaves its cell empty).
    bool Has(TGas g) const { return g != gasH2S || FLayout.H2S >= 0; }

    // Reads the measurement in `rec` into `m`; false, leaving `m` alone, for
    // any other record type. Reusing one TMeasurement keeps long runs (the
    // chart over a whole ring) free of copies.
    bool Read(const std::uint8_t *rec, TMeasurement &m) const
    {
        if (rec[kRecType] != kTypeMeasurement)
            return false;
        m.Time = U32(rec + kRecTime);
        for (int g = 0; g < kGasCount; ++g) {
            const auto gas = static_cast<TGas>(g);
            const std::int64_t raw = RawGas(rec, FLayout, gas);
            const double scaled = ScaledGas(raw, gas);
            m.Valid[g] = raw >= 0 && !GasOverLimit(scaled, gas);
            m.Gas[g] = m.Valid[g] ? scaled : 0.0;
        }
        return true;
    }
    // The measurement in `rec`, nothing for any other record type.
    std::optional<TMeasurement> Read(const std::uint8_t *rec) const
    {
        TMeasurement m;
        if (!Read(rec, m))
            return std::nullopt;
        return m;
    }

private:
    const TMeasLayout &FLayout;
};

} // namespace ulk::datalog
