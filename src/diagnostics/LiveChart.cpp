/*
 * Implements the growing chart: Append stores a point at x equal to its index and widens the
 * series' running minimum and maximum. Every change only starts a single-shot 40 ms timer, so a
 * burst of answers ends in one FlushReplot. FlushReplot and Picture call UpdateRanges, which fits
 * the axes to the shown series unless the user has zoomed or panned; FAutoscaling lets the
 * rangeChanged handlers tell its own range changes from the user's. TNumberTicker formats both the
 * axis labels and the tooltip numbers.
 */
#include "LiveChart.h"

#include "ChartParts.h"
#include "UserLocale.h"

#include <QScopedValueRollback>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulk::diag
{

namespace
{

// At most ~25 repaints a second however fast answers come.
constexpr int kReplotIntervalMs = 40;

} // namespace

// Formats the absolute value, splits it at '.', drops trailing fraction zeros, groups the integer
// part, and prefixes '-' only if some digit is non-zero: 12345.6 with 2 decimals, group ' ' and
// point ',' gives "12 345,6", and -0.001 with 2 decimals gives "0".
QString TNumberTicker::Format(double value, int maxDecimals, QChar group, QChar point)
{
    QString s = QString::number(std::fabs(value), 'f', maxDecimals);
    QString frac;
    if (const int dot = int(s.indexOf(QLatin1Char('.'))); dot >= 0) {
        frac = s.mid(dot + 1);
        s.truncate(dot);
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    }
    // Inserting from the right keeps the earlier positions valid: "1234567" gets separators at 4,
    // then at 1, giving "1 234 567".
    if (!group.isNull())
        for (int i = int(s.size()) - 3; i > 0; i -= 3)
            s.insert(i, group);
    if (!frac.isEmpty())
        s += point + frac;
    const bool zero = s.count(QLatin1Char('0')) + s.count(group) == s.size() && frac.isEmpty();
    return value < 0 && !zero ? QLatin1Char('-') + s : s;
}

// The locale, format character and precision passed by QCustomPlot are ignored; the label uses the
// user's decimal separator.
QString TNumberTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return Format(tick, FMaxDecimals, FGroup, QLatin1Char(ulk::UserDecimalSeparator()));
}

double TNumberTicker::getTickStep(const QCPRange &range)
{
    return ulk::TickStepForDecimals(QCPAxisTicker::getTickStep(range), FMaxDecimals);
}

TLiveChart::TLiveChart(QWidget *parent) : QCustomPlot(parent)
{
    legend->setVisible(true);
    legend->setSelectableParts(QCPLegend::spNone);
    ulk::PlaceLegendBeside(this, 0);
    xAxis2->setVisible(false);
    yAxis2->setVisible(true);
    // x counts answers: whole-number ticks only.
    xAxis->setTicker(QSharedPointer<TNumberTicker>::create(0, QChar()));
    xAxis->setLabel(tr("Answers"));
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    // Zoom and drag act on both value axes together with x, so the left and right scales move as
    // one.
    axisRect()->setRangeZoomAxes({xAxis, yAxis, yAxis2});
    axisRect()->setRangeDragAxes({xAxis, yAxis, yAxis2});
    // A range changed by anything but the autoscale is the user's zoom or pan:
    // it stays until ResetZoom.
    for (QCPAxis *axis : {xAxis, yAxis, yAxis2})
        connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] {
            // FAutoscaling is true only inside UpdateRanges, so its own setRange calls never count
            // as a user zoom.
            if (!FAutoscaling)
                FUserZoomed = true;
        });
    connect(this, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent *event) {
        // Only a double-click inside the axis rectangle resets the zoom.
        if (axisRect()->rect().contains(event->position().toPoint()))
            ResetZoom();
    });
    connect(this, &QCustomPlot::mouseMove, this, [this](QMouseEvent *event) {
        const QPoint pos = event->position().toPoint();
        const QString text = ValueTextAt(pos);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    });
    // ScheduleReplot starts the timer only when it is idle, so the first change of a burst fixes
    // the repaint time and later changes within 40 ms join that repaint.
    FReplotTimer.setSingleShot(true);
    FReplotTimer.setInterval(kReplotIntervalMs);
    connect(&FReplotTimer, &QTimer::timeout, this, &TLiveChart::FlushReplot);
    connect(this, &QCustomPlot::legendClick, this,
            [this](QCPLegend *, QCPAbstractLegendItem *item, QMouseEvent *) {
                // Legend items that are not plottable entries are ignored.
                auto *entry = qobject_cast<QCPPlottableLegendItem *>(item);
                if (!entry)
                    return;
                for (int i = 0; i < SeriesCount(); ++i)
                    if (FSeries[std::size_t(i)].Graph == entry->plottable())
                        ToggleSeries(i);
            });
    // With no data this gives x 0 to 1 and 0 to 1 on both value axes.
    UpdateRanges();
}

int TLiveChart::AddSeries(const QString &title, Side side, const QColor &colour, const QString &unit)
{
    // The graph is removed from the default legend because RebuildLegend adds its own check-box
    // entry for each active series.
    QCPGraph *graph = addGraph(xAxis, side == Side::Left ? yAxis : yAxis2);
    graph->setName(title);
    graph->setPen(QPen(colour, 1));
    graph->setAdaptiveSampling(true);
    graph->removeFromLegend();
    FSeries.push_back({.Graph = graph, .Unit = unit});
    RebuildLegend();
    return SeriesCount() - 1;
}

void TLiveChart::Append(int series, double value)
{
    TSeriesState &s = FSeries[std::size_t(series)];
    // The current count becomes the x value, so the points sit at 0, 1, 2, ... and restart at 0
    // after Clear.
    const int n = s.Graph->data()->size();
    // A missing value (NaN) is a gap in the line and has no say in the range.
    if (std::isfinite(value)) {
        // Min and Max only widen until Clear, so the autoscale covers every finite value appended
        // since then.
        s.Min = s.HasRange ? std::min(s.Min, value) : value;
        s.Max = s.HasRange ? std::max(s.Max, value) : value;
        s.HasRange = true;
    }
    // A NaN is still stored, so this series' indices stay aligned with the other series.
    s.Graph->addData(n, value);
    ScheduleReplot();
}

void TLiveChart::Clear()
{
    for (TSeriesState &s : FSeries) {
        s.Graph->data()->clear();
        s.HasRange = false;
        s.Min = s.Max = 0;
    }
    FUserZoomed = false; // a new run follows its data again
    ScheduleReplot();
}

int TLiveChart::PointCount(int series) const
{
    return FSeries[std::size_t(series)].Graph->data()->size();
}

std::vector<double> TLiveChart::Values(int series) const
{
    const auto &data = *FSeries[std::size_t(series)].Graph->data();
    std::vector<double> v;
    v.reserve(std::size_t(data.size()));
    // The keys are 0..n-1 in append order, so the values come out in the order they were appended.
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        v.push_back(it->value);
    return v;
}

std::vector<std::vector<double>> TLiveChart::AllValues() const
{
    std::vector<std::vector<double>> all;
    for (int i = 0; i < SeriesCount(); ++i)
        all.push_back(Values(i));
    return all;
}

void TLiveChart::SetSeriesActive(int series, bool active)
{
    TSeriesState &s = FSeries[std::size_t(series)];
    // Returning early on no change avoids rebuilding the legend.
    if (s.Active == active)
        return;
    s.Active = active;
    s.Graph->setVisible(active);
    RebuildLegend();
    ScheduleReplot();
}

void TLiveChart::SetSeriesTitle(int series, const QString &title, const QString &unit)
{
    FSeries[std::size_t(series)].Graph->setName(title);
    FSeries[std::size_t(series)].Unit = unit;
    UpdateAxisTitles();
    ScheduleReplot();
}

bool TLiveChart::SeriesChecked(int series) const
{
    // Inactive series are hidden too, so they also report unchecked.
    return FSeries[std::size_t(series)].Graph->visible();
}

void TLiveChart::ToggleSeries(int series)
{
    QCPGraph *g = FSeries[std::size_t(series)].Graph;
    // Only visibility changes, not Active: the series stays in the legend, and UpdateRanges leaves
    // it out while hidden.
    g->setVisible(!g->visible());
    ScheduleReplot();
}

void TLiveChart::RebuildLegend()
{
    legend->clearItems();
    for (const TSeriesState &s : FSeries)
        if (s.Active)
            legend->addItem(new ulk::TCheckLegendItem(legend, s.Graph));
    UpdateAxisTitles();
}

void TLiveChart::UpdateAxisTitles()
{
    // "CH4, CO2, O2 % vol; CO ppm": the listed series grouped by unit.
    for (QCPAxis *axis : {yAxis, yAxis2}) {
        QStringList units;
        QList<QStringList> names;
        for (const TSeriesState &s : FSeries) {
            if (!s.Active || s.Unit.isEmpty() || s.Graph->valueAxis() != axis)
                continue;
            // Units keep first-seen order and names[i] follows units[i]: CH4 and O2 in "% vol" and
            // CO in "ppm" on the left give "CH4, O2 % vol; CO ppm".
            qsizetype i = units.indexOf(s.Unit);
            if (i < 0) {
                i = units.size();
                units << s.Unit;
                names << QStringList();
            }
            names[i] << s.Graph->name();
        }
        QStringList groups;
        for (qsizetype i = 0; i < units.size(); ++i)
            groups << names[i].join(QStringLiteral(", ")) + QLatin1Char(' ') + units[i];
        // An axis with no active series that has a unit gets an empty label.
        axis->setLabel(groups.join(QStringLiteral("; ")));
    }
}

void TLiveChart::ScheduleReplot()
{
    if (!FReplotTimer.isActive())
        FReplotTimer.start();
}

void TLiveChart::ResetZoom()
{
    FUserZoomed = false;
    UpdateRanges();
    replot(QCustomPlot::rpQueuedReplot);
}

QString TLiveChart::ValueTextAt(const QPoint &pos) const
{
    if (!axisRect()->rect().contains(pos))
        return {};
    // The cursor's x is rounded to the nearest point index; the negated comparison also rejects
    // NaN.
    const double index = std::round(xAxis->pixelToCoord(pos.x()));
    if (!(index >= 0))
        return {};
    QStringList lines;
    const QChar point = QLatin1Char(ulk::UserDecimalSeparator());
    for (const TSeriesState &s : FSeries) {
        const auto &data = *s.Graph->data();
        // Hidden series and series with no point at this index are left out; a NaN value shows as
        // "-".
        if (!s.Graph->visible() || index >= data.size())
            continue;
        const double v = data.at(int(index))->value;
        lines << s.Graph->name() + QStringLiteral(": ") +
                     (std::isfinite(v) ? TNumberTicker::Format(v, 4, QChar(), point) : QStringLiteral("-"));
    }
    if (lines.isEmpty())
        return {};
    lines.prepend(tr("Answer %1").arg(qint64(index)));
    return lines.join(QLatin1Char('\n'));
}

void TLiveChart::UpdateRanges()
{
    // While zoomed, appended points may fall outside the view until ResetZoom or Clear.
    if (FUserZoomed)
        return;
    // The rollback resets FAutoscaling on every return path.
    const QScopedValueRollback guard(FAutoscaling, true);
    int maxCount = 0;
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const TSeriesState &s : FSeries) {
        const int n = s.Graph->data()->size();
        // Hidden series still count toward the x range, but only shown series with a finite value
        // set the y ranges.
        maxCount = std::max(maxCount, n);
        if (!s.HasRange || !s.Graph->visible())
            continue;
        const int side = s.Graph->valueAxis() == yAxis ? 0 : 1;
        lo[side] = std::min(lo[side], s.Min);
        hi[side] = std::max(hi[side], s.Max);
    }
    // With n points x spans 0 to n-1, but at least 0 to 1: one point gives 0 to 1, fifty give 0 to
    // 49.
    xAxis->setRange(0, std::max(1, maxCount - 1));
    QCPAxis *axes[2] = {yAxis, yAxis2};
    for (int side = 0; side < 2; ++side) {
        // A side with no shown finite values gets 0 to 1.
        if (lo[side] > hi[side]) {
            axes[side]->setRange(0, 1);
            continue;
        }
        // The pad is 5% of the span; a flat series gets max(1, 5% of its value), so all 20 gives
        // 19 to 21 and all 100 gives 95 to 105.
        const double pad =
            hi[side] > lo[side] ? (hi[side] - lo[side]) * 0.05 : std::max(1.0, std::fabs(hi[side]) * 0.05);
        axes[side]->setRange(lo[side] - pad, hi[side] + pad);
    }
}

void TLiveChart::FlushReplot()
{
    // Stopping first lets a direct call take the place of the pending timed repaint.
    FReplotTimer.stop();
    UpdateRanges();
    replot(QCustomPlot::rpQueuedReplot);
}

QImage TLiveChart::Picture(int minWidth, int minHeight)
{
    // The ranges are refreshed so that pending data is included; the picture is the larger of the
    // widget size and the minimum size.
    UpdateRanges();
    const int w = std::max(width(), minWidth);
    const int h = std::max(height(), minHeight);
    return toPixmap(w, h).toImage();
}

} // namespace ulk::diag
