#include "LiveChart.h"

#include "UserLocale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulk::diag
{

namespace
{

// At most ~25 repaints a second however fast answers come.
constexpr int kReplotIntervalMs = 40;

// A legend entry with a check box in front of the series' line sample.
class TCheckLegendItem : public QCPPlottableLegendItem
{
public:
    using QCPPlottableLegendItem::QCPPlottableLegendItem;

protected:
    static constexpr int kBox = 11;
    static constexpr int kGap = 4;

    void draw(QCPPainter *painter) override
    {
        const QRect r = rect();
        const QRect box(r.left(), r.center().y() - kBox / 2, kBox, kBox);
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::white);
        painter->drawRect(box);
        if (mPlottable->visible()) {
            painter->setPen(QPen(Qt::black, 2));
            painter->drawLine(QPointF(box.left() + 2.5, box.top() + 5.5),
                              QPointF(box.left() + 4.5, box.bottom() - 2));
            painter->drawLine(QPointF(box.left() + 4.5, box.bottom() - 2),
                              QPointF(box.right() - 2, box.top() + 2.5));
        }
        painter->save();
        painter->translate(kBox + kGap, 0);
        QCPPlottableLegendItem::draw(painter);
        painter->restore();
    }
    QSize minimumOuterSizeHint() const override
    {
        QSize s = QCPPlottableLegendItem::minimumOuterSizeHint();
        s.rwidth() += kBox + kGap;
        return s;
    }
};

} // namespace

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
    if (!group.isNull())
        for (int i = int(s.size()) - 3; i > 0; i -= 3)
            s.insert(i, group);
    if (!frac.isEmpty())
        s += point + frac;
    const bool zero = s.count(QLatin1Char('0')) + s.count(group) == s.size() && frac.isEmpty();
    return value < 0 && !zero ? QLatin1Char('-') + s : s;
}

QString TNumberTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return Format(tick, FMaxDecimals, FGroup, QLatin1Char(ulk::UserDecimalSeparator()));
}

TLiveChart::TLiveChart(QWidget *parent) : QCustomPlot(parent)
{
    legend->setVisible(true);
    legend->setSelectableParts(QCPLegend::spNone);
    legend->setBrush(QColor(255, 255, 255, 220));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    xAxis2->setVisible(false);
    yAxis2->setVisible(true);
    xAxis->setTicker(QSharedPointer<TNumberTicker>::create(0, QChar()));
    FReplotTimer.setSingleShot(true);
    FReplotTimer.setInterval(kReplotIntervalMs);
    connect(&FReplotTimer, &QTimer::timeout, this, &TLiveChart::FlushReplot);
    connect(this, &QCustomPlot::legendClick, this,
            [this](QCPLegend *, QCPAbstractLegendItem *item, QMouseEvent *) {
                auto *entry = qobject_cast<QCPPlottableLegendItem *>(item);
                if (!entry)
                    return;
                for (int i = 0; i < SeriesCount(); ++i)
                    if (FSeries[std::size_t(i)].Graph == entry->plottable())
                        ToggleSeries(i);
            });
    UpdateRanges();
}

int TLiveChart::AddSeries(const QString &title, Side side, const QColor &colour)
{
    QCPGraph *graph = addGraph(xAxis, side == Side::Left ? yAxis : yAxis2);
    graph->setName(title);
    graph->setPen(QPen(colour, 1));
    graph->setAdaptiveSampling(true);
    graph->removeFromLegend();
    FSeries.push_back({graph, true, 0, 0});
    RebuildLegend();
    return SeriesCount() - 1;
}

void TLiveChart::Append(int series, double value)
{
    TSeriesState &s = FSeries[std::size_t(series)];
    const int n = s.Graph->data()->size();
    if (n == 0) {
        s.Min = s.Max = value;
    } else if (std::isfinite(value)) {
        s.Min = std::min(s.Min, value);
        s.Max = std::max(s.Max, value);
    }
    s.Graph->addData(n, value);
    ScheduleReplot();
}

void TLiveChart::Clear()
{
    for (TSeriesState &s : FSeries) {
        s.Graph->data()->clear();
        s.Min = s.Max = 0;
    }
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
    if (s.Active == active)
        return;
    s.Active = active;
    s.Graph->setVisible(active);
    RebuildLegend();
    ScheduleReplot();
}

void TLiveChart::SetSeriesTitle(int series, const QString &title)
{
    FSeries[std::size_t(series)].Graph->setName(title);
    ScheduleReplot();
}

bool TLiveChart::SeriesChecked(int series) const
{
    return FSeries[std::size_t(series)].Graph->visible();
}

void TLiveChart::ToggleSeries(int series)
{
    QCPGraph *g = FSeries[std::size_t(series)].Graph;
    g->setVisible(!g->visible());
    ScheduleReplot();
}

void TLiveChart::RebuildLegend()
{
    legend->clearItems();
    for (const TSeriesState &s : FSeries)
        if (s.Active)
            legend->addItem(new TCheckLegendItem(legend, s.Graph));
}

void TLiveChart::ScheduleReplot()
{
    if (!FReplotTimer.isActive())
        FReplotTimer.start();
}

void TLiveChart::UpdateRanges()
{
    int maxCount = 0;
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const TSeriesState &s : FSeries) {
        const int n = s.Graph->data()->size();
        maxCount = std::max(maxCount, n);
        if (n == 0 || !s.Graph->visible())
            continue;
        const int side = s.Graph->valueAxis() == yAxis ? 0 : 1;
        lo[side] = std::min(lo[side], s.Min);
        hi[side] = std::max(hi[side], s.Max);
    }
    xAxis->setRange(0, std::max(1, maxCount - 1));
    QCPAxis *axes[2] = {yAxis, yAxis2};
    for (int side = 0; side < 2; ++side) {
        if (lo[side] > hi[side]) {
            axes[side]->setRange(0, 1);
            continue;
        }
        const double pad =
            hi[side] > lo[side] ? (hi[side] - lo[side]) * 0.05 : std::max(1.0, std::fabs(hi[side]) * 0.05);
        axes[side]->setRange(lo[side] - pad, hi[side] + pad);
    }
}

void TLiveChart::FlushReplot()
{
    FReplotTimer.stop();
    UpdateRanges();
    replot(QCustomPlot::rpQueuedReplot);
}

QImage TLiveChart::Picture(int minWidth, int minHeight)
{
    UpdateRanges();
    const int w = std::max(width(), minWidth);
    const int h = std::max(height(), minHeight);
    return toPixmap(w, h).toImage();
}

} // namespace ulk::diag
