/*
 * Builds the battery debug tab and carries each battery answer into its views. The tab owns a
 * TBattTable, and a TBattTableModel reads it by reference without copying rows. OnAnswer decodes a
 * packet, appends one point per series to the chart, lights the flag labels and sets the state
 * text. When the table reports a filled row, OnAnswer tells the model how the row count moved.
 * Get, Poll and Stop go straight to a TPoller built for code ReadBattery, Add and Clear act on the
 * table, and the two exports write files under a name the user picks.
 */
#include "BattDbgTab.h"

#include "Catalogue.h"
#include "DeviceForm.h"
#include "DiagAnswers.h"
#include "DiagCsv.h"
#include "DiagSupport.h"
#include "EmfWriter.h"
#include "Poller.h"
#include "SensorTabs.h"
#include "TextHelpers.h"
#include "UserLocale.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ulk::diag
{

namespace
{

// Uses the "TBattDbgTab" context because the QT_TRANSLATE_NOOP texts in kBattHeads, kGaugeFlags
// and ChargeStateName are registered under it; any other context would leave them untranslated.
QString TrBatt(const char *text)
{
    return QCoreApplication::translate("TBattDbgTab", text);
}

// Designed pixel widths, one per table column in kBattHeads order; the constructor only ever
// widens them.
constexpr int kColumnWidths[kBattColumns] = {50, 40, 102, 64, 84, 83, 94, 72, 84, 84};

} // namespace

int TBattTableModel::rowCount(const QModelIndex &parent) const
{
    // Table row 0 is the head, so the model has one row fewer than the table. A new or reset table
    // holds the head and one empty row, so the grid shows one blank row before the first answer.
    return parent.isValid() ? 0 : int(FTable.Rows().size()) - 1;
}

int TBattTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kBattColumns;
}

QVariant TBattTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Model row r is table row r + 1, which skips the head row.
    return QString::fromStdString(FTable.Rows()[std::size_t(index.row()) + 1][std::size_t(index.column())]);
}

QVariant TBattTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kBattColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(FTable.Rows()[0][std::size_t(section)]);
}

// The filled row is always the table's last row. Worked example: with the head and one filled row
// (rowsBefore 2), an appended row makes 3 table rows, so model row 1 is inserted and then
// refreshed. When the first answer fills the initial empty row, the count does not grow and only
// dataChanged is sent.
void TBattTableModel::TableChanged(int rowsBefore)
{
    const int rows = int(FTable.Rows().size());
    if (rows > rowsBefore) {
        beginInsertRows({}, rowsBefore - 1, rows - 2);
        endInsertRows();
    }
    emit dataChanged(index(rows - 2, 0), index(rows - 2, kBattColumns - 1));
}

void TBattTableModel::TableReset()
{
    beginResetModel();
    endResetModel();
    // The heads are translated again on Clear, so the header views are told to reread them as well
    // as the rows.
    emit headerDataChanged(Qt::Horizontal, 0, kBattColumns - 1);
}

// Translates each head text at call time, so the table's head row follows the current UI language.
TBattRow TBattDbgTab::Heads()
{
    TBattRow heads;
    for (int i = 0; i < kBattColumns; ++i)
        heads[std::size_t(i)] = TrBatt(kBattHeads[i]).toStdString();
    return heads;
}

TBattDbgTab::TBattDbgTab(TDeviceForm &form, QWidget *page) : QWidget(page), FForm(form), FTable(Heads())
{
    setObjectName(QStringLiteral("BattDbgTab"));
    Poller = new TPoller(form, code::ReadBattery, "DbgBattTimer", this);

    ActionBattAdd = NewAction(this, "ActionBattAdd", tr("&Add"), tr("Add a table row at the next answer"));
    ActionBattClear = NewAction(this, "ActionBattClear", tr("&Clear"), tr("Clear chart and table"));
    ActionBattGet = NewAction(this, "ActionBattGet", tr("&Get"), tr("Get values"));
    ActionBattPoll = NewAction(this, "ActionBattPoll", tr("&Poll"), tr("Poll battery"));
    ActionBattStop = NewAction(this, "ActionBattStop", tr("&Stop"), tr("Stop polling"));
    ActionBattExport =
        NewAction(this, "ActionBattExport", tr("&Export"), tr("Export the chart picture and the table"));
    ActionBattExportChart =
        NewAction(this, "ActionBattExportChart", tr("E&xport Chart"), tr("Export the chart points"));
    connect(ActionBattAdd, &QAction::triggered, this, &TBattDbgTab::ActionBattAddExecute);
    connect(ActionBattClear, &QAction::triggered, this, &TBattDbgTab::ActionBattClearExecute);
    // Get, Poll and Stop have no handler in the tab; each answer the poller gets comes back
    // through OnAnswer.
    connect(ActionBattGet, &QAction::triggered, Poller, &TPoller::Get);
    connect(ActionBattPoll, &QAction::triggered, Poller, &TPoller::Poll);
    connect(ActionBattStop, &QAction::triggered, Poller, &TPoller::Stop);
    connect(ActionBattExport, &QAction::triggered, this, &TBattDbgTab::ActionBattExportExecute);
    connect(ActionBattExportChart, &QAction::triggered, this, &TBattDbgTab::ActionBattExportChartExecute);
    QToolBar *bar = NewToolBar(this, "ToolBarDebugBatt");
    bar->addAction(ActionBattAdd);
    bar->addSeparator();
    bar->addAction(ActionBattClear);
    bar->addSeparator();
    bar->addActions({ActionBattGet, ActionBattPoll, ActionBattStop});
    bar->addSeparator();
    bar->addActions({ActionBattExport, ActionBattExportChart});

    FModel = new TBattTableModel(FTable, this);
    BattDbgStringGrid = new QTableView(this);
    BattDbgStringGrid->setObjectName(QStringLiteral("BattDbgStringGrid"));
    BattDbgStringGrid->setModel(FModel);
    BattDbgStringGrid->verticalHeader()->hide();
    BattDbgStringGrid->verticalHeader()->setDefaultSectionSize(20);
    BattDbgStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int tableWidth = 4;
    // The designed widths, widened where this platform's font needs more
    // room for the head or a time of day.
    const QFontMetrics fm(BattDbgStringGrid->font());
    for (int c = 0; c < kBattColumns; ++c) {
        int w = std::max(kColumnWidths[c],
                         fm.horizontalAdvance(QString::fromStdString(FTable.Rows()[0][std::size_t(c)])) + 16);
        // Column 0 holds the PC's time as "HH:mm:ss", so it is also made wide enough for eight
        // such characters.
        if (c == 0)
            w = std::max(w, fm.horizontalAdvance(QStringLiteral("88:88:88")) + 12);
        BattDbgStringGrid->setColumnWidth(c, w);
        tableWidth += w;
    }
    BattDbgStringGrid->setMinimumWidth(320);
    BattDbgStringGrid->resize(tableWidth, BattDbgStringGrid->height());

    ChartDbgBatt = new TLiveChart(this);
    ChartDbgBatt->setObjectName(QStringLiteral("ChartDbgBatt"));
    using S = TLiveChart::Side;
    // The entries must stay in the order of the sRealCap..sWorkTime enum, because OnAnswer appends
    // by those indices. Capacities and currents go on the right axis, voltage and work time on the
    // left.
    const struct {
        const char *Title;
        S Side;
    } series[kSeriesCount] = {{QT_TRANSLATE_NOOP("TBattDbgTab", "Real cap"), S::Right},
                              {QT_TRANSLATE_NOOP("TBattDbgTab", "Cap"), S::Right},
                              {QT_TRANSLATE_NOOP("TBattDbgTab", "Aver curr"), S::Right},
                              {QT_TRANSLATE_NOOP("TBattDbgTab", "Curr"), S::Right},
                              {QT_TRANSLATE_NOOP("TBattDbgTab", "Volt"), S::Left},
                              {QT_TRANSLATE_NOOP("TBattDbgTab", "WorkTime"), S::Left}};
    const QColor colours[kSeriesCount] = {QColor(0, 0, 255), QColor(0, 160, 255), QColor(255, 128, 0),
                                          QColor(220, 0, 0), QColor(0, 128, 0),   QColor(128, 0, 128)};
    for (int i = 0; i < kSeriesCount; ++i)
        ChartDbgBatt->AddSeries(TrBatt(series[i].Title), series[i].Side, colours[i]);
    ChartDbgBatt->yAxis2->setTicker(QSharedPointer<TNumberTicker>::create(0, QLatin1Char(' '))); // "# ##0"
    ChartDbgBatt->yAxis->setTicker(QSharedPointer<TNumberTicker>::create(2, QChar()));           // "0.##"

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("BattDbgSplitter"));
    splitter->addWidget(BattDbgStringGrid);
    splitter->addWidget(ChartDbgBatt);
    // The table keeps its computed width when the window grows; the chart takes the extra room.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({tableWidth, 500});

    auto *status = new QHBoxLayout;
    status->setContentsMargins(8, 2, 8, 2);
    // FlagLabels[i] shows kGaugeFlags[i]. The label text is the untranslated flag name and only
    // the hint is translated.
    for (std::size_t i = 0; i < FlagLabels.size(); ++i) {
        const TGaugeFlag &f = kGaugeFlags[i];
        auto *label = new QLabel(QString::fromLatin1(f.Name), this);
        label->setObjectName(QStringLiteral("Label") + QLatin1String(f.Name));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setToolTip(TrBatt(f.Hint));
        // A label stays disabled until an answer has its flag's bit set.
        label->setEnabled(false);
        status->addWidget(label);
        status->addSpacing(10);
        FlagLabels[i] = label;
    }
    StateLabel = new QLabel(QStringLiteral("---"), this);
    StateLabel->setObjectName(QStringLiteral("BattStateLabel"));
    status->addSpacing(20);
    status->addWidget(StateLabel);
    status->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    layout->addLayout(status);
}

void TBattDbgTab::OnAnswer(const QByteArray &packet)
{
    const auto info = DecodeBattDbgInfo(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                        std::size_t(packet.size()));
    // A packet that is too short or carries another code changes nothing, and the table's answer
    // counter does not advance.
    if (!info)
        return;
    ChartDbgBatt->Append(sRealCap, info->RealCap);
    ChartDbgBatt->Append(sCap, info->Cap);
    ChartDbgBatt->Append(sAverCurr, info->AverCurr);
    ChartDbgBatt->Append(sCurr, info->Curr);
    ChartDbgBatt->Append(sVolt, info->Volt);
    ChartDbgBatt->Append(sWorkTime, info->WorkTime);
    // Each label is enabled exactly while its mask bit is set in the latest status byte.
    for (std::size_t i = 0; i < FlagLabels.size(); ++i)
        FlagLabels[i]->setEnabled(info->Status & kGaugeFlags[i].Mask);
    const QString state = TrBatt(ChargeStateName(info->State));
    StateLabel->setText(state);
    // Taken before FTable.OnAnswer so that TableChanged can tell whether the answer appended a row
    // or filled the existing empty one.
    const int rowsBefore = int(FTable.Rows().size());
    // The row's time is the PC's local clock at decoding, not a time sent by the device.
    if (FTable.OnAnswer(*info, TimeToStrHMS(LocalNow()), state.toStdString()))
        FModel->TableChanged(rowsBefore);
}

void TBattDbgTab::ActionBattAddExecute()
{
    FTable.RequestAdd();
}

void TBattDbgTab::ActionBattClearExecute()
{
    ChartDbgBatt->Clear();
    // Reset sets the remembered status and state to -1, so the first answer after Clear always
    // writes a row.
    FTable.Reset(Heads());
    FModel->TableReset();
}

void TBattDbgTab::ActionBattExportExecute()
{
    const QString name = AskSaveName(FForm);
    if (name.isEmpty())
        return;
    // Converted to 8-bit RGB so that each scan line can be handed to TDib24 with its own
    // bytesPerLine stride.
    const QImage picture = ChartDbgBatt->Picture().convertToFormat(QImage::Format_RGB888);
    const TDib24 dib = TDib24::FromRgbRows(picture.width(), picture.height(), picture.constBits(),
                                           std::size_t(picture.bytesPerLine()));
    const std::vector<std::uint8_t> emf = BuildEmf(dib);
    if (!WriteFileReporting(FForm, name + QStringLiteral(".emf"),
                            QByteArray(reinterpret_cast<const char *>(emf.data()), qsizetype(emf.size()))))
        return;
    // Reached only when the .emf file was written; the CSV includes the table's head row.
    WriteFileReporting(FForm, name + QStringLiteral(".csv"),
                       QByteArray::fromStdString(BattTableCsv(FTable.Rows())));
}

void TBattDbgTab::ActionBattExportChartExecute()
{
    const QString name = AskSaveName(FForm);
    if (name.isEmpty())
        return;
    // The columns follow the chart's series order, and numbers use the user's decimal separator,
    // unlike the table cells, which always use '.'.
    const std::string csv = SeriesCsv(kBattChartCsvHead, ChartDbgBatt->AllValues(), UserDecimalSeparator());
    WriteFileReporting(FForm, name + QStringLiteral(".csv"), QByteArray::fromStdString(csv));
}

} // namespace ulk::diag
