/*
 * Builds two diagnostics chart tabs: one for gas readings, and a debug tab with raw sensor values,
 * pressure and a CSV save. Each constructor lays out a series table whose rows must follow the
 * header's series enum. It adds one chart series per row, coloured from the palette entry of the
 * same index, and creates a poller with a shared Clear/Get/Poll/Stop toolbar wired to it. OnAnswer
 * decodes a packet and appends one point per series it carries. ApplyFlags switches gas channels
 * on or off after a settings read-out.
 */
#include "SensorTabs.h"

#include "Catalogue.h"
#include "DeviceForm.h"
#include "DiagAnswers.h"
#include "DiagCsv.h"
#include "DiagSupport.h"
#include "Poller.h"
#include "UserLocale.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolBar>
#include <QVBoxLayout>

namespace ulk::diag
{

namespace
{

// Units of the gas readings as the detector reports them.
const char kVol[] = "% vol";
const char kPpm[] = "ppm";

// Indexed by series number, so neither tab may have more series than the twelve colours here; the
// debug tab uses all twelve and the gas tab the first five.
const QColor kPalette[] = {QColor(220, 0, 0),   QColor(0, 128, 0),   QColor(64, 0, 0),    QColor(0, 0, 255),
                           QColor(255, 128, 0), QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 0),
                           QColor(255, 0, 255), QColor(90, 90, 90),  QColor(0, 160, 255), QColor(160, 80, 0)};

// Toolbar with Clear, Get, Poll, Stop wired to a poller and a chart.
QToolBar *PollToolBar(QWidget *tab, const char *barName, TPoller *poller, TLiveChart *chart, QAction *&clear,
                      QAction *&get, QAction *&poll, QAction *&stop, const char *prefix)
{
    // Object names are "Action" + prefix + verb: prefix "Sns" with "Clear" gives "ActionSnsClear",
    // the member the action ends up in through the reference parameters.
    auto name = [prefix](const char *what) { return QByteArray("Action") + prefix + what; };
    // A free function has no tr(), so translate() is given the "TDiagnostics" context explicitly.
    clear = NewAction(tab, name("Clear"), QCoreApplication::translate("TDiagnostics", "&Clear"),
                      QCoreApplication::translate("TDiagnostics", "Clear chart"));
    get = NewAction(tab, name("Get"), QCoreApplication::translate("TDiagnostics", "&Get"),
                    QCoreApplication::translate("TDiagnostics", "Get values"));
    poll = NewAction(tab, name("Poll"), QCoreApplication::translate("TDiagnostics", "&Poll"),
                     QCoreApplication::translate("TDiagnostics", "Poll sensors"));
    stop = NewAction(tab, name("Stop"), QCoreApplication::translate("TDiagnostics", "&Stop"),
                     QCoreApplication::translate("TDiagnostics", "Stop polling"));
    // Clear acts on the chart only; the other three are forwarded to the poller.
    QObject::connect(clear, &QAction::triggered, chart, &TLiveChart::Clear);
    QObject::connect(get, &QAction::triggered, poller, &TPoller::Get);
    QObject::connect(poll, &QAction::triggered, poller, &TPoller::Poll);
    QObject::connect(stop, &QAction::triggered, poller, &TPoller::Stop);
    QToolBar *bar = NewToolBar(tab, barName);
    bar->addActions({clear, get, poll, stop});
    return bar;
}

} // namespace

TSensorsTab::TSensorsTab(TDeviceForm &form, QWidget *page) : QWidget(page), FForm(form)
{
    setObjectName(QStringLiteral("SensorsTab"));
    UserChart = new TLiveChart(this);
    UserChart->setObjectName(QStringLiteral("UserChart"));
    // Row i describes series i, so the order must match sCH4, sCO2, sCO, sO2, sH2S, or the enum
    // constants used in OnAnswer and ApplyFlags would address the wrong series. H2S alone sits on
    // the left axis.
    const struct {
        const char *Title;
        TLiveChart::Side Side;
        const char *Unit;
    } series[kSeriesCount] = {{"CH4", TLiveChart::Side::Right, kVol},
                              {"CO2", TLiveChart::Side::Right, kVol},
                              {"CO", TLiveChart::Side::Right, kPpm},
                              {"O2", TLiveChart::Side::Right, kVol},
                              {"H2S", TLiveChart::Side::Left, kPpm}};
    for (int i = 0; i < kSeriesCount; ++i)
        UserChart->AddSeries(tr(series[i].Title), series[i].Side, kPalette[i],
                             QString::fromUtf8(series[i].Unit));

    // The poller is parented to the tab and given the sensor-read command code; the toolbar
    // connections below use this pointer.
    Poller = new TPoller(form, code::ReadSensors, "SnsPollTimer", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PollToolBar(this, "ToolBarSensors", Poller, UserChart, ActionSnsClear, ActionSnsGet,
                                  ActionSnsPoll, ActionSnsStop, "Sns"));
    layout->addWidget(UserChart, 1);
}

void TSensorsTab::OnAnswer(const QByteArray &packet)
{
    // Decoding yields an empty value for a packet it cannot read, and then no series gets a point.
    const auto v = DecodeSensorValues(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                      std::size_t(packet.size()));
    if (!v)
        return;
    UserChart->Append(sCH4, v->CH4);
    UserChart->Append(sCO2, v->CO2);
    UserChart->Append(sO2, v->O2);
    UserChart->Append(sCO, v->CO);
    // H2S gets a point only from extended answers; the other four get one from every decoded
    // answer.
    if (v->Extended)
        UserChart->Append(sH2S, v->H2S);
}

void TSensorsTab::ApplyFlags(std::uint32_t flags)
{
    // Bit to series: 0x01 CH4, 0x02 CO2, 0x04 O2, 0x08 CO, 0x10 H2S, so the CO and O2 bits are not
    // in series order. Example: flags 0x43 activate CH4 and CO2, title the CO2 slot "CHEM3" with
    // no unit, and deactivate CO, O2 and H2S.
    UserChart->SetSeriesActive(sCH4, flags & 0x01);
    UserChart->SetSeriesActive(sCO2, flags & 0x02);
    UserChart->SetSeriesActive(sCO, flags & 0x08);
    UserChart->SetSeriesActive(sO2, flags & 0x04);
    UserChart->SetSeriesActive(sH2S, flags & 0x10);
    // Without bit 0x02, the CO2 slot keeps whatever title and unit an earlier call set.
    if (flags & 0x02)
        UserChart->SetSeriesTitle(sCO2, (flags & 0x40) ? tr("CHEM3") : tr("CO2"),
                                  // a custom cell's unit is not known here
                                  (flags & 0x40) ? QString() : QString::fromUtf8(kVol));
}

TDbgSensorsTab::TDbgSensorsTab(TDeviceForm &form, QWidget *page) : QWidget(page), FForm(form)
{
    setObjectName(QStringLiteral("DbgSensorsTab"));
    DbgChart = new TLiveChart(this);
    DbgChart->setObjectName(QStringLiteral("DbgChart"));
    using S = TLiveChart::Side;
    // Row order follows the sVCO…sVCHEM3 enum, which is also the CSV column order. QT_TR_NOOP only
    // marks the titles for extraction; tr() in the loop translates them.
    const struct {
        const char *Title;
        S Side;
    } series[kSeriesCount] = {{QT_TR_NOOP("V. CO"), S::Left},
                              {QT_TR_NOOP("V. O2"), S::Left},
                              {QT_TR_NOOP("V. Temp"), S::Left},
                              {"CH4", S::Right},
                              {"CO2", S::Right},
                              {"CO", S::Right},
                              {"O2", S::Right},
                              {QT_TR_NOOP("Temp"), S::Right},
                              {QT_TR_NOOP("mV.H2S"), S::Left},
                              {"H2S", S::Right},
                              {QT_TR_NOOP("Press, Pa"), S::Left},
                              {QT_TR_NOOP("V.CHEM3"), S::Left}};
    // Unlike the gas tab, these series get no unit.
    for (int i = 0; i < kSeriesCount; ++i)
        DbgChart->AddSeries(tr(series[i].Title), series[i].Side, kPalette[i]);
    // "#,##0.####"
    DbgChart->yAxis->setTicker(QSharedPointer<TNumberTicker>::create(4, QLocale().groupSeparator().at(0)));

    Poller = new TPoller(form, code::ReadDebugSensors, "DbgPollTimer", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // These are the same four actions as the gas tab, with Save appended at the end of the same
    // toolbar.
    QToolBar *bar = PollToolBar(this, "ToolBarDbgSensors", Poller, DbgChart, ActionDbgClear, ActionDbgGet,
                                ActionDbgPoll, ActionDbgStop, "Dbg");
    ActionDbgSave = NewAction(this, "ActionDbgSave", tr("Sa&ve"), tr("Save chart points as CSV"));
    connect(ActionDbgSave, &QAction::triggered, this, &TDbgSensorsTab::ActionDbgSaveExecute);
    bar->addAction(ActionDbgSave);
    layout->addWidget(bar);

    auto *panel = new QHBoxLayout;
    panel->setContentsMargins(8, 2, 8, 2);
    auto *caption = new QLabel(tr("Press:"), this);
    caption->setObjectName(QStringLiteral("PressCaption"));
    // Shows "-" until the first decoded answer arrives; the bold font and minimum width set it off
    // from the caption.
    PressLabel = new QLabel(QStringLiteral("-"), this);
    PressLabel->setObjectName(QStringLiteral("PressLabel"));
    PressLabel->setMinimumWidth(60);
    QFont bold = PressLabel->font();
    bold.setBold(true);
    PressLabel->setFont(bold);
    panel->addWidget(caption);
    panel->addWidget(PressLabel);
    panel->addStretch(1);
    layout->addLayout(panel);
    layout->addWidget(DbgChart, 1);
}

void TDbgSensorsTab::OnAnswer(const QByteArray &packet)
{
    const auto v = DecodeDbgSensorValues(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                         std::size_t(packet.size()));
    if (!v)
        return;
    // The pressure goes both to the label as text and to the sPress series as a number.
    PressLabel->setText(QString::fromStdString(PressureText(v->Pressure)));
    DbgChart->Append(sVCO, v->VCO);
    DbgChart->Append(sVO2, v->VO2);
    DbgChart->Append(sVTemp, v->VTemp);
    DbgChart->Append(sCH4, v->CH4);
    DbgChart->Append(sCO2, v->CO2);
    DbgChart->Append(sCO, v->CO);
    DbgChart->Append(sO2, v->O2);
    DbgChart->Append(sTemp, v->Temp);
    DbgChart->Append(sPress, v->Pressure);
    // The last three series are fed only by extended answers.
    if (v->Extended) {
        DbgChart->Append(sH2S, v->H2S);
        DbgChart->Append(smVH2S, v->mVH2S);
        DbgChart->Append(sVCHEM3, v->VCHEM3);
    }
}

void TDbgSensorsTab::ActionDbgSaveExecute()
{
    // An empty name ends the save with nothing written.
    const QString name = AskSaveName(FForm);
    if (name.isEmpty())
        return;
    // Every point of every series is written under the fixed header, with numbers using the user's
    // decimal separator. The ".csv" suffix is appended to whatever name was returned.
    const std::string csv = SeriesCsv(kDbgSensorsCsvHead, DbgChart->AllValues(), UserDecimalSeparator());
    WriteFileReporting(FForm, name + QStringLiteral(".csv"), QByteArray::fromStdString(csv));
}

} // namespace ulk::diag
