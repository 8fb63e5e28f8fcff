#pragma once
// CRC-16/MODBUS of the link and the datalog records: appended low byte first;
// over a whole packet including its CRC a correct packet gives 0.
#include <cstddef>
#include <cstdint>

namespace ulk
{

std::uint16_t CRC16(const std::uint8_t *data, std::size_t length);

// Continues a CRC over more bytes (start with 0xFFFF).
std::uint16_t CRC16Update(std::uint16_t crc, const std::uint8_t *data, std::size_t length);

} // namespace ulk
