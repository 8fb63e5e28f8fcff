// The datalog viewer on full datalogs (log 1 and 0: the simulator's wrapped
// rings of both generations; log 2: a 29-byte ring, a third of it events): time from OpenLogFile to a filled,
// painted grid, a repaint after a scroll, a filter refill, and the resident memory a viewer adds.
#include "Crc16.h"
#include "LogUserForm.h"
#include "VirtualDatalog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace
{

// Written once per run into a private folder.
QString FullLog(bool extended)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(extended ? "full32.ulk" : "full29.ulk");
    if (QFile::exists(path))
        return path;
    ulk::sim::VirtualDatalog log(extended);
    const uint8_t cpu[12] = {};
    log.Generate(1234, cpu, 1700000000u, 10);
    std::ofstream out(path.toStdString(), std::ios::binary);
    const char format = extended ? 1 : 0;
    out.write(&format, 1);
    out.write(reinterpret_cast<const char *>(log.Image().data()), std::streamsize(log.Image().size()));
    return path;
}

// Every slot of a 29-byte ring filled, a third of them events (merged cells).
QString EventHeavyLog()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("events29.ulk");
    if (QFile::exists(path))
        return path;
    constexpr std::size_t size = 29, slotCount = 8388608 / size;
    std::vector<uint8_t> file(8388865, 0xFF);
    file[0] = 0;
    std::fill(file.begin() + 1, file.begin() + 257, 0);
    file[2] = 1; // log version 1
    for (std::size_t k = 0; k < slotCount; ++k) {
        uint8_t *r = file.data() + 257 + k * size;
        std::fill(r, r + size, 0);
        r[0] = k % 3 == 2 ? uint8_t(6 + k % 5) : 0; // charge and power events
        const uint32_t t = 1700000000u + uint32_t(k) * 10;
        for (int i = 0; i < 4; ++i)
            r[1 + i] = uint8_t(t >> (8 * i));
        r[5] = uint8_t(k);
        const uint16_t crc = ulk::CRC16(r, size - 2);
        r[size - 2] = uint8_t(crc);
        r[size - 1] = uint8_t(crc >> 8);
    }
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
    return path;
}

QString BenchLog(int64_t kind)
{
    return kind == 2 ? EventHeavyLog() : FullLog(kind != 0);
}

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Prepare()
{
    SoftStatus.Level = slRoot;
    AppOptions() = TAppOptions{true, true, true, true, true, true};
}

// OpenLogFile until the grid's first screen is painted.
void BM_OpenToPainted(benchmark::State &state)
{
    Prepare();
    const QString file = BenchLog(state.range(0));
    for (auto _ : state) {
        TLogUserForm form;
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.resize(1100, 700);
        form.show();
        form.OpenLogFile(file);
        benchmark::DoNotOptimize(form.LogStringGrid->viewport()->grab());
        state.counters["rows"] = form.Log_TotalRecords();
    }
}
BENCHMARK(BM_OpenToPainted)->Arg(1)->Arg(0)->Arg(2)->ArgName("log")->Unit(benchmark::kMillisecond);

// A jump of the scroll bar and the repaint of the screen there.
void BM_ScrollRepaint(benchmark::State &state)
{
    Prepare();
    TLogUserForm form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.resize(1100, 700);
    form.show();
    form.OpenLogFile(FullLog(true));
    QScrollBar *bar = form.LogStringGrid->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue(int((step++ * 7919L) % (bar->maximum() + 1)));
        benchmark::DoNotOptimize(form.LogStringGrid->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond);

// Filter on and off: two refills of the whole grid.
void BM_FilterToggle(benchmark::State &state)
{
    Prepare();
    TLogUserForm form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.resize(1100, 700);
    form.show();
    form.OpenLogFile(FullLog(true));
    for (auto _ : state) {
        form.ActionApplyFilter->trigger();
        form.ActionApplyFilter->trigger();
        benchmark::DoNotOptimize(form.LogStringGrid->viewport()->grab());
    }
}
BENCHMARK(BM_FilterToggle)->Unit(benchmark::kMillisecond);

// Resident memory one open viewer of a full datalog adds (target <= 64 MiB).
void BM_ViewerResidentMemory(benchmark::State &state)
{
    Prepare();
    const QString file = BenchLog(state.range(0));
    double added = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const double before = ResidentMiB();
        auto *form = new TLogUserForm;
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->resize(1100, 700);
        form->show();
        form->OpenLogFile(file);
        form->LogStringGrid->viewport()->grab();
        ::malloc_trim(0);
        added = ResidentMiB() - before;
        delete form;
    }
    state.counters["rss_added_MiB"] = added;
}
BENCHMARK(BM_ViewerResidentMemory)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("log")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
