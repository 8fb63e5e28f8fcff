#pragma once
// Pieces shared by the live charts and the datalog chart (header only; the
// charts link QCustomPlot): tick steps a label pattern can show distinctly,
// the legend entry with a check box, and a legend beside the plot.
#include <qcustomplot.h>

#include <cmath>

namespace ulk
{

// A tick step that is a whole multiple of the smallest step labels with
// `decimals` decimals can show (1 for whole numbers): a finer step would give
// repeated labels ("0 0 1 1"), a step between two multiples uneven ones
// ("0 3 5 8"). Such a step is rounded down to a whole multiple, at least one.
inline double TickStepForDecimals(double step, int decimals)
{
    const double quantum = std::pow(10.0, -decimals);
    if (!std::isfinite(step) || step <= 0)
        return quantum;
    double m = step / quantum;
    if (std::fabs(m - std::round(m)) > 1e-6 * m)
        m = std::floor(m);
    return std::max(1.0, std::round(m)) * quantum;
}

// A legend entry with a check box in front of the series' line sample; the
// box is ticked while the series is shown.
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

// Moves the legend out of the plot into a column right of the axis rect at
// `row` of the plot layout, at the column's top, so it never covers data.
inline void PlaceLegendBeside(QCustomPlot *plot, int row)
{
    QCPLegend *legend = plot->legend;
    if (QCPLayoutInset *inset = plot->axisRect()->insetLayout(); inset->take(legend))
        inset->simplify();
    auto *column = new QCPLayoutGrid;
    plot->plotLayout()->addElement(row, 1, column);
    column->addElement(0, 0, legend);
    auto *spacer = new QCPLayoutElement(plot);
    column->addElement(1, 0, spacer);
    // Layout cells answer clicks too: keep them under the legend's entries.
    column->setLayer(QStringLiteral("background"));
    spacer->setLayer(QStringLiteral("background"));
    column->setRowStretchFactor(0, 0.001);
    column->setMargins(QMargins(0, 6, 6, 6));
    plot->plotLayout()->setColumnStretchFactor(1, 0.001);
    legend->setLayer(QStringLiteral("legend"));
}

} // namespace ulk
