// The diagnostics tabs in a detector window bound to a test-side cradle:
// answers through the window's dispatch, chart series, the "Press:" label,
// Save and the exports, the battery table and the sensor pass-through.
#include "DetectorTestSupport.h"

#include "BattDbgTab.h"
#include "DiagCsv.h"
#include "DiagSupport.h"
#include "DiagnosticsTabs.h"
#include "EmfWriter.h"
#include "FileFaults.h"
#include "SensorCmdGroup.h"
#include "SensorTabs.h"
#include "UserLocale.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace dettest;
using namespace ulk::diag;

namespace
{

using Bytes = std::vector<std::uint8_t>;

template <class T> void Put(Bytes &b, std::size_t packetOffset, T v)
{
    std::memcpy(b.data() + packetOffset, &v, sizeof v);
}

// Code 37 is the battery request, as the Get test below shows. Volt is 3.9, RealCap 1500 and work
// time 125; Cap and average current stay 0.
Bytes Batt(std::uint8_t status, std::uint8_t state, float curr = 0.f)
{
    Bytes b(21, 0);
    b[0] = 37;
    b[1] = status;
    Put<float>(b, 2, 3.9f);
    Put<float>(b, 6, curr);
    Put<std::int16_t>(b, 16, 1500);
    Put<std::uint16_t>(b, 18, 125);
    b[20] = state;
    return b;
}

QString ReadText(const QString &path)
{
    QFile f(path);
    // "<missing>" makes a comparison fail visibly instead of matching an empty file.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Tabs are installed straight onto an already opened form. Save dialogs are replaced by SaveName;
// an empty SaveName acts as a cancelled dialog.
class DiagTabsTest : public FormFixture
{
protected:
    void SetUp() override
    {
        Open();
        Tabs = InstallDiagnosticsTabs(*Form);
        SetSaveNameProvider([this](TDeviceForm &) { return SaveName; });
    }
    void TearDown() override
    {
        // The provider captures this, so it is cleared before the fixture goes away.
        SetSaveNameProvider(nullptr);
        FormFixture::TearDown();
    }
    // An answer as the link delivers it, on the window's thread afterwards.
    void Deliver(const Bytes &packet)
    {
        Form->OnDeviceData(packet.data(), packet.size());
        // Runs the work that OnDeviceData queued for the window's thread, so its effects are
        // visible on return.
        QCoreApplication::processEvents();
    }
    std::vector<int> Counts(TLiveChart *chart)
    {
        std::vector<int> n;
        for (int i = 0; i < chart->SeriesCount(); ++i)
            n.push_back(chart->PointCount(i));
        return n;
    }

    TDiagnosticsTabs Tabs;
    QTemporaryDir Dir;
    QString SaveName;
};

TEST_F(DiagTabsTest, SensorAnswersOfBothGenerations)
{
    TLiveChart *chart = Tabs.Sensors->UserChart;
    Bytes ext(15, 0);
    ext[0] = 36;
    Put<std::uint16_t>(ext, 5, 250);
    Put<std::uint16_t>(ext, 13, 55);
    Deliver(ext);
    EXPECT_TRUE(Form->H2SMode());
    // Five series, in the order CH4, CO2, O2, CO, H2S as the later count vectors show.
    EXPECT_EQ(Counts(chart), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(chart->Values(TSensorsTab::sCH4)[0], 2.5);
    EXPECT_DOUBLE_EQ(chart->Values(TSensorsTab::sH2S)[0], 5.5);
    EXPECT_TRUE(chart->ReplotPending()); // repaint coalesced, not immediate

    Bytes basic(13, 0);
    basic[0] = 36;
    Deliver(basic);
    EXPECT_FALSE(Form->H2SMode());
    // The basic answer adds no H2S point, so that series stays at 1.
    EXPECT_EQ(Counts(chart), (std::vector<int>{2, 2, 2, 2, 1}));
    // x is the index in the series.
    EXPECT_DOUBLE_EQ(chart->Series(TSensorsTab::sCO)->data()->at(1)->key, 1.0);

    // Too short for the basic layout: nothing is read or plotted.
    Deliver(Bytes{36, 1, 2, 3});
    EXPECT_EQ(Counts(chart), (std::vector<int>{2, 2, 2, 2, 1}));

    Tabs.Sensors->ActionSnsClear->trigger();
    EXPECT_EQ(Counts(chart), (std::vector<int>(5, 0)));
}

TEST_F(DiagTabsTest, SensorSeriesFollowTheChannelFlags)
{
    TLiveChart *chart = Tabs.Sensors->UserChart;
    // 0x43 sets bits 0, 1 and 6. Bit 6 renames the CO2 series to CHEM3, and the legend lists
    // active series only.
    Tabs.Sensors->ApplyFlags(0x43); // CH4, CO2 slot with a custom cell
    EXPECT_TRUE(chart->SeriesActive(TSensorsTab::sCH4));
    EXPECT_TRUE(chart->SeriesActive(TSensorsTab::sCO2));
    EXPECT_FALSE(chart->SeriesActive(TSensorsTab::sCO));
    EXPECT_FALSE(chart->SeriesActive(TSensorsTab::sO2));
    EXPECT_FALSE(chart->SeriesActive(TSensorsTab::sH2S));
    EXPECT_EQ(chart->Series(TSensorsTab::sCO2)->name(), QStringLiteral("CHEM3"));
    EXPECT_EQ(chart->legend->itemCount(), 2);
    EXPECT_EQ(chart->yAxis2->label(), QStringLiteral("CH4 % vol"));
    // With no active left-axis series the left label is empty.
    EXPECT_EQ(chart->yAxis->label(), QString());

    // Inactive series still get their points.
    Bytes b(13, 0);
    b[0] = 36;
    Deliver(b);
    // O2 is inactive but still receives its point.
    EXPECT_EQ(chart->PointCount(TSensorsTab::sO2), 1);

    // 0x1F sets bits 0 to 4 and activates all five series.
    Tabs.Sensors->ApplyFlags(0x1F);
    EXPECT_EQ(chart->Series(TSensorsTab::sCO2)->name(), QStringLiteral("CO2"));
    EXPECT_EQ(chart->legend->itemCount(), 5);
    // The value axes name their series with units.
    EXPECT_EQ(chart->yAxis2->label(), QStringLiteral("CH4, CO2, O2 % vol; CO ppm"));
    EXPECT_EQ(chart->yAxis->label(), QStringLiteral("H2S ppm"));
}

Bytes DebugAnswer(bool extended)
{
    // Code 32 is the debug answer; 41 or 31 bytes select the layout. V. CO sits at 29 or 23, as in
    // the decoder test.
    Bytes b(extended ? 41 : 31, 0);
    b[0] = 32;
    Put<std::uint32_t>(b, 1, 101325);
    Put<float>(b, 5, 21.5f);
    Put<std::uint16_t>(b, 11, 40); // CO2 0.4
    if (extended) {
        Put<float>(b, 29, 0.75f);   // V. CO
        Put<float>(b, 33, 0.0125f); // mV.H2S
    } else {
        Put<float>(b, 23, 0.75f); // V. CO
    }
    return b;
}

TEST_F(DiagTabsTest, DebugAnswerFillsPressureLabelAndSeries)
{
    TLiveChart *chart = Tabs.DbgSensors->DbgChart;
    Deliver(DebugAnswer(true));
    EXPECT_TRUE(Form->H2SMode());
    EXPECT_EQ(Tabs.DbgSensors->PressLabel->text(), QStringLiteral("101.3"));
    EXPECT_EQ(chart->Values(TDbgSensorsTab::sPress), std::vector<double>{101325});
    EXPECT_NEAR(chart->Values(TDbgSensorsTab::smVH2S)[0], 12.5, 1e-6);
    // Twelve series, one point each.
    EXPECT_EQ(Counts(chart), std::vector<int>(12, 1));

    Deliver(DebugAnswer(false));
    EXPECT_FALSE(Form->H2SMode());
    // Series 8, 9 and 11 get points only from extended answers, so they stay at 1.
    EXPECT_EQ(Counts(chart), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 1}));
}

TEST_F(DiagTabsTest, DebugSaveWritesDashesForMissingPoints)
{
    // Fixes '.' as the decimal separator, which the CSV takes from the default locale.
    QLocale::setDefault(QLocale::c());
    Deliver(DebugAnswer(false));
    Deliver(DebugAnswer(false));
    SaveName = Dir.filePath(QStringLiteral("dbg.csv"));
    Tabs.DbgSensors->ActionDbgSave->trigger();
    // ".csv" is appended always.
    const QString text = ReadText(Dir.filePath(QStringLiteral("dbg.csv.csv")));
    // Two basic answers: the extended-only columns are "-" in both lines.
    const QString line = QStringLiteral("0.75;0;0;0;0.4;0;0;21.5;-;-;101325;-;\r\n");
    EXPECT_EQ(text, QString::fromLatin1(kDbgSensorsCsvHead) + QStringLiteral("\r\n") + line + line);

    // No points: only the head line. Cancel: nothing written.
    Tabs.DbgSensors->ActionDbgClear->trigger();
    SaveName = Dir.filePath(QStringLiteral("empty"));
    Tabs.DbgSensors->ActionDbgSave->trigger();
    // After Clear, the file holds only the head line.
    EXPECT_EQ(ReadText(SaveName + QStringLiteral(".csv")), QString::fromLatin1(kDbgSensorsCsvHead) + "\r\n");
    SaveName.clear();
    // An empty name means cancel: no file is written and no message appears.
    Tabs.DbgSensors->ActionDbgSave->trigger();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DiagTabsTest, UnwritableFileIsReported)
{
    // The folder does not exist. The Critical message names the file with its ".csv" suffix added.
    SaveName = Dir.filePath(QStringLiteral("no/such/folder/x"));
    Tabs.DbgSensors->ActionDbgSave->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(Messages[0].Text.contains(QStringLiteral("x.csv"))) << Messages[0].Text.toStdString();

    // A write that fails part-way keeps the old file.
    Messages.clear();
    SaveName = Dir.filePath(QStringLiteral("old"));
    ulktest::WriteFileBytes(SaveName.toStdString() + ".csv", "old points");
    {
        // 16 bytes is less than the head line, so the write fails part-way; the old content must
        // still be there after the attempt.
        ulktest::ScopedFileSizeLimit limit(16); // the head line alone is longer
        Tabs.DbgSensors->ActionDbgSave->trigger();
    }
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("Cannot write file \"%1.csv\": File too large").arg(SaveName));
    EXPECT_EQ(ulktest::ReadFileBytes(SaveName.toStdString() + ".csv"), "old points");
}

TEST_F(DiagTabsTest, PollSendsAtOnceThenEverySecondUntilStop)
{
    // Poll sends one request at once (code 32) and starts a 1000 ms timer named "DbgPollTimer".
    Tabs.DbgSensors->ActionDbgPoll->trigger();
    auto sent = Cradle.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Code, 32);
    auto *timer = Form->findChild<QTimer *>(QStringLiteral("DbgPollTimer"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    Tabs.DbgSensors->ActionDbgStop->trigger();
    EXPECT_FALSE(timer->isActive());

    Tabs.Sensors->ActionSnsGet->trigger();
    Tabs.BattDbg->ActionBattGet->trigger();
    // Sent() returns only what went out since its previous call: here 2, not 3.
    sent = Cradle.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Code, 36);
    EXPECT_EQ(sent[1].Code, 37);
    // Get sends a single request and does not start the poll timer.
    EXPECT_FALSE(Form->findChild<QTimer *>(QStringLiteral("SnsPollTimer"))->isActive());
}

TEST_F(DiagTabsTest, BatteryTableRowsFlagsAndState)
{
    TBattDbgTab *tab = Tabs.BattDbg;
    auto *grid = tab->BattDbgStringGrid;
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Flags"));
    // The grid shows Rows()[0] as its header, so the two table rows appear as one grid row.
    EXPECT_EQ(grid->model()->rowCount(), 1);

    // Never cleared: status 0 and state 0 add no row, but the chart grows.
    Deliver(Batt(0, 0));
    EXPECT_EQ(tab->Table().Rows()[1][0], "");
    // The table ignores this answer, but the chart still takes it.
    EXPECT_EQ(tab->ChartDbgBatt->PointCount(TBattDbgTab::sVolt), 1);

    tab->ActionBattClear->trigger();
    EXPECT_EQ(tab->ChartDbgBatt->PointCount(TBattDbgTab::sVolt), 0);
    // Three identical answers give one row; 0x84 sets bits 7 and 2, shown as "CaslUp".
    for (int i = 0; i < 3; ++i)
        Deliver(Batt(0x84, 2, -0.0125f));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("CaslUp"));
    EXPECT_EQ(grid->model()->index(0, 7).data().toString(), QStringLiteral("-12.500"));
    EXPECT_EQ(grid->model()->index(0, 9).data().toString(), QStringLiteral("125 (2:5)"));
    EXPECT_NEAR(tab->ChartDbgBatt->Values(TBattDbgTab::sCurr)[2], -12.5, 1e-6);
    // The chart has a point for every answer, not just the ones that make rows.
    EXPECT_EQ(tab->ChartDbgBatt->PointCount(TBattDbgTab::sCurr), 3);

    tab->ActionBattAdd->trigger();
    Deliver(Batt(0x84, 2));
    Deliver(Batt(0x84, 2));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Three answers came before the one that served the add.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("3"));

    // Both flags and state change, so a row is added. State 7 is unnamed, and 0x02 lights only the
    // P label, the last one.
    Deliver(Batt(0x02, 7));
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(tab->StateLabel->text(), QStringLiteral("Undefined"));
    std::vector<bool> lit;
    for (QLabel *l : tab->FlagLabels)
        lit.push_back(l->isEnabled());
    EXPECT_EQ(lit, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_TRUE(tab->FlagLabels[0]->toolTip().startsWith(QStringLiteral("Charge Termination Flag.")));
}

TEST_F(DiagTabsTest, BatteryExportWritesPictureAndTable)
{
    TBattDbgTab *tab = Tabs.BattDbg;
    Deliver(Batt(0x80, 3));
    Deliver(Batt(0x80, 3));
    // Clear after two answers leaves a blank table for the export.
    tab->ActionBattClear->trigger();
    SaveName = Dir.filePath(QStringLiteral("batt"));
    tab->ActionBattExport->trigger();
    QFile csv(SaveName + ".csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(),
              QByteArray("\xEF\xBB\xBFTime,Sec,Ch state,Flags,Real cap,Cap,Aver curr,Curr,Volt,WTime\r\n"
                         "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    csv.close();
    // EMF picture: the first record's type is at offset 0 and the header's signature at offset 40.
    QFile emf(SaveName + ".emf");
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    const QByteArray bytes = emf.readAll();
    ASSERT_GT(bytes.size(), 200);
    std::uint32_t type = 0, signature = 0;
    std::memcpy(&type, bytes.constData(), 4);
    std::memcpy(&signature, bytes.constData() + 40, 4);
    EXPECT_EQ(type, ulk::kEmrHeader);
    EXPECT_EQ(signature, ulk::kEmfSignature);

    // ExportChart reuses SaveName, so the ".csv" written above is overwritten.
    QLocale::setDefault(QLocale::c());
    Deliver(Batt(0x80, 3, 0.5f));
    tab->ActionBattExportChart->trigger();
    EXPECT_EQ(ReadText(SaveName + ".csv"), QString::fromLatin1(kBattChartCsvHead) +
                                               QStringLiteral("\r\n1500;0;0;500;3.90000009536743;125;\r\n"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DiagTabsTest, SensorCommandBytesAnswerAndRefusal)
{
    TSensorCmdGroup *g = Tabs.SensorCmd;
    auto *bar = Form->TabSheetMetrology->findChild<QToolBar *>(QStringLiteral("ToolBarMetrology"));
    ASSERT_TRUE(bar);
    // The two send actions are the last two on the metrology toolbar.
    EXPECT_EQ(bar->actions().mid(bar->actions().size() - 2),
              (QList<QAction *>{g->ActionCmdCH4, g->ActionCmdCO2}));

    g->SnsAnswEdit->setText(QStringLiteral("old"));
    g->SnsCmdEdit->setText(QStringLiteral("  abc \t"));
    g->ActionCmdCH4->trigger();
    g->ActionCmdCO2->trigger();
    auto sent = Cradle.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Code, 24);
    // Same trimmed text; only the target byte differs, 1 for CH4 and 2 for CO2.
    EXPECT_EQ(sent[0].Payload, (Bytes{1, 'a', 'b', 'c', 13}));
    EXPECT_EQ(sent[1].Payload, (Bytes{2, 'a', 'b', 'c', 13}));
    // Sending clears the previous answer text.
    EXPECT_TRUE(g->SnsAnswEdit->text().isEmpty());

    // The text is cut at CR and trimmed; status 0 gives an Information "OK".
    Deliver(Bytes{24, 0, ' ', 'O', 'K', '1', 13, 'x', 'y'});
    EXPECT_EQ(g->SnsAnswEdit->text(), QStringLiteral("OK1"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Icon, QMessageBox::Information);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("OK"));

    Deliver(Bytes{24, 3});
    // An answer without text leaves the edit untouched.
    EXPECT_EQ(g->SnsAnswEdit->text(), QStringLiteral("OK1")); // untouched without text
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].Icon, QMessageBox::Critical);
    EXPECT_EQ(Messages[1].Text, QStringLiteral("Error!"));

    // 19 characters: refused with a message, nothing sent.
    g->SnsCmdEdit->setText(QStringLiteral("1234567890123456789"));
    g->ActionCmdCH4->trigger();
    // Empty, because the call at 734 already took the earlier packets.
    EXPECT_TRUE(Cradle.Sent().empty());
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_EQ(Messages[2].Icon, QMessageBox::Warning);
}

} // namespace

namespace
{

TEST(NumberTicker, AxisPatterns)
{
    struct Case {
        double Value;
        int Decimals;
        QChar Group;
        const char *Text;
    };
    // Up to Decimals digits are kept, trailing zeros dropped, and 0.01255 rounds to 0.0126. A null
    // QChar means no grouping. -0.2 rounded to 0 decimals shows "0" without a sign.
    const Case cases[] = {
        {101325, 4, QLatin1Char(','), "101,325"}, // "#,##0.####"
        {0.01255, 4, QLatin1Char(','), "0.0126"},
        {-1234.5, 4, QLatin1Char(','), "-1,234.5"},
        {1500, 0, QLatin1Char(' '), "1 500"}, // "# ##0"
        {-0.2, 0, QLatin1Char(' '), "0"},
        {3.9, 2, QChar(), "3.9"}, // "0.##"
        {4, 2, QChar(), "4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TNumberTicker::Format(c.Value, c.Decimals, c.Group, QLatin1Char('.')),
                  QLatin1String(c.Text))
            << c.Value;
}

TEST_F(DiagTabsTest, LegendClickHidesAndShowsASeries)
{
    TLiveChart *chart = Tabs.Sensors->UserChart;
    chart->resize(800, 500);
    // The legend has no geometry until the chart is laid out and replotted.
    chart->setViewport(chart->rect()); // hidden in its tab: no resize event comes
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QPoint at = chart->legend->item(1)->rect().center(); // "CO2"
    // A press and release pair at the legend item counts as one click, which toggles the series'
    // checked state.
    auto click = [&] {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), chart->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &e);
        }
    };
    click();
    EXPECT_FALSE(chart->SeriesChecked(TSensorsTab::sCO2));
    EXPECT_TRUE(chart->SeriesChecked(TSensorsTab::sCH4));
    click();
    EXPECT_TRUE(chart->SeriesChecked(TSensorsTab::sCO2));
}

} // namespace

namespace
{

// Tick labels of `ticker` over `range`: every step a whole multiple of the
// pattern's last decimal and no two neighbouring labels alike.
void ExpectDistinctTicks(QCPAxisTicker &ticker, const QCPRange &range, int decimals)
{
    QVector<double> ticks;
    QVector<QString> labels;
    // Asks for about six ticks, with labels, over range in the C locale.
    ticker.generate(range, QLocale::c(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
    ASSERT_GE(ticks.size(), 2) << range.lower << ".." << range.upper;
    // For example, 2 decimals give a quantum of 0.01, so every tick step must be a whole number of
    // hundredths.
    const double quantum = std::pow(10.0, -decimals);
    for (int i = 1; i < ticks.size(); ++i) {
        const double steps = (ticks[i] - ticks[i - 1]) / quantum;
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << range.lower << ".." << range.upper;
        EXPECT_NE(labels[i], labels[i - 1]) << range.lower << ".." << range.upper;
    }
}

TEST(NumberTicker, StepsThePatternShowsDistinctly)
{
    struct Case {
        double Lower, Upper;
        int Decimals;
    };
    const Case cases[] = {
        {0, 1, 0},           {0, 2, 0},       {0, 20, 0},   {0, 37, 0}, {0, 4, 0}, // answer counts
        {0, 99999, 0},       {20.8, 21.0, 2}, {0, 0.05, 2}, {-1, 1, 1}, {0.5, 0.6, 4},
        {101300, 101350, 4}, {3.2, 3.3, 2},
    };
    for (const Case &c : cases) {
        TNumberTicker ticker(c.Decimals, QChar());
        ExpectDistinctTicks(ticker, QCPRange(c.Lower, c.Upper), c.Decimals);
    }
}

class LiveChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two left-axis series: A runs 0 to 9 and B 100 to 104.5 in steps of 0.5.
        for (const char *name : {"A", "B"})
            Chart.AddSeries(QString::fromLatin1(name), TLiveChart::Side::Left, Qt::red);
        Chart.resize(800, 500);
        Chart.show();
        for (int i = 0; i < 10; ++i) {
            Chart.Append(0, i);
            Chart.Append(1, 100 + i * 0.5);
        }
        // FlushReplot applies the coalesced autoscale. The immediate replot then sets the pixel
        // geometry the events use.
        Chart.FlushReplot();
        Chart.replot(QCustomPlot::rpImmediateRefresh);
    }
    QPoint PlotCentre() const { return Chart.axisRect()->rect().center(); }
    void Wheel(int delta)
    {
        const QPointF at(PlotCentre());
        // One wheel notch (120) at the plot centre, no modifiers.
        QWheelEvent e(at, Chart.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Chart, &e);
    }
    void DoubleClick()
    {
        const QPointF at(PlotCentre());
        QMouseEvent e(QEvent::MouseButtonDblClick, at, Chart.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&Chart, &e);
    }

    TLiveChart Chart;
};

TEST_F(LiveChartTest, ZoomHoldsUntilDoubleClickRestoresTheAutoscale)
{
    EXPECT_FALSE(Chart.UserZoomed());
    // The autoscale fits the x range to the keys 0 to 9.
    EXPECT_EQ(Chart.xAxis->range(), QCPRange(0, 9));
    Wheel(120);
    EXPECT_TRUE(Chart.UserZoomed());
    const QCPRange zoomed = Chart.xAxis->range();
    EXPECT_LT(zoomed.size(), 9);
    for (int i = 0; i < 10; ++i)
        Chart.Append(0, 50);
    Chart.FlushReplot();
    EXPECT_EQ(Chart.xAxis->range(), zoomed); // new answers do not undo the zoom

    DoubleClick();
    EXPECT_FALSE(Chart.UserZoomed());
    // Double-click restores the autoscale over all 20 keys.
    EXPECT_EQ(Chart.xAxis->range(), QCPRange(0, 19));
    EXPECT_GE(Chart.yAxis->range().upper, 109.5);
    EXPECT_LE(Chart.yAxis->range().lower, 0);

    Wheel(-120);
    // Clear also ends the user zoom.
    Chart.Clear(); // a new run follows its data again
    EXPECT_FALSE(Chart.UserZoomed());
}

TEST(LiveChart, NaNFirstValueKeepsTheAutoscale)
{
    TLiveChart chart;
    chart.AddSeries(QStringLiteral("A"), TLiveChart::Side::Right, Qt::red);
    // A NaN first value must not become a range bound: the range still covers 5 to 7 and stays
    // narrower than 10.
    chart.Append(0, std::nan(""));
    chart.Append(0, 5);
    chart.Append(0, 7);
    chart.FlushReplot();
    EXPECT_LE(chart.yAxis2->range().lower, 5);
    EXPECT_GE(chart.yAxis2->range().upper, 7);
    EXPECT_LT(chart.yAxis2->range().size(), 10);
}

TEST_F(LiveChartTest, LegendBesideThePlotAndValuesUnderTheMouse)
{
    EXPECT_FALSE(Chart.legend->outerRect().intersects(Chart.axisRect()->rect()));
    EXPECT_FALSE(Chart.xAxis->label().isEmpty());

    // At x = 3.2 the nearest key is 3: A is 3 there and B is 101.5, shown with the user's decimal
    // separator.
    const QPoint at(int(Chart.xAxis->coordToPixel(3.2)), PlotCentre().y());
    const QString text = Chart.ValueTextAt(at);
    EXPECT_TRUE(text.contains(QStringLiteral("A: 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("B: 101%15").arg(QLatin1Char(ulk::UserDecimalSeparator()))))
        << text.toStdString();
    // A toggled-off series is left out of the text; a point outside the plot gives empty text.
    Chart.ToggleSeries(1);
    EXPECT_FALSE(Chart.ValueTextAt(at).contains(QStringLiteral("B:")));
    EXPECT_TRUE(Chart.ValueTextAt(QPoint(1, 1)).isEmpty());
}

} // namespace
