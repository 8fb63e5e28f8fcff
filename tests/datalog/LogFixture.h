/*
 * Builds datalog file images in memory for the loader, grid and chart tests. Put16, Put32 and
 * PutF32 write little-endian values at a byte offset. Rec's setters chain on a zeroed record, and
 * Sealed returns a copy with the CRC16 in its last two bytes. LogFile starts as a full kFileSize
 * image of erased flash, writes the format byte and header, and Slot drops sealed records into the
 * ring. Make sizes each record for the file's layout, so a Rec from Make always fits a slot.
 */
#pragma once
// Builds datalog files in memory for the tests: header, ring of slots, and
// records with a correct (or deliberately wrong) CRC16.
#include "Crc16.h"
#include "LogFormat.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace logfixture
{

using namespace ulk::datalog;
using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes &b, std::size_t at, std::uint16_t v)
{
    // Low byte first, matching the little-endian fields the loader reads.
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutF32(Bytes &b, std::size_t at, float f)
{
    std::uint32_t bits;
    // Copies the float's bit pattern into an integer so Put32 can store it byte by byte.
    std::memcpy(&bits, &f, 4);
    Put32(b, at, bits);
}

// One record of `size` bytes: type, time stamp, zero body; Seal() adds the CRC.
struct Rec {
    Bytes b;
    // Byte 0 holds the type and bytes 1 to 4 the time stamp; the body stays zero until a setter
    // changes it, and the last two bytes are left for the CRC.
    Rec(std::size_t size, std::uint8_t type, std::uint32_t time) : b(size, 0)
    {
        b[0] = type;
        Put32(b, 1, time);
    }
    Rec &U8(std::size_t at, std::uint8_t v)
    {
        b[at] = v;
        return *this;
    }
    Rec &U16(std::size_t at, std::uint16_t v)
    {
        Put16(b, at, v);
        return *this;
    }
    Rec &U32(std::size_t at, std::uint32_t v)
    {
        Put32(b, at, v);
        return *this;
    }
    Rec &F32(std::size_t at, float v)
    {
        PutF32(b, at, v);
        return *this;
    }
    Bytes Sealed() const
    {
        Bytes s = b;
        // The CRC covers every byte but the last two and is stored little-endian in them; b itself
        // stays unsealed, so setters can still be chained after a Sealed call.
        const std::uint16_t crc = ulk::CRC16(s.data(), s.size() - 2);
        Put16(s, s.size() - 2, crc);
        return s;
    }
};

struct LogFile {
    bool records32;
    Bytes bytes;
    explicit LogFile(bool r32, std::uint16_t version = 1, std::uint32_t writePos = 0,
                     std::uint16_t devNum = 1234)
        : records32(r32), bytes(kFileSize, 0xFF)
    {
        // Format byte 1 selects 32-byte records and 0 selects 29-byte records.
        bytes[0] = r32 ? 1 : 0;
        // Header offsets such as kHdrVersion count from byte 1, after the format byte; the header
        // is zeroed first so unset fields read as 0 rather than 0xFF.
        std::fill(bytes.begin() + 1, bytes.begin() + 1 + kHeaderSize, 0);
        Put16(bytes, 1 + kHdrVersion, version);
        Put32(bytes, 1 + kHdrWritePos, writePos);
        Put16(bytes, 1 + kHdrDevNum, devNum);
        for (std::size_t i = 0; i < kCPUidSize; ++i)
            bytes[1 + kHdrCPUid + i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    std::size_t Size() const { return records32 ? kRecordSize32 : kRecordSize29; }
    Rec Make(std::uint8_t type, std::uint32_t time) const { return Rec(Size(), type, time); }
    // Puts the sealed record into slot k.
    LogFile &Slot(std::size_t k, const Rec &r)
    {
        const Bytes s = r.Sealed();
        // Slot k starts at 1 + kHeaderSize + k * Size(); k must be below the slot count of the
        // layout so the copy stays inside bytes.
        std::copy(s.begin(), s.end(), bytes.begin() + 1 + kHeaderSize + k * Size());
        return *this;
    }
    std::uint8_t *SlotPtr(std::size_t k) { return bytes.data() + 1 + kHeaderSize + k * Size(); }
    std::string Write(const std::string &path) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is returned and loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

} // namespace logfixture
