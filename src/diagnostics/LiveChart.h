#pragma once
// A line chart that grows by one point per answer: x is the point's index in
// its series. Repaints are coalesced (at most about 25 per second) and the
// axis ranges follow running minima and maxima, so tens of thousands of
// points stay cheap. The legend, beside the plot, shows a check box per
// series; clicking an entry shows or hides its series.
#include <qcustomplot.h>

#include <QString>
#include <QTimer>

#include <vector>

namespace ulk::diag
{

// Axis labels after a number pattern: at most maxDecimals decimals without
// trailing zeros, the integer part grouped by threes with `group` (none when
// null). The decimal point is the user's locale's.
class TNumberTicker : public QCPAxisTicker
{
public:
    TNumberTicker(int maxDecimals, QChar group) : FMaxDecimals(maxDecimals), FGroup(group) {}
    static QString Format(double value, int maxDecimals, QChar group, QChar point);

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;
    double getTickStep(const QCPRange &range) override;

private:
    int FMaxDecimals;
    QChar FGroup;
};

class TLiveChart : public QCustomPlot
{
    Q_OBJECT
public:
    enum class Side { Left, Right };
    explicit TLiveChart(QWidget *parent = nullptr);

    // `unit` ("ppm", "% vol"): the series is named in its value axis's title,
    // grouped with the others of that unit; none leaves it out of the title.
    int AddSeries(const QString &title, Side side, const QColor &colour, const QString &unit = {});
    // Appends one point; the repaint follows within the coalescing interval.
    void Append(int series, double value);
    void Clear();

    int SeriesCount() const { return int(FSeries.size()); }
    int PointCount(int series) const;
    std::vector<double> Values(int series) const;
    std::vector<std::vector<double>> AllValues() const;
    QCPGraph *Series(int series) const { return FSeries[std::size_t(series)].Graph; }

    // An inactive series is hidden and not listed in the legend; points are
    // still appended to it.
    void SetSeriesActive(int series, bool active);
    bool SeriesActive(int series) const { return FSeries[std::size_t(series)].Active; }
    void SetSeriesTitle(int series, const QString &title, const QString &unit);
    // Shown or hidden by its legend check box.
    bool SeriesChecked(int series) const;
    void ToggleSeries(int series);

    // Zoom and pan (wheel, drag) stop the ranges following the data until the
    // zoom is reset (double-click in the plot).
    bool UserZoomed() const { return FUserZoomed; }
    void ResetZoom();
    // The values at the answer under `pos` (widget coordinates), one line per
    // shown series, as the tooltip shows them; empty outside the data.
    QString ValueTextAt(const QPoint &pos) const;

    // Repaints now if a repaint is pending (tests, pictures).
    void FlushReplot();
    bool ReplotPending() const { return FReplotTimer.isActive(); }

    // The chart as a picture of at least minWidth x minHeight pixels.
    QImage Picture(int minWidth = 800, int minHeight = 500);

private:
    struct TSeriesState {
        QCPGraph *Graph = nullptr;
        bool Active = true;
        bool HasRange = false; // a finite value was appended
        QString Unit;
        double Min = 0, Max = 0;
    };
    void RebuildLegend();
    void UpdateAxisTitles();
    void ScheduleReplot();
    void UpdateRanges();

    std::vector<TSeriesState> FSeries;
    QTimer FReplotTimer;
    bool FUserZoomed = false;
    bool FAutoscaling = false;
};

} // namespace ulk::diag
