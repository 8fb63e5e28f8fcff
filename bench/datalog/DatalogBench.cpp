// Datalog figures on full files of both record sizes: load against a plain
// read + CRC pass, row list, ordering, filter, CSV export and chart data.
#include "Crc16.h"
#include "LogChart.h"
#include "LogCsv.h"
#include "LogStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace ulk::datalog;

namespace
{

// A full ring: every slot valid, mostly measurements with some events, the
// write position mid-ring so the visit wraps.
std::string MakeFile(bool records32)
{
    const std::size_t size = records32 ? kRecordSize32 : kRecordSize29;
    const std::size_t slotCount = records32 ? kSlotCount32 : kSlotCount29;
    std::vector<std::uint8_t> f(kFileSize, 0xFF);
    f[0] = records32 ? 1 : 0;
    std::fill(f.begin() + 1, f.begin() + 1 + kHeaderSize, 0);
    f[1 + kHdrVersion] = 1;
    // The write position is a byte offset half-way through the slot area; for example 1000 slots
    // of 32 bytes give 500 * 32 = 16000. memcpy stores it in host byte order.
    const std::uint32_t writePos = static_cast<std::uint32_t>(slotCount / 2 * size);
    std::memcpy(&f[1 + kHdrWritePos], &writePos, 4);
    std::mt19937 rng(7);
    for (std::size_t k = 0; k < slotCount; ++k) {
        std::uint8_t *r = &f[1 + kHeaderSize + k * size];
        std::fill(r, r + size, 0);
        // The slot at the write position gets age 0, so it is the oldest, and the slot just before
        // it gets age slotCount - 1, the newest. With 10 slots: k=5 gives 0, k=4 gives 9 and k=0
        // gives 5.
        const std::uint32_t slotAge = static_cast<std::uint32_t>((k + slotCount - slotCount / 2) % slotCount);
        // About one slot in ten gets a type byte from 1 to 38, drawn with a second rng() call. All
        // others keep type 0.
        r[0] = rng() % 10 == 0 ? static_cast<std::uint8_t>(1 + rng() % 38) : 0;
        // Timestamps grow by 10 per age step, so time order follows the ring from the write
        // position. They are stored in host byte order at bytes 1 to 4.
        const std::uint32_t t = 1700000000 + slotAge * 10;
        std::memcpy(r + 1, &t, 4);
        // Record body bytes 5 to size-3 take random values from 0 to 39. The last two bytes are
        // left for the CRC.
        for (std::size_t i = 5; i < size - 2; ++i)
            r[i] = static_cast<std::uint8_t>(rng() % 40);
        // The CRC covers everything but the last two bytes and is stored low byte first.
        // BM_PlainReadAndCrc counts a record as valid when CRC16 over all of its bytes is zero.
        const std::uint16_t crc = ulk::CRC16(r, size - 2);
        r[size - 2] = static_cast<std::uint8_t>(crc);
        r[size - 1] = static_cast<std::uint8_t>(crc >> 8);
    }
    const auto path = (std::filesystem::temp_directory_path() /
                       (records32 ? "ulk_bench_full32.ulk" : "ulk_bench_full29.ulk"))
                          .string();
    std::FILE *out = std::fopen(path.c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    return path;
}

const std::string &File(bool records32)
{
    // Both files are written together on the first call from any benchmark. The function-local
    // statics make every later call reuse the same paths without writing again.
    static const std::string f32 = MakeFile(true), f29 = MakeFile(false);
    return records32 ? f32 : f29;
}

// The parsed log of each layout is cached. A zero Log_TotalRecords marks it as not loaded yet, so
// a file that loads with no records is loaded again on every call.
const TLogData &Loaded(bool records32)
{
    static TLogData d32, d29;
    TLogData &d = records32 ? d32 : d29;
    if (d.Log_TotalRecords == 0)
        TLogLoader::LoadFile(File(records32), d);
    return d;
}

// This is a baseline for BM_Load: the same bytes are read and each slot's CRC is checked, with no
// decoding or indexing.
void BM_PlainReadAndCrc(benchmark::State &state)
{
    const bool r32 = state.range(0) == 32;
    const std::size_t size = r32 ? kRecordSize32 : kRecordSize29;
    std::unique_ptr<std::uint8_t[]> buf(new std::uint8_t[kFileSize]);
    for (auto _ : state) {
        std::FILE *f = std::fopen(File(r32).c_str(), "rb");
        const std::size_t got = std::fread(buf.get(), 1, kFileSize, f);
        std::fclose(f);
        unsigned ok = 0;
        // The scan walks whole slots from just after the header and stops when fewer than size
        // bytes remain.
        for (std::size_t at = 1 + kHeaderSize; at + size <= got; at += size)
            ok += ulk::CRC16(&buf[at], size) == 0;
        benchmark::DoNotOptimize(ok);
    }
    // The byte count uses kFileSize for every iteration, whatever fread actually returned.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Load(benchmark::State &state)
{
    const bool r32 = state.range(0) == 32;
    for (auto _ : state) {
        // A fresh TLogData per iteration keeps its allocation inside the timed load.
        TLogData d;
        TLogLoader::LoadFile(File(r32), d);
        benchmark::DoNotOptimize(d.Log_TotalRecords);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_RowList(benchmark::State &state)
{
    const TLogData &d = Loaded(state.range(0) == 32);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildRowList(d.Log_UserAll, false, 0));
    state.SetItemsProcessed(state.iterations() * d.Log_TotalRecords);
}

void BM_DecodeAllRows(benchmark::State &state)
{
    const TLogData &d = Loaded(state.range(0) == 32);
    const TLogRowDecoder dec(d.Log_UserAll, d.Log_Version);
    const TLogRowList rows = BuildRowList(d.Log_UserAll, false, 0);
    TLogRow row;
    for (auto _ : state)
        for (int i = 0; i < rows.Size(); ++i) {
            dec.Decode(static_cast<std::size_t>(rows.SR[i]), rows.Numbers[i], row);
            benchmark::DoNotOptimize(row.Cells[4].data());
        }
    state.SetItemsProcessed(state.iterations() * rows.Size());
}

void BM_OrderShuffled(benchmark::State &state)
{
    const TLogData &d = Loaded(state.range(0) == 32);
    TLogRowList base = BuildRowList(d.Log_UserAll, false, 0);
    std::mt19937 rng(3);
    // Only SR is shuffled, once and with a fixed seed. Every iteration then sorts the same order.
    std::shuffle(base.SR.begin(), base.SR.end(), rng);
    for (auto _ : state) {
        // The copy is kept out of the timing so each OrderByTime call starts from the shuffled
        // list, not from one already sorted.
        state.PauseTiming();
        TLogRowList l = base;
        state.ResumeTiming();
        OrderByTime(d.Log_UserAll, l);
        benchmark::DoNotOptimize(l.SR.data());
    }
    state.SetItemsProcessed(state.iterations() * base.Size());
}

void BM_Filter(benchmark::State &state)
{
    const TLogData &d = Loaded(state.range(0) == 32);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BuildRowList(d.Log_UserAll, true, FilterBit(fbMeasurement) | FilterBit(fbCharge)).SR.data());
    // Items count all stored records, not just the rows that pass the filter.
    state.SetItemsProcessed(state.iterations() * d.Log_TotalRecords);
}

void BM_CsvExport(benchmark::State &state)
{
    const TLogData &d = Loaded(state.range(0) == 32);
    const TLogRowDecoder dec(d.Log_UserAll, d.Log_Version);
    const TLogRowList rows = BuildRowList(d.Log_UserAll, false, 0);
    TLogColumnOptions o;
    o.GasOption = {true, true, true, true, true};
    std::size_t bytes = 0;
    for (auto _ : state)
        WriteLogCsv(dec, rows, o, [&](const char *, std::size_t n) {
            bytes += n;
            return true;
        });
    state.SetItemsProcessed(state.iterations() * rows.Size());
    state.counters["bytes/row"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * rows.Size());
}

void BM_ChartData(benchmark::State &state)
{
    // Only the 32-byte layout is charted, so this benchmark takes no argument.
    const TLogData &d = Loaded(true);
    const TLogRowList rows = BuildRowList(d.Log_UserAll, false, 0);
    TLogMarks m;
    m.MarkSelected(1, rows.Size());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BuildChartData(d.Log_UserAll, d.Log_Version, rows, m, {true, true, true, true, true}));
    state.SetItemsProcessed(state.iterations() * rows.Size());
}

} // namespace

// Arg 32 selects the 32-byte layout, and any other value selects the 29-byte one.
BENCHMARK(BM_PlainReadAndCrc)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowList)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAllRows)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderShuffled)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvExport)->Arg(32)->Arg(29)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartData)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
