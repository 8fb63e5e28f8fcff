#pragma once
// Text commands passed through the detector to its infrared sensors
// (code 24) and the sensors' answers. Standard library only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulk::diag
{

constexpr std::uint8_t kTargetCH4 = 1;
constexpr std::uint8_t kTargetCO2 = 2;
// The request holds the target byte and at most 19 text bytes including the
// closing carriage return.
constexpr std::size_t kMaxCommandChars = 18;

// The command text with leading and trailing blanks and control characters
// (codes up to 32) removed.
std::u16string TrimCommand(std::u16string_view text);

// Payload of code 24: the target, one byte per character of the trimmed
// command (the low 8 bits of its UTF-16 unit), a carriage return. nullopt
// when the trimmed command is longer than kMaxCommandChars: a longer one
// does not fit the detector's buffer and is not sent at all.
std::optional<std::vector<std::uint8_t>> SensorCommandPayload(std::uint8_t target, std::u16string_view text);

// Answer to code 24 (byte 0 the response code).
struct TSensorAnswer {
    std::uint8_t Status = 0xFF; // 0 = success; an answer without a status byte counts as failed
    bool HasText = false;       // text bytes came (DataSize above 2)
    std::string Text;           // one character per byte (Latin-1), cut at the first CR, trimmed
    bool Ok() const { return Status == 0; }
};
// nullopt when the packet is empty or not a code-24 answer. Reads at most
// dataSize bytes.
std::optional<TSensorAnswer> DecodeSensorAnswer(const std::uint8_t *packet, std::size_t dataSize);

} // namespace ulk::diag
