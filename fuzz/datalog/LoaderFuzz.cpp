// Any byte string as a datalog file: the load must never read outside its
// buffers, and every stored record must decode. A second pass seals the CRC
// of every slot the input reaches, so arbitrary record bodies get decoded.
#include "Crc16.h"
#include "LogDecoder.h"
#include "LogStore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

void LoadAndDecode(const std::uint8_t *data, std::size_t size)
{
    using namespace ulk::datalog;
    TLogData log;
    if (!TLogLoader::LoadBytes(data, size, log).Ok())
        return;
    const TLogRowDecoder decoder(log.Log_UserAll, log.Log_Version);
    TLogRow row;
    for (std::size_t i = 0; i < log.Log_UserAll.Count(); ++i)
        decoder.Decode(i, static_cast<int>(i + 1), row);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ulk::datalog;
    LoadAndDecode(data, size);
    if (size == 0 || size > kFileSize)
        return 0;
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::size_t recordSize = sealed[0] == 1 ? kRecordSize32 : kRecordSize29;
    for (std::size_t at = 1 + kHeaderSize; at + recordSize <= sealed.size(); at += recordSize) {
        const std::uint16_t crc = ulk::CRC16(&sealed[at], recordSize - 2);
        sealed[at + recordSize - 2] = static_cast<std::uint8_t>(crc);
        sealed[at + recordSize - 1] = static_cast<std::uint8_t>(crc >> 8);
    }
    LoadAndDecode(sealed.data(), sealed.size());
    return 0;
}
