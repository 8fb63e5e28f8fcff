#include "Crc16.h"

#include <array>

namespace ulk
{
namespace
{

// Two 256-entry tables, one per half of the register, built at compile time
// from the reflected polynomial 0xA001.
struct CrcTables {
    std::array<std::uint8_t, 256> hi{};
    std::array<std::uint8_t, 256> lo{};
};

constexpr CrcTables MakeTables()
{
    CrcTables t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t.lo[i] = static_cast<std::uint8_t>(crc & 0xFFu);
        t.hi[i] = static_cast<std::uint8_t>(crc >> 8);
    }
    return t;
}

constexpr CrcTables kTables = MakeTables();

// Eight 16-bit tables for eight bytes per step on long runs (same results as
// the byte tables, several times faster on datalog-sized buffers).
using SliceTables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr SliceTables MakeSliceTables()
{
    SliceTables t{};
    for (unsigned i = 0; i < 256; ++i)
        t[0][i] = static_cast<std::uint16_t>((kTables.hi[i] << 8) | kTables.lo[i]);
    for (unsigned k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu]);
    return t;
}

constexpr SliceTables kSlices = MakeSliceTables();

} // namespace

std::uint16_t CRC16Update(std::uint16_t crc, const std::uint8_t *data, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const std::uint8_t *p = data + i;
        const unsigned b0 = (crc ^ p[0]) & 0xFFu;
        const unsigned b1 = ((crc >> 8) ^ p[1]) & 0xFFu;
        crc = static_cast<std::uint16_t>(kSlices[7][b0] ^ kSlices[6][b1] ^ kSlices[5][p[2]] ^
                                         kSlices[4][p[3]] ^ kSlices[3][p[4]] ^ kSlices[2][p[5]] ^
                                         kSlices[1][p[6]] ^ kSlices[0][p[7]]);
    }
    std::uint8_t lo = static_cast<std::uint8_t>(crc & 0xFFu);
    std::uint8_t hi = static_cast<std::uint8_t>(crc >> 8);
    for (; i < length; ++i) {
        const std::uint8_t idx = lo ^ data[i];
        lo = hi ^ kTables.lo[idx];
        hi = kTables.hi[idx];
    }
    return static_cast<std::uint16_t>((hi << 8) | lo);
}

std::uint16_t CRC16(const std::uint8_t *data, std::size_t length)
{
    return CRC16Update(0xFFFF, data, length);
}

} // namespace ulk
