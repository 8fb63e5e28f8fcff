#pragma once
// The record store of one datalog: the valid records of a file, byte for byte
// (CRC included), packed in ring order with the oldest first. Everything else
// works on record indexes into it and decodes a record only when needed.
#include "LogFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ulk::datalog
{

class TLogUserAll
{
public:
    std::uint8_t H2SFlag = 0; // the file's format byte; 1 = 32-byte records

    bool Records32() const { return H2SFlag == 1; }
    std::size_t RecordSize() const { return Records32() ? kRecordSize32 : kRecordSize29; }
    std::size_t Count() const { return Bytes.size() / RecordSize(); }
    const std::uint8_t *Record(std::size_t index) const { return Bytes.data() + index * RecordSize(); }
    std::uint8_t Type(std::size_t index) const { return Record(index)[kRecType]; }
    std::uint32_t TimeStamp(std::size_t index) const { return U32(Record(index) + kRecTime); }

    // For building a store by hand (tests, the loader).
    void Reserve(std::size_t records) { Bytes.reserve(records * RecordSize()); }
    void Append(const std::uint8_t *record) { Bytes.insert(Bytes.end(), record, record + RecordSize()); }

private:
    friend class TLogLoader;
    std::vector<std::uint8_t> Bytes;
};

enum class TLoadError { None, CannotOpen, TooLarge, Empty };

// The message shown for a failed load, translated for the user interface.
std::string LoadErrorText(TLoadError error);

// A loaded datalog: the store and the header fields the viewer shows.
struct TLogData {
    TLogUserAll Log_UserAll;
    int Log_TotalRecords = 0;
    int Log_Version = 0;
    std::uint16_t Log_DevNum = 0;
    std::array<std::uint8_t, kCPUidSize> Log_CPUid{};
    std::uint32_t WritePosition = 0;
};

struct TLoadResult {
    TLoadError Error = TLoadError::None;
    std::string Message; // empty on success
    bool Ok() const { return Error == TLoadError::None; }
};

class TLogLoader
{
public:
    // Loads a datalog file. A file larger than a complete download is refused;
    // a shorter one reads as if its missing end were erased flash (0xFF).
    static TLoadResult LoadFile(const std::string &fileName, TLogData &out);
    // The same from bytes already in memory (the whole file content), read
    // in place: only the slots the bytes reach are visited.
    static TLoadResult LoadBytes(const std::uint8_t *data, std::size_t size, TLogData &out);

private:
    // `body` is the file after its format byte.
    static void Scan(std::uint8_t formatByte, const std::uint8_t *body, std::size_t bodySize, TLogData &out);
};

} // namespace ulk::datalog
