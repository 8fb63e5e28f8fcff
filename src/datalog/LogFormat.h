#pragma once
// Layout of a datalog file: format byte, 256-byte header block, 8 MiB ring of
// fixed-size records. Every multi-byte field is little-endian.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ulk::datalog
{

constexpr std::size_t kHeaderSize = 256;
constexpr std::size_t kRecordAreaSize = 8 * 1024 * 1024;
constexpr std::size_t kFileSize = 1 + kHeaderSize + kRecordAreaSize; // 8 388 865
constexpr std::size_t kRecordSize32 = 32;
constexpr std::size_t kRecordSize29 = 29;
constexpr std::size_t kSlotCount32 = kRecordAreaSize / kRecordSize32; // 262 144
constexpr std::size_t kSlotCount29 = kRecordAreaSize / kRecordSize29; // 289 262

// Header block offsets (from the start of the block, file offset minus 1).
constexpr std::size_t kHdrVersion = 1;
constexpr std::size_t kHdrWritePos = 3;
constexpr std::size_t kHdrDevNum = 7;
constexpr std::size_t kHdrCPUid = 9;
constexpr std::size_t kCPUidSize = 12;

// Common record head.
constexpr std::size_t kRecType = 0;
constexpr std::size_t kRecTime = 1;

constexpr std::uint8_t kTypeMeasurement = 0;
constexpr std::uint8_t kTypeSetTime = 5;
constexpr std::uint8_t kTypeZeroChanged = 38;
constexpr std::uint8_t kLastType29 = 33; // 34 to 38 exist in 32-byte files only
constexpr std::uint8_t kLastType32 = 38;

inline std::uint16_t U16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::int16_t I16(const std::uint8_t *p)
{
    return static_cast<std::int16_t>(U16(p));
}
inline std::uint32_t U32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline float F32(const std::uint8_t *p)
{
    const std::uint32_t bits = U32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Where the quantities of a measurement record lie; a negative offset means
// the layout has no such field.
struct TMeasLayout {
    int CH4, CO2;
    int CO, COSize;
    int O2, O2Size;
    int H2S;
    int WorkTime, Temperature, Capacity, Voltage, Pressure;
    int PressureDecimals; // pressure raw / 10^n kPa
    int StateCH4, StateCO2;
};

constexpr TMeasLayout kLayout32{5, 7, 9, 2, 11, 2, 13, 15, 17, 19, 21, 22, 3, 26, 27};
constexpr TMeasLayout kLayout29B{5, 7, 9, 2, 11, 1, -1, 12, 14, 16, 18, 19, 3, 23, 24};
constexpr TMeasLayout kLayout29A{5, 7, 9, 1, 10, 1, -1, 11, 13, 15, 17, 18, 2, 22, 23};

// The layout of measurement records for a record size and header log version.
constexpr const TMeasLayout &MeasLayout(bool records32, int logVersion)
{
    return records32 ? kLayout32 : (logVersion != 0 ? kLayout29B : kLayout29A);
}

// Gas channels in the order of the viewer's Show boxes and the chart series.
enum TGas : int { gasCH4 = 0, gasCO2 = 1, gasCO = 2, gasO2 = 3, gasH2S = 4 };
constexpr int kGasCount = 5;

// Cells of a decoded row, the viewer grid's columns.
constexpr int kColumnCount = 16;

// Raw gas value of a measurement record (-1 when the layout has none), its
// scale (shown = raw / 10^decimals) and the largest shown value not replaced by
// "---".
inline std::int64_t RawGas(const std::uint8_t *rec, const TMeasLayout &l, TGas g)
{
    switch (g) {
    case gasCH4:
        return U16(rec + l.CH4);
    case gasCO2:
        return U16(rec + l.CO2);
    case gasCO:
        return l.COSize == 2 ? U16(rec + l.CO) : rec[l.CO];
    case gasO2:
        return l.O2Size == 2 ? U16(rec + l.O2) : rec[l.O2];
    case gasH2S:
        return l.H2S < 0 ? -1 : U16(rec + l.H2S);
    }
    return -1;
}
constexpr int kGasScaleDecimals[kGasCount] = {2, 2, 0, 1, 1};
constexpr int kGasLimit[kGasCount] = {100, 100, 2000, 30, 200};

inline double ScaledGas(std::int64_t raw, TGas g)
{
    static constexpr double div[] = {1, 10, 100};
    return static_cast<double>(raw) / div[kGasScaleDecimals[g]];
}

// The grid shows a value over its limit as "---": no reading.
inline bool GasOverLimit(double scaled, TGas g)
{
    return scaled > kGasLimit[g];
}

} // namespace ulk::datalog
