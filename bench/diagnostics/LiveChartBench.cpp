// A live chart that has grown for hours: the cost of one answer's points and
// of one coalesced repaint, by the number of points already in each series.
#include "LiveChart.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

std::unique_ptr<ulk::diag::TLiveChart> FilledChart(int series, int points)
{
    auto chart = std::make_unique<ulk::diag::TLiveChart>();
    chart->resize(1000, 600);
    for (int s = 0; s < series; ++s)
        chart->AddSeries(QStringLiteral("S%1").arg(s),
                         s % 2 ? ulk::diag::TLiveChart::Side::Right : ulk::diag::TLiveChart::Side::Left,
                         Qt::blue);
    for (int i = 0; i < points; ++i)
        for (int s = 0; s < series; ++s)
            chart->Append(s, 100 * s + 10 * std::sin(i / 50.0 + s));
    chart->FlushReplot();
    return chart;
}

// One debug answer (12 series) appended, without the repaint.
void BM_AppendAnswer(benchmark::State &state)
{
    auto chart = FilledChart(12, int(state.range(0)));
    int i = 0;
    for (auto _ : state)
        for (int s = 0; s < 12; ++s)
            chart->Append(s, std::sin(++i / 50.0));
}
BENCHMARK(BM_AppendAnswer)->Arg(1000)->Arg(50000)->Arg(200000);

// One answer plus the repaint it leads to (at most ~25 of these a second).
void BM_AnswerAndRepaint(benchmark::State &state)
{
    auto chart = FilledChart(12, int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        for (int s = 0; s < 12; ++s)
            chart->Append(s, std::sin(++i / 50.0));
        chart->FlushReplot();
        chart->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.SetLabel("12 series, 1000x600");
}
BENCHMARK(BM_AnswerAndRepaint)->Arg(1000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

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
