// Throughput of the link's receive side: CRC16 (table against a plain bitwise
// loop), reassembly, and the whole path over a virtual cradle socket.
#include "Crc16.h"
#include "Frames.h"
#include "VirtualCradlePeer.h"
#include "ZMlinkUSB.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <numeric>
#include <random>
#include <thread>

namespace
{

std::vector<std::uint8_t> RandomBytes(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    // A fixed seed makes each call with the same n return the same bytes. Both CRC benchmarks
    // therefore hash identical data.
    std::mt19937 rng(42);
    for (auto &b : v)
        b = static_cast<std::uint8_t>(rng());
    return v;
}

// This is a bit-at-a-time reflected CRC with polynomial 0xA001, start value 0xFFFF and no final
// XOR. It is timed against the table-driven ulk::CRC16.
std::uint16_t BitwiseCrc16(const std::uint8_t *data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// This is 8 << 20 = 8,388,608 bytes.
constexpr std::size_t kEightMiB = 8u << 20;

void BM_Crc16Table(benchmark::State &state)
{
    const auto data = RandomBytes(kEightMiB);
    for (auto _ : state)
        benchmark::DoNotOptimize(ulk::CRC16(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc16Table)->Unit(benchmark::kMillisecond);

void BM_Crc16Bitwise(benchmark::State &state)
{
    const auto data = RandomBytes(kEightMiB);
    for (auto _ : state)
        benchmark::DoNotOptimize(BitwiseCrc16(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc16Bitwise)->Unit(benchmark::kMillisecond);

// A datalog block sized packet (1 KiB payload, 18 reports), reassembled and checked.
void BM_Reassembly(benchmark::State &state)
{
    const auto payload = RandomBytes(static_cast<std::size_t>(state.range(0)));
    // A packet is built once and cut into reports, with the payload size taken from Arg (1 or
    // 1024).
    const auto reports = ulk::SegmentPacket(ulk::BuildDataPacket(0x1C, payload.data(), payload.size()));
    // One Reassembler is reused across all iterations. The packet CRC is checked only when a Push
    // reports Complete.
    ulk::Reassembler r;
    for (auto _ : state) {
        for (const auto &report : reports) {
            if (r.Push(report.data(), report.size()) == ulk::Reassembler::Status::Complete)
                benchmark::DoNotOptimize(ulk::PacketCrcOk(r.Data(), r.Size()));
        }
    }
    // Items are counted as reports, not packets.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * reports.size()));
    state.counters["reports/s"] = benchmark::Counter(static_cast<double>(state.iterations() * reports.size()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Reassembly)->Arg(1)->Arg(1024);

// The device sends packets as fast as the socket takes them; the link
// reassembles, checks, acknowledges and delivers each one.
void BM_LinkReceivePath(benchmark::State &state)
{
    ulktest::TempDir dir;
    ulktest::VirtualCradlePeer peer(dir.Path());
    TZMlinkUSB link(1);
    std::atomic<long> delivered{0};
    // The delivery callback is expected to run off this thread, so the counter is atomic.
    link.SetOnDataReceiveEvent([&](TZMlinkUSB *, int, const std::uint8_t *, std::uint16_t) { ++delivered; });
    if (!link.Open(peer.Path()) || !peer.Accept()) {
        state.SkipWithError("virtual cradle did not open");
        return;
    }
    std::atomic<bool> stop{false};
    std::atomic<long> acks{0};
    // This thread keeps reading whatever the link writes back to the peer and counts each
    // successful Receive as an acknowledgement.
    std::thread drain([&] {
        while (!stop)
            if (peer.Receive(20))
                ++acks;
    });

    const auto payload = RandomBytes(static_cast<std::size_t>(state.range(0)));
    const auto reports = ulk::SegmentPacket(ulk::BuildDataPacket(0x1C, payload.data(), payload.size()));
    // Each iteration sends 2000 packets back to back and ends only when the delivery count has
    // caught up with all packets sent so far.
    constexpr long kPacketsPerRound = 2000;
    long sentPackets = 0;
    for (auto _ : state) {
        for (long i = 0; i < kPacketsPerRound; ++i)
            for (const auto &r : reports)
                peer.Send(r.data(), r.size());
        sentPackets += kPacketsPerRound;
        while (delivered < sentPackets)
            std::this_thread::yield();
    }
    // After timing ends, this waits for one acknowledgement per packet before the drain thread is
    // stopped and joined.
    while (acks < sentPackets && !stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    drain.join();
    link.Close();
    // Throughput is packets sent times reports per packet.
    const double reportsDone = static_cast<double>(sentPackets) * static_cast<double>(reports.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(reportsDone));
    state.counters["reports/s"] = benchmark::Counter(reportsDone, benchmark::Counter::kIsRate);
    state.counters["acks"] = static_cast<double>(acks.load());
}
// UseRealTime is needed because the work runs on the link's and the drain's threads, which the
// main thread's CPU time would not include.
BENCHMARK(BM_LinkReceivePath)->Arg(1)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
