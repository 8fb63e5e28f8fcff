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
    // The record has the gas at all (29-byte records have no H2S).
    std::array<bool, kGasCount> Present{};
    // A reading: present and not over its limit (a "---" cell is none).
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

    // The measurement in `rec`, nothing for any other record type.
    std::optional<TMeasurement> Read(const std::uint8_t *rec) const
    {
        if (rec[kRecType] != kTypeMeasurement)
            return std::nullopt;
        TMeasurement m;
        m.Time = U32(rec + kRecTime);
        for (int g = 0; g < kGasCount; ++g) {
            const auto gas = static_cast<TGas>(g);
            const std::int64_t raw = RawGas(rec, FLayout, gas);
            if (raw < 0)
                continue;
            m.Present[g] = true;
            if (GasOverLimit(raw, gas))
                continue;
            m.Gas[g] = ScaledGas(raw, gas);
            m.Valid[g] = true;
        }
        return m;
    }

private:
    const TMeasLayout &FLayout;
};

} // namespace ulk::datalog
