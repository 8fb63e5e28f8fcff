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

} // namespace

std::uint16_t CRC16Update(std::uint16_t crc, const std::uint8_t *data, std::size_t length)
{
    std::uint8_t lo = static_cast<std::uint8_t>(crc & 0xFFu);
    std::uint8_t hi = static_cast<std::uint8_t>(crc >> 8);
    for (std::size_t i = 0; i < length; ++i) {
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
