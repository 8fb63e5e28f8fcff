/*
 * Shows logged gas readings as one graph per gas on a date-time x axis, with two value axes.
 * SetData loads the series, hides the gases that are switched off and titles the chart with the
 * device number and the current time. A click in the legend toggles a graph and lets ChartAxes put
 * the visible series on the left or right axis and relabel both. Export renders the plot in memory
 * as BMP or EMF and writes it through SaveWholeFile, showing any error text. FSeries, indexed by
 * TGas and built by BuildUi, is shared by every later method.
 */
#include "ChartForm.h"

#include "ChartParts.h"
#include "EmfWriter.h"
#include "SafeFileQt.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QLocale>
#include <QToolBar>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <cmath>

using namespace ulk::datalog;

namespace
{

// Value labels with at most `decimals` decimals and no trailing zeros
// ("###0.##" gives 1, 1.5, 1.25).
class TPatternTicker : public QCPAxisTicker
{
public:
    explicit TPatternTicker(int decimals) : FDecimals(decimals) {}

protected:
    // Ticks no closer than the labels' last decimal, so no two read alike.
    double getTickStep(const QCPRange &range) override
    {
        return ulk::TickStepForDecimals(QCPAxisTicker::getTickStep(range), FDecimals);
    }
    // The locale arguments are ignored, so the decimal point is always '.'. Traced with two
    // decimals: 1.50 gives "1.5", 2.00 gives "2" and -0.001 gives "-0.00", trimmed to "-0" and
    // shown as "0".
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        QString s = QString::number(tick, 'f', FDecimals);
        if (s.contains('.')) {
            while (s.endsWith('0'))
                s.chop(1);
            if (s.endsWith('.'))
                s.chop(1);
        }
        return s == "-0" ? QStringLiteral("0") : s;
    }

private:
    int FDecimals;
};

struct TSeriesInfo {
    const char *Title;
    QColor Colour;
    bool Right;
};
// Indexed by TGas value, in the same order as FSeries and as the X and Y arrays of the chart data.
// The Right flag sets only each graph's starting axis.
const TSeriesInfo kSeries[kGasCount] = {
    {"CH4", QColor(255, 0, 0), false}, {"CO2", QColor(0, 128, 0), false},   {"CO", QColor(64, 0, 0), false},
    {"O2", QColor(0, 0, 255), true},   {"H2S", QColor(255, 128, 0), false},
};

} // namespace

// WA_DeleteOnClose makes Qt delete the form when it closes, so nothing may use a pointer to it
// afterwards.
TChartForm::TChartForm(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ChartForm");
    setWindowTitle(tr("Chart"));
    BuildUi();
    resize(800, 500);
}

void TChartForm::BuildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName("ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // Every time action runs the same handler, which reads which action in the exclusive group is
    // checked instead of which one fired.
    auto makeTimeAction = [&](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setCheckable(true);
        group->addAction(a);
        toolBar->addAction(a);
        connect(a, &QAction::triggered, this, [this] { ActionDateTimeExecute(); });
        return a;
    };
    ActionTime = makeTimeAction("ActionTime", tr("&Time"));
    ActionDate = makeTimeAction("ActionDate", tr("&Date"));
    ActionDateTime = makeTimeAction("ActionDateTime", tr("D&ate && Time"));
    // Starts on Time, which matches the "hh:mm:ss" fallback in ActionDateTimeExecute.
    ActionTime->setChecked(true);
    toolBar->addSeparator();
    ActionExport = new QAction(tr("&Export"), this);
    ActionExport->setObjectName("ActionExport");
    connect(ActionExport, &QAction::triggered, this, [this] { ActionExportExecute(); });
    toolBar->addAction(ActionExport);
    layout->addWidget(toolBar);

    GasChart = new QCustomPlot(this);
    GasChart->setObjectName("GasChart");
    GasChart->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Dragging and wheel zoom move both value axes together with the time axis.
    GasChart->axisRect()->setRangeDragAxes({GasChart->xAxis, GasChart->yAxis, GasChart->yAxis2});
    GasChart->axisRect()->setRangeZoomAxes({GasChart->xAxis, GasChart->yAxis, GasChart->yAxis2});
    layout->addWidget(GasChart, 1);

    // The new top row holds the title. The axis rect moves down to row 1, the row passed to
    // PlaceLegendBeside below.
    GasChart->plotLayout()->insertRow(0);
    FTitle = new QCPTextElement(GasChart, QString(), QFont(font().family(), 10, QFont::Bold));
    GasChart->plotLayout()->addElement(0, 0, FTitle);

    GasChart->legend->setVisible(true);
    GasChart->legend->setSelectableParts(QCPLegend::spNone);
    ulk::PlaceLegendBeside(GasChart, 1);

    auto *x = GasChart->xAxis;
    x->setLabel(tr("Time"));
    x->setTickLabelRotation(90);
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeSpec(Qt::UTC); // device time carries no zone
    x->setTicker(ticker);
    GasChart->yAxis->setLabel(QStringLiteral("ppm, % vol"));
    GasChart->yAxis->setTicker(QSharedPointer<TPatternTicker>::create(2));
    GasChart->yAxis2->setVisible(true);
    GasChart->yAxis2->setLabel(QStringLiteral("O2 % vol"));
    GasChart->yAxis2->setTicker(QSharedPointer<TPatternTicker>::create(1));

    for (int g = 0; g < kGasCount; ++g) {
        const TSeriesInfo &s = kSeries[g];
        QCPGraph *graph = GasChart->addGraph(GasChart->xAxis, s.Right ? GasChart->yAxis2 : GasChart->yAxis);
        graph->setName(QString::fromLatin1(s.Title));
        graph->setPen(QPen(s.Colour, 1));
        graph->setLineStyle(QCPGraph::lsLine);
        graph->data()->clear();
        // Each default legend entry is replaced by a TCheckLegendItem, so every graph is listed
        // once.
        graph->removeFromLegend();
        GasChart->legend->addItem(new ulk::TCheckLegendItem(GasChart->legend, graph));
        FSeries[g] = graph;
    }
    // Only a double-click inside the plotting area resets the zoom. Clicks on the axes or the
    // legend are ignored.
    connect(GasChart, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent *event) {
        if (GasChart->axisRect()->rect().contains(event->position().toPoint()))
            ResetZoom();
    });

    connect(GasChart, &QCustomPlot::legendClick, this,
            [this](QCPLegend *, QCPAbstractLegendItem *item, QMouseEvent *) {
                // Legend items that are not tied to a plottable are ignored. A plottable item is
                // matched to its gas by comparing graph pointers.
                auto *pli = qobject_cast<QCPPlottableLegendItem *>(item);
                if (!pli)
                    return;
                for (int g = 0; g < kGasCount; ++g)
                    if (FSeries[g] == pli->plottable())
                        ToggleSeries(static_cast<TGas>(g));
            });
}

// A switched-off gas has its graph hidden and taken out of the legend. This loop sets no graph
// visible.
void TChartForm::SetData(const TChartData &data, std::uint16_t devNum,
                         const std::array<bool, kGasCount> &gasOptions)
{
    for (int g = 0; g < kGasCount; ++g) {
        QCPGraph *graph = FSeries[g];
        graph->data()->clear();
        if (!gasOptions[static_cast<std::size_t>(g)]) {
            graph->setVisible(false);
            graph->removeFromLegend();
            continue;
        }
        const auto &xs = data.X[static_cast<std::size_t>(g)];
        const auto &ys = data.Y[static_cast<std::size_t>(g)];
        // Extra x or y values beyond the shorter array are dropped. Passing true to set marks the
        // points as already sorted, so each X array has to be in ascending order.
        QVector<QCPGraphData> points(static_cast<int>(std::min(xs.size(), ys.size())));
        for (int i = 0; i < points.size(); ++i)
            points[i] = QCPGraphData(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
        graph->data()->set(points, true);
    }
    MaxRepIdx = data.MaxRepIdx;
    DevNum = devNum;
    // The title carries the time of this call, not a time taken from the data.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    FTitle->setText(QStringLiteral("№: ") + QString::number(devNum) + QStringLiteral("; ") +
                    locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    locale.toString(now.time(), LongTimeFormatWithoutZone(locale)));
    ResetZoom();
}

// Example: "HH:mm:ss t" loses the t and is trimmed to "HH:mm:ss". A 't' inside quoted text is
// kept, and so are the quotes.
QString TChartForm::LongTimeFormatWithoutZone(const QLocale &locale)
{
    // The locale's long time names the zone ("t"); the title wants the time.
    QString format;
    bool quoted = false;
    const QString full = locale.timeFormat(QLocale::LongFormat);
    for (QChar c : full) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        format += c;
    }
    return format.trimmed();
}

// rescaleAxes(true) fits the axes to visible graphs only. A flat value range is widened by 1 on
// each side, so O2 readings all at 20.9 give 19.9 to 21.9. Any other range gets 5% more: 0 to 100
// becomes -2.5 to 102.5. A single time point gets 60 seconds on either side.
void TChartForm::ResetZoom()
{
    GasChart->rescaleAxes(true);
    // A flat or empty series still gets a readable axis.
    for (QCPAxis *axis : {GasChart->yAxis, GasChart->yAxis2}) {
        if (axis->range().size() <= 0)
            axis->setRange(axis->range().lower - 1, axis->range().upper + 1);
        else
            axis->scaleRange(1.05, axis->range().center());
    }
    if (GasChart->xAxis->range().size() <= 0)
        GasChart->xAxis->setRange(GasChart->xAxis->range().lower - 60, GasChart->xAxis->range().upper + 60);
    GasChart->replot();
}

bool TChartForm::SeriesOn(TGas gas) const
{
    return FSeries[gas]->visible();
}

QString TChartForm::Title() const
{
    return FTitle->text();
}
QString TChartForm::LeftAxisTitle() const
{
    return GasChart->yAxis->label();
}
QString TChartForm::RightAxisTitle() const
{
    return GasChart->yAxis2->label();
}

// Empty when the x axis ticker is not a date-time ticker.
QString TChartForm::TimeFormat() const
{
    auto ticker = GasChart->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>();
    return ticker ? ticker->dateTimeFormat() : QString();
}

void TChartForm::ActionDateTimeExecute()
{
    QString format = QStringLiteral("hh:mm:ss");
    if (ActionDate->isChecked())
        format = QStringLiteral("dd:MM:yy");
    else if (ActionDateTime->isChecked())
        format = QStringLiteral("hh:mm:ss dd:MM:yy");
    if (auto ticker = GasChart->xAxis->ticker().dynamicCast<QCPAxisTickerDateTime>())
        ticker->setDateTimeFormat(format);
    GasChart->replot();
}

// Runs on every show and activation and reapplies the format of the checked action to the ticker.
void TChartForm::FormActivate()
{
    ActionDateTimeExecute();
}

void TChartForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TChartForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormActivate();
}

// A hidden graph's legend text turns grey. The axis layout is then worked out again for all gases.
void TChartForm::ToggleSeries(TGas gas)
{
    QCPGraph *graph = FSeries[gas];
    graph->setVisible(!graph->visible());
    if (QCPPlottableLegendItem *item = GasChart->legend->itemWithPlottable(graph))
        item->setTextColor(graph->visible() ? Qt::black : Qt::gray);
    GasChartClickLegend(gas);
}

// The gas argument is not used. Axes are recomputed from the visibility of every graph, and a
// switched-off series keeps its current axis.
void TChartForm::GasChartClickLegend(TGas)
{
    std::array<bool, kGasCount> on{};
    for (int g = 0; g < kGasCount; ++g)
        on[static_cast<std::size_t>(g)] = FSeries[g]->visible();
    const TChartAxes axes = ChartAxes(on);
    for (int g = 0; g < kGasCount; ++g) {
        const TAxisSide side = axes.Side[static_cast<std::size_t>(g)];
        if (side != asOff)
            FSeries[g]->setValueAxis(side == asRight ? GasChart->yAxis2 : GasChart->yAxis);
    }
    GasChart->yAxis->setLabel(QString::fromStdString(axes.LeftTitle));
    GasChart->yAxis2->setLabel(QString::fromStdString(axes.RightTitle));
    // Each value axis spans only the visible graphs on it. A flat span is widened by 1 on each
    // side. An axis with no visible graph keeps its range.
    for (QCPAxis *axis : {GasChart->yAxis, GasChart->yAxis2}) {
        bool found = false;
        const QCPRange range = [&] {
            QCPRange r;
            for (QCPGraph *graph : FSeries)
                if (graph->visible() && graph->valueAxis() == axis) {
                    bool ok = false;
                    const QCPRange gr = graph->getValueRange(ok);
                    if (ok)
                        r = found ? r.expanded(gr) : gr;
                    found = found || ok;
                }
            return r;
        }();
        if (found)
            axis->setRange(range.size() > 0 ? range : QCPRange(range.lower - 1, range.upper + 1));
    }
    GasChart->replot();
}

// Returns an empty string on success and an error text otherwise. The extension matching the
// format is always appended to the chosen name.
QString TChartForm::SavePicture(const QString &chosenName, bool bitmap)
{
    const QString fileName = chosenName + (bitmap ? QStringLiteral(".bmp") : QStringLiteral(".emf"));
    // Renders at the widget's current size in pixels, so the picture matches what is on screen.
    const QImage image = GasChart->toPixmap(GasChart->width(), GasChart->height()).toImage();
    // The picture is made in memory, then written whole or not at all.
    QByteArray bytes;
    if (bitmap) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "BMP"))
            return tr("Cannot write file \"%1\".").arg(fileName);
    } else {
        // Converted to 24-bit RGB rows for the DIB inside the EMF. An empty BuildEmf result counts
        // as a failed write.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        const ulk::TDib24 dib = ulk::TDib24::FromRgbRows(rgb.width(), rgb.height(), rgb.constBits(),
                                                         static_cast<std::size_t>(rgb.bytesPerLine()));
        const std::vector<std::uint8_t> emf = ulk::BuildEmf(dib);
        if (emf.empty())
            return tr("Cannot write file \"%1\".").arg(fileName);
        bytes = QByteArray(reinterpret_cast<const char *>(emf.data()), static_cast<qsizetype>(emf.size()));
    }
    return ulk::SaveWholeFile(fileName, bytes);
}

// When the FPictureName hook is set, it replaces the dialog and supplies both the name and the
// bitmap flag. A cancelled dialog or an empty name returns silently. The BMP filter selects a
// bitmap, and any other filter selects EMF.
void TChartForm::ActionExportExecute()
{
    std::pair<QString, bool> choice;
    if (FPictureName) {
        choice = FPictureName();
    } else {
        const QString bmpFilter = QStringLiteral("Bitmaps (*.bmp)");
        const QString emfFilter = QStringLiteral("Enhanced Metafiles (*.emf)");
        QFileDialog dialog(this);
        dialog.setObjectName("SavePictureDialog");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({bmpFilter, emfFilter});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        choice = {dialog.selectedFiles().first(), dialog.selectedNameFilter() == bmpFilter};
    }
    if (choice.first.isEmpty())
        return;
    const QString error = SavePicture(choice.first, choice.second);
    if (error.isEmpty())
        return;
    FMessages.Show(this, windowTitle(), QMessageBox::Critical, error);
}
