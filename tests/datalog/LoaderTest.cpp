/*
 * Tests TLogLoader on file images built with LogFile. The tests check the order in which ring
 * slots are visited from the header's write position, the skipping of erased and CRC-damaged
 * slots, the decoding of header fields, and the rule that a short input reads as if padded with
 * 0xFF. They also check LoadFile's size and open failures. Records are told apart by their time
 * stamps, which the tests read back in store order through StoredTimes.
 */
#include "LogFixture.h"
#include "LogStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

// Times of the stored records in store order; the fixture gives each record a
// time equal to its slot number plus 1000.
std::vector<std::uint32_t> StoredTimes(const TLogData &d)
{
    std::vector<std::uint32_t> t;
    for (std::size_t i = 0; i < d.Log_UserAll.Count(); ++i)
        t.push_back(d.Log_UserAll.TimeStamp(i));
    return t;
}

TLogData Load(const LogFile &f, std::size_t size = kFileSize)
{
    TLogData d;
    // A failed load is reported but does not stop the test; d is returned either way.
    EXPECT_TRUE(TLogLoader::LoadBytes(f.bytes.data(), size, d).Ok());
    return d;
}

std::string TempPath(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("ulk_datalog_") + name)).string();
}

} // namespace

TEST(LogLoader, VisitsTheRingFromTheWritePosition)
{
    struct Case {
        const char *what;
        bool records32;
        std::uint32_t writePos;
        std::vector<std::size_t> slots; // slots holding a record
        std::vector<std::uint32_t> order;
    } cases[] = {
        {"start at 0", true, 0, {0, 1, 2, 7}, {1000, 1001, 1002, 1007}},
        {"position 64 starts at slot 2", true, 64, {0, 1, 2, 5}, {1002, 1005, 1000, 1001}},
        {"position 70 rounds down to slot 2", true, 70, {1, 2}, {1002, 1001}},
        {"29-byte position 100 starts at slot 3", false, 100, {2, 3, 4}, {1003, 1004, 1002}},
        {"last slot first",
         true,
         (kSlotCount32 - 1) * 32,
         {0, kSlotCount32 - 1},
         {1000 + kSlotCount32 - 1, 1000}},
        {"start slot n reads from 0", true, kRecordAreaSize, {0, 3}, {1000, 1003}},
        {"29-byte tail bytes read from 0", false, kRecordAreaSize - 5, {0, 3}, {1000, 1003}},
        {"position past the area reads from 0",
         true,
         0xFFFFFFF0u,
         {0, kSlotCount32 - 1},
         {1000, 1000 + kSlotCount32 - 1}},
        {"29-byte last slot",
         false,
         (kSlotCount29 - 1) * 29,
         {0, kSlotCount29 - 1},
         {1000 + kSlotCount29 - 1, 1000}},
    };
    // The start slot is the write position divided by the record size, rounded down, and is
    // treated as 0 when it is not a slot. For example, 64 / 32 gives slot 2, so the filled slots
    // are visited as 2, 5, 0, 1, giving 1002, 1005, 1000, 1001; with 29-byte records, 100 / 29
    // gives slot 3.
    for (const auto &c : cases) {
        LogFile f(c.records32, 1, c.writePos);
        for (std::size_t k : c.slots)
            f.Slot(k, f.Make(0, static_cast<std::uint32_t>(1000 + k)));
        const TLogData d = Load(f);
        EXPECT_EQ(StoredTimes(d), c.order) << c.what;
        // Only filled slots count; empty slots are erased flash.
        EXPECT_EQ(d.Log_TotalRecords, static_cast<int>(c.order.size())) << c.what;
    }
}

TEST(LogLoader, SkipsErasedAndDamagedSlotsKeepingOrder)
{
    for (bool r32 : {true, false}) {
        LogFile f(r32);
        for (std::size_t k = 0; k < 5; ++k)
            f.Slot(k, f.Make(0, static_cast<std::uint32_t>(1000 + k)));
        // Byte 5 is the first body byte after the type and time stamp; flipping one bit there
        // breaks the CRC check.
        f.SlotPtr(1)[5] ^= 0x01; // damaged: CRC no longer 0
        // Slot 3 starts with 0xFF although its CRC fits: erased, skipped.
        const Bytes sealed = f.Make(0xFF, 1003).Sealed();
        std::copy(sealed.begin(), sealed.end(), f.SlotPtr(3));
        const TLogData d = Load(f);
        EXPECT_EQ(StoredTimes(d), (std::vector<std::uint32_t>{1000, 1002, 1004})) << r32;
        // Stored byte for byte, CRC included.
        const Bytes expect = f.Make(0, 1004).Sealed();
        // Slots 1 and 3 are skipped, so store record 2 comes from slot 4.
        EXPECT_TRUE(std::equal(expect.begin(), expect.end(), d.Log_UserAll.Record(2)));
    }
}

TEST(LogLoader, HeaderFieldsAndFormatByte)
{
    LogFile f(false, 0, 0, 4321);
    // LogFile wrote 0 here; 7 tests that only the value 1 means 32-byte records.
    f.bytes[0] = 7; // any value but 1: 29-byte records
    f.Slot(0, f.Make(3, 5));
    const TLogData d = Load(f);
    EXPECT_FALSE(d.Log_UserAll.Records32());
    // The raw format byte is kept, not just the layout it selects.
    EXPECT_EQ(d.Log_UserAll.H2SFlag, 7);
    EXPECT_EQ(d.Log_Version, 0);
    EXPECT_EQ(d.Log_DevNum, 4321);
    EXPECT_EQ(d.Log_CPUid[0], 0xA0);
    EXPECT_EQ(d.Log_CPUid[11], 0xAB);
    EXPECT_EQ(d.Log_TotalRecords, 1);
}

TEST(LogLoader, ShortFileReadsAsErasedFlash)
{
    LogFile f(true);
    f.Slot(0, f.Make(0, 1000)).Slot(1, f.Make(0, 1001));
    // Cut inside slot 1: its missing bytes read as 0xFF and its CRC fails.
    const TLogData d = Load(f, 1 + kHeaderSize + 32 + 20);
    EXPECT_EQ(StoredTimes(d), (std::vector<std::uint32_t>{1000}));
    // Only the format byte: an empty datalog, not a failure.
    TLogData e;
    // A length of 1 covers the format byte alone.
    EXPECT_TRUE(TLogLoader::LoadBytes(f.bytes.data(), 1, e).Ok());
    EXPECT_EQ(e.Log_TotalRecords, 0);
}

// Bytes read in place must give what the same bytes padded with erased flash
// give, wherever the data ends: in the header, inside a slot, on a slot edge.
TEST(LogLoader, ShortBytesReadLikeTheirErasedPadding)
{
    for (const bool r32 : {false, true}) {
        LogFile f(r32, 1, 0);
        const std::size_t size = f.Size();
        // Slot 2's record ends in 0xFF: cut off that byte, the padding puts it back.
        std::uint32_t time = 0;
        // Searches for a time stamp whose sealed record ends in 0xFF, so cutting off that last
        // byte and padding it back gives the same record.
        while (f.Make(0, time).Sealed().back() != 0xFF)
            ++time;
        // Slot 1 holds type 5, so a record of another type sits among the measurements.
        f.Slot(0, f.Make(0, 1000)).Slot(1, f.Make(5, 1001)).Slot(2, f.Make(0, time)).Slot(3, f.Make(0, 1003));
        const std::size_t areaAt = 1 + kHeaderSize;
        for (const std::uint32_t writeSlot : {0u, 2u, 3u, 50u}) {
            // Write slot 50 lies beyond every filled slot.
            Put32(f.bytes, 1 + kHdrWritePos, writeSlot * static_cast<std::uint32_t>(size));
            // Cut points: one byte into the header, halfway through the write-position field, the
            // start of the area, one byte into slot 0, the edge of slot 1, inside slot 2, one byte
            // short of slot 2's end, the edge of slot 3, and one byte into slot 4.
            for (const std::size_t n :
                 {std::size_t(2), std::size_t(1 + kHdrWritePos + 2), areaAt, areaAt + 1, areaAt + size,
                  areaAt + 2 * size + 7, areaAt + 3 * size - 1, areaAt + 3 * size, areaAt + 4 * size + 1}) {
                SCOPED_TRACE(testing::Message()
                             << "records " << size << ", write slot " << writeSlot << ", size " << n);
                const Bytes exact(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(n));
                Bytes padded = exact;
                // The same bytes padded to a full file with erased flash.
                padded.resize(kFileSize, 0xFF);
                TLogData inPlace, whole;
                ASSERT_TRUE(TLogLoader::LoadBytes(exact.data(), exact.size(), inPlace).Ok());
                ASSERT_TRUE(TLogLoader::LoadBytes(padded.data(), padded.size(), whole).Ok());
                EXPECT_EQ(StoredTimes(inPlace), StoredTimes(whole));
                EXPECT_EQ(inPlace.WritePosition, whole.WritePosition);
                EXPECT_EQ(inPlace.Log_Version, whole.Log_Version);
                EXPECT_EQ(inPlace.Log_DevNum, whole.Log_DevNum);
                EXPECT_EQ(inPlace.Log_CPUid, whole.Log_CPUid);
            }
        }
        // The record cut by one byte is still there.
        TLogData d;
        ASSERT_TRUE(TLogLoader::LoadBytes(f.bytes.data(), areaAt + 3 * size - 1, d).Ok());
        // Slots 0, 1 and 2 are read, and slot 2's missing byte reads as its own 0xFF.
        EXPECT_EQ(d.Log_TotalRecords, 3);
    }
}

TEST(LogLoader, FileSizesAndFailures)
{
    LogFile f(true);
    f.Slot(0, f.Make(0, 1000));
    const std::string full = f.Write(TempPath("full.ulk"));
    TLogData d;
    ASSERT_TRUE(TLogLoader::LoadFile(full, d).Ok());
    EXPECT_EQ(d.Log_TotalRecords, 1);

    LogFile big = f;
    // One byte past kFileSize is enough to be refused.
    big.bytes.push_back(0xFF); // 8 388 866 bytes
    const TLoadResult tooLarge = TLogLoader::LoadFile(big.Write(TempPath("big.ulk")), d);
    EXPECT_EQ(tooLarge.Error, TLoadError::TooLarge);
    EXPECT_EQ(tooLarge.Message, "The file is too large!");

    const TLoadResult missing = TLogLoader::LoadFile(TempPath("does_not_exist.ulk"), d);
    EXPECT_EQ(missing.Error, TLoadError::CannotOpen);
    EXPECT_EQ(missing.Message, "Error opening file!");
    // A directory path fails to open like a missing file.
    EXPECT_EQ(TLogLoader::LoadFile(std::filesystem::temp_directory_path().string(), d).Error,
              TLoadError::CannotOpen);

    const std::string empty = TempPath("empty.ulk");
    // Opening with "wb" creates a file of zero bytes.
    std::fclose(std::fopen(empty.c_str(), "wb"));
    const TLoadResult e = TLogLoader::LoadFile(empty, d);
    EXPECT_EQ(e.Error, TLoadError::Empty);
    EXPECT_FALSE(e.Message.empty());

    // Removes the temporary files; the missing file has nothing to remove.
    for (const auto &p : {full, TempPath("big.ulk"), empty})
        std::remove(p.c_str());
}
