// The chart window offscreen: series from chart data, gases switched off by
// option, legend clicks moving series between the value axes, time formats,
// title and picture export.
#include "ChartForm.h"
#include "ChartParts.h"
#include "FileFaults.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <gtest/gtest.h>

using namespace ulk::datalog;

namespace
{

// Each gas gets ten points one minute apart, with values g + 0.5·i. For example, gas 2 runs from
// 2.0 to 6.5, so each series holds exactly ten points.
TChartData Data()
{
    TChartData d;
    for (int g = 0; g < kGasCount; ++g)
        for (int i = 0; i < 10; ++i) {
            d.X[static_cast<std::size_t>(g)].push_back(1700000000.0 + 60 * i);
            d.Y[static_cast<std::size_t>(g)].push_back(g + i * 0.5);
        }
    d.MaxRepIdx = 10;
    return d;
}

class ChartUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form is a member object here, so closing it must not delete it.
        chart.setAttribute(Qt::WA_DeleteOnClose, false);
        chart.SetData(Data(), 1234, {true, true, true, true, true});
        chart.resize(800, 500);
        chart.show();
        // The plot is drawn once so that the legend items have their rectangles before ClickLegend
        // reads their centres.
        chart.GasChart->replot();
    }

    // A real click on the series' legend entry.
    void ClickLegend(TGas gas)
    {
        // ASSERT_TRUE in this void helper only returns from the helper. The calling test carries
        // on and fails on its later checks.
        QCPAbstractLegendItem *item = chart.GasChart->legend->itemWithPlottable(chart.Series(gas));
        ASSERT_TRUE(item);
        const QPointF pos = item->rect().center();
        // A press with the left button held, then a release with no buttons down. This is the
        // state pair QCustomPlot sees from a real click. sendEvent delivers both synchronously.
        QMouseEvent press(QEvent::MouseButtonPress, pos, chart.GasChart->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, chart.GasChart->mapToGlobal(pos), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart.GasChart, &press);
        QApplication::sendEvent(chart.GasChart, &release);
    }

    TChartForm chart;
};

TEST_F(ChartUiTest, SeriesAxesAndTitleAtCreation)
{
    // The title starts with the device number given to SetData.
    EXPECT_TRUE(chart.Title().startsWith(QString::fromUtf8("№: 1234; ")));
    EXPECT_EQ(chart.MaxRepIdx, 10);
    EXPECT_EQ(chart.Series(gasCH4)->name(), "CH4");
    EXPECT_EQ(chart.Series(gasCO)->pen().color(), QColor(64, 0, 0));
    EXPECT_EQ(chart.Series(gasH2S)->pen().color(), QColor(255, 128, 0));
    EXPECT_EQ(chart.Series(gasO2)->valueAxis(), chart.GasChart->yAxis2);
    EXPECT_EQ(chart.Series(gasCO2)->valueAxis(), chart.GasChart->yAxis);
    EXPECT_EQ(chart.Series(gasCO2)->data()->size(), 10);
    EXPECT_EQ(chart.LeftAxisTitle(), "ppm, % vol");
    EXPECT_EQ(chart.RightAxisTitle(), "O2 % vol");
    EXPECT_EQ(chart.GasChart->xAxis->label(), "Time");
}

TEST_F(ChartUiTest, GasesWithTheirOptionOffAreOffAndOutOfTheLegend)
{
    TChartForm other;
    // The fifth option flag is H2S's. With it off, the series stays empty and has no legend entry.
    other.SetData(Data(), 1, {true, true, true, true, false});
    EXPECT_FALSE(other.SeriesOn(gasH2S));
    EXPECT_EQ(other.GasChart->legend->itemWithPlottable(other.Series(gasH2S)), nullptr);
    EXPECT_EQ(other.Series(gasH2S)->data()->size(), 0);
}

TEST_F(ChartUiTest, LegendClicksMoveSeriesBetweenTheValueAxes)
{
    ClickLegend(gasCH4);
    EXPECT_FALSE(chart.SeriesOn(gasCH4));
    // CO2, CO, O2, H2S on: CO2 left, O2 left, CO right, H2S right.
    EXPECT_EQ(chart.LeftAxisTitle(), " CO2, O2 vol%");
    EXPECT_EQ(chart.RightAxisTitle(), " CO, H2S ppm");
    EXPECT_EQ(chart.Series(gasO2)->valueAxis(), chart.GasChart->yAxis);

    // Each click toggles a series: these three go off, so O2 is the only series still on.
    for (TGas g : {gasCO2, gasCO, gasH2S})
        ClickLegend(g);
    // O2 alone goes right and leaves the left title empty.
    EXPECT_EQ(chart.LeftAxisTitle(), "");
    EXPECT_EQ(chart.RightAxisTitle(), " O2 vol%");
    EXPECT_EQ(chart.Series(gasO2)->valueAxis(), chart.GasChart->yAxis2);

    ClickLegend(gasO2);
    EXPECT_EQ(chart.LeftAxisTitle(), "");
    EXPECT_EQ(chart.RightAxisTitle(), "");

    // All five are off at this point. One click each turns every series back on, and CH4 joins CO2
    // and O2 on the left.
    for (TGas g : {gasCH4, gasCO2, gasCO, gasO2, gasH2S})
        ClickLegend(g);
    EXPECT_EQ(chart.LeftAxisTitle(), " CH4, CO2, O2 vol%");
    EXPECT_EQ(chart.RightAxisTitle(), " CO, H2S ppm");
}

TEST_F(ChartUiTest, TimeActionsSetTheLabelFormat)
{
    EXPECT_EQ(chart.TimeFormat(), "hh:mm:ss");
    // The date and date-time actions replace the label format, and only one time action stays
    // checked. FormActivate must keep the chosen format rather than restore "hh:mm:ss".
    chart.ActionDate->trigger();
    EXPECT_EQ(chart.TimeFormat(), "dd:MM:yy");
    chart.ActionDateTime->trigger();
    EXPECT_TRUE(chart.ActionDateTime->isChecked());
    EXPECT_FALSE(chart.ActionTime->isChecked());
    EXPECT_EQ(chart.TimeFormat(), "hh:mm:ss dd:MM:yy");
    chart.FormActivate();
    EXPECT_EQ(chart.TimeFormat(), "hh:mm:ss dd:MM:yy");
}

TEST_F(ChartUiTest, PictureExportAppendsTheExtensionOfTheChosenType)
{
    QTemporaryDir dir;
    QStringList messages;
    chart.SetMessageSink([&](QMessageBox::Icon, const QString &t) { messages << t; });
    // The hook answers with the chosen name and a bitmap flag. The type's extension is appended
    // even when the name already ends in it, so "pic.bmp" becomes "pic.bmp.bmp".
    std::pair<QString, bool> answer{dir.filePath("pic.bmp"), true};
    chart.SetPictureNameHook([&] { return answer; });
    chart.ActionExport->trigger();
    QFile bmp(dir.filePath("pic.bmp.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(2), "BM");

    answer = {dir.filePath("pic"), false};
    chart.ActionExport->trigger();
    QFile emf(dir.filePath("pic.emf"));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    const QByteArray bytes = emf.readAll();
    // The metafile is recognised by its first four bytes and the marker at offset 40.
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(bytes.mid(40, 4), " EMF");
    EXPECT_TRUE(messages.isEmpty());

    // An empty name means the dialog was cancelled, and that shows no message. The missing folder
    // does show one, so exactly one message is expected.
    answer = {QString(), true}; // cancelled
    chart.ActionExport->trigger();
    answer = {dir.filePath("missing/pic"), false};
    chart.ActionExport->trigger();
    EXPECT_EQ(messages.size(), 1);

    // A picture that cannot be written whole leaves the old one as it was.
    for (bool bitmap : {true, false}) {
        messages.clear();
        const QString old = dir.filePath(bitmap ? "pic.bmp" : "pic.emf");
        ulktest::WriteFileBytes(old.toStdString(), "old picture");
        answer = {dir.filePath("pic"), bitmap};
        {
            // The export must fail with EFBIG past 1024 bytes. The inner block lifts the limit
            // right after it, so the checks below never run under the limit.
            ulktest::ScopedFileSizeLimit limit(1024);
            chart.ActionExport->trigger();
        }
        // The message names the final file, not any temporary one, and the old bytes stay
        // untouched.
        EXPECT_EQ(messages, QStringList{QString("Cannot write file \"%1\": File too large").arg(old)});
        EXPECT_EQ(ulktest::ReadFileBytes(old.toStdString()), "old picture");
    }
}

TEST_F(ChartUiTest, ValueLabelsNeverRepeat)
{
    // Left "###0.##", right "###0.#": a range a little wider than one step of
    // the last decimal must not label two ticks alike.
    const struct {
        bool Right;
        double Lower, Upper;
    } cases[] = {
        {false, 20.8, 20.95}, {false, 0, 0.05},   {false, 3.2, 3.3}, {false, 0, 1000},
        {true, 20.8, 21.0},   {true, 20.5, 21.5}, {true, 0, 0.3},    {true, 17, 23},
    };
    for (const auto &c : cases) {
        QCPAxis *axis = c.Right ? chart.GasChart->yAxis2 : chart.GasChart->yAxis;
        QVector<double> ticks;
        QVector<QString> labels;
        // QCustomPlot's tick generation is called directly for each range, with C-locale "g"
        // formatting to 6 digits. Sub-ticks are not requested.
        axis->ticker()->generate(QCPRange(c.Lower, c.Upper), QLocale::c(), 'g', 6, ticks, nullptr, &labels);
        // A range that yields fewer than two labels would pass the loop below trivially, so it is
        // rejected first.
        ASSERT_GE(labels.size(), 2) << c.Lower << ".." << c.Upper;
        for (int i = 1; i < labels.size(); ++i)
            EXPECT_NE(labels[i], labels[i - 1]) << c.Lower << ".." << c.Upper;
    }
}

TEST_F(ChartUiTest, LegendWithCheckBoxesBesideThePlot)
{
    for (int g = 0; g < kGasCount; ++g) {
        auto *item = chart.GasChart->legend->itemWithPlottable(chart.Series(static_cast<TGas>(g)));
        // Every series' legend entry must be the check-box item type.
        EXPECT_TRUE(dynamic_cast<ulk::TCheckLegendItem *>(item)) << g;
    }
    // The legend lies outside the plotting rectangle, beside it rather than over the curves.
    EXPECT_FALSE(chart.GasChart->legend->outerRect().intersects(chart.GasChart->axisRect()->rect()));
}

TEST_F(ChartUiTest, DoubleClickResetsTheZoom)
{
    const QCPRange x = chart.GasChart->xAxis->range();
    const QCPRange left = chart.GasChart->yAxis->range();
    const QCPRange right = chart.GasChart->yAxis2->range();
    const QPointF at(chart.GasChart->axisRect()->rect().center());
    // A wheel turn of 240 (two notches of 120) over the plot centre zooms in. The checks cover the
    // time axis and the right value axis.
    QWheelEvent wheel(at, chart.GasChart->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.GasChart, &wheel);
    EXPECT_LT(chart.GasChart->xAxis->range().size(), x.size());
    EXPECT_LT(chart.GasChart->yAxis2->range().size(), right.size());

    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, chart.GasChart->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // A double-click restores all three ranges exactly, including the left axis, which the wheel
    // check did not look at.
    QApplication::sendEvent(chart.GasChart, &dbl);
    EXPECT_EQ(chart.GasChart->xAxis->range(), x);
    EXPECT_EQ(chart.GasChart->yAxis->range(), left);
    EXPECT_EQ(chart.GasChart->yAxis2->range(), right);
}

TEST(ChartTitle, TimeWithoutZone)
{
    for (const char *name : {"en_US", "pl_PL", "ru_RU", "de_DE", "C"}) {
        const QLocale locale(QString::fromLatin1(name));
        const QString format = TChartForm::LongTimeFormatWithoutZone(locale);
        // For every locale, the long time format must drop the zone ("t"), keep the seconds, and
        // have no blanks left at either end.
        EXPECT_FALSE(format.contains(QLatin1Char('t'))) << name << " " << format.toStdString();
        EXPECT_TRUE(format.contains(QLatin1String("ss"))) << name << " " << format.toStdString();
        EXPECT_EQ(format, format.trimmed());
    }
    const QLocale before;
    // The default locale is switched to en_US only while SetData builds the title, and then
    // restored. An AM/PM suffix lets the title end in "M" instead of a digit.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TChartForm chart;
    chart.setAttribute(Qt::WA_DeleteOnClose, false);
    chart.SetData(Data(), 7, {true, true, true, true, true});
    QLocale::setDefault(before);
    const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
    EXPECT_FALSE(chart.Title().endsWith(zone)) << chart.Title().toStdString();
    EXPECT_TRUE(chart.Title().back().isDigit() || chart.Title().endsWith(QLatin1String("M")))
        << chart.Title().toStdString();
}

} // namespace
