// Every diagnostics answer decoder on arbitrary packets: none may read past
// the packet, whatever its size.
#include "DiagAnswers.h"
#include "SensorCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // An exact-size heap copy so that ASan sees the end of the packet; the
    // first byte picks the code, the rest is the answer after it.
    static const std::uint8_t codes[] = {24, 32, 36, 37};
    std::vector<std::uint8_t> packet(data, data + size);
    packet[0] = codes[data[0] % 4];
    (void)ulk::diag::DecodeSensorValues(packet.data(), packet.size());
    (void)ulk::diag::DecodeDbgSensorValues(packet.data(), packet.size());
    if (const auto b = ulk::diag::DecodeBattDbgInfo(packet.data(), packet.size()))
        (void)ulk::diag::FlagLetters(b->Status);
    (void)ulk::diag::DecodeSensorAnswer(packet.data(), packet.size());
    return 0;
}
