// Writes the datalog seeds into the folder given: small files cut from the
// virtual detector's datalog, one per layout (32-byte records, 29-byte records
// of log version 1 and 0). Each holds the header and the first records of
// every type found, packed from slot 0, followed by a few erased slots.
//   fuzz_datalog_seeds fuzz/datalog/corpus
#include "Crc16.h"
#include "LogFormat.h"
#include "VirtualDatalog.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{

using ulk::sim::VirtualDatalog;

std::vector<std::uint8_t> Seed(bool extended, int logVersion)
{
    VirtualDatalog log(extended);
    const std::uint8_t cpu[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    log.Generate(1234, cpu, 700000000, 60);
    const std::vector<std::uint8_t> &image = log.Image();
    const std::size_t size = log.RecordSize();

    std::vector<std::uint8_t> records;
    std::set<std::uint8_t> seen;
    int measurements = 0;
    for (std::size_t at = VirtualDatalog::kHeaderSize; at + size <= image.size(); at += size) {
        const std::uint8_t *rec = &image[at];
        if (rec[0] == 0xFF || ulk::CRC16(rec, size) != 0)
            continue;
        const bool more =
            rec[0] == ulk::datalog::kTypeMeasurement ? measurements++ < 3 : seen.insert(rec[0]).second;
        if (more)
            records.insert(records.end(), rec, rec + size);
    }
    std::vector<std::uint8_t> file{std::uint8_t(extended ? 1 : 0)};
    file.insert(file.end(), image.begin(), image.begin() + VirtualDatalog::kHeaderSize);
    file[1 + ulk::datalog::kHdrVersion] = std::uint8_t(logVersion);
    file[2 + ulk::datalog::kHdrVersion] = 0;
    const std::uint32_t writePos = std::uint32_t(records.size());
    for (int i = 0; i < 4; ++i)
        file[1 + ulk::datalog::kHdrWritePos + i] = std::uint8_t(writePos >> (8 * i));
    file.insert(file.end(), records.begin(), records.end());
    file.insert(file.end(), 2 * size, 0xFF);
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const struct {
        const char *name;
        bool extended;
        int version;
    } seeds[] = {{"records32.ulk", true, 1}, {"records29.ulk", false, 1}, {"records29-v0.ulk", false, 0}};
    for (const auto &s : seeds) {
        const std::vector<std::uint8_t> bytes = Seed(s.extended, s.version);
        std::ofstream(std::string(argv[1]) + "/" + s.name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
