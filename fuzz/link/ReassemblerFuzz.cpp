// Feeds arbitrary reports through reassembly and the checks of a complete
// packet, reading every byte a consumer would be handed.
#include "Frames.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ulk::Reassembler reassembler;
    volatile unsigned sink = 0;
    std::size_t pos = 0;
    while (pos < size) {
        // One byte of length (0..64), then that report's bytes.
        std::size_t length = data[pos++] % (ulk::kReportSize + 1);
        if (length > size - pos)
            length = size - pos;
        if (reassembler.Push(data + pos, length) == ulk::Reassembler::Status::Complete) {
            const std::uint8_t *packet = reassembler.Data();
            const std::size_t n = reassembler.Size();
            sink = sink + ulk::PacketCrcOk(packet, n);
            for (const ulk::PacketView v : {ulk::DataPacketView(packet, n), ulk::BootPacketView(packet, n)})
                for (std::size_t i = 0; i < v.size; ++i)
                    sink = sink + v.data[i];
        }
        pos += length;
    }
    return 0;
}
