/*
 * Implements the datalog viewer window: a filter panel, a table over a TLogGridModel, and a
 * three-part status bar. OpenLogFile loads a file with TLogLoader and builds a TLogRowDecoder for
 * it. BuildList then picks the record indexes, either all of them or those passing the checked
 * filter boxes. FillGrid hands those indexes to the model, restores column widths, hides gas
 * columns and spans event rows. Marks made through the toolbar or the grid's menu are kept in
 * FMarks by 1-based grid row; they set the model's marked range and enable Chart. Chart and Export
 * both read FRows, so they follow the active filter.
 */
#include "LogUserForm.h"

#include "ChartForm.h"
#include "LogChart.h"
#include "LogCsv.h"
#include "MdiHost.h"
#include "UserLocale.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace ulk::datalog;

namespace
{

// Default widths by column. Only the first FColumnCount of them are applied.
constexpr int kDefaultWidths[kColumnCount] = {56, 64, 64, 150, 80,  80, 80, 80,
                                              80, 80, 64, 110, 110, 72, 48, 56};
// H2S column 8 is sized from this value in ApplyGasOptions each time, unlike the other gas
// columns, which get their widths back from FShowWidths.
constexpr int kH2SWidth = 80;

struct TShowBoxInfo {
    const char *Name;
    const char *Caption;
};
// The entries are in TGas order, matching the member pointer array in BuildUi and the array in
// ShowBox, so index g names the same gas everywhere.
const TShowBoxInfo kShowBoxes[kGasCount] = {
    {"ShowCH4Log", QT_TRANSLATE_NOOP("TLogUserForm", "Show CH4")},
    {"ShowCO2Log", QT_TRANSLATE_NOOP("TLogUserForm", "Show CO2")},
    {"ShowCOLog", QT_TRANSLATE_NOOP("TLogUserForm", "Show CO")},
    {"ShowO2Log", QT_TRANSLATE_NOOP("TLogUserForm", "Show O2")},
    {"ShowH2SLog", QT_TRANSLATE_NOOP("TLogUserForm", "Show H2S")},
};

// The application's show flags, in the same TGas order, are what the chart receives.
std::array<bool, kGasCount> GasOptions()
{
    const TAppOptions &o = AppOptions();
    return {o.opShowCH4, o.opShowCO2, o.opShowCO, o.opShowO2, o.opShowH2S};
}

} // namespace

TLogUserForm::TLogUserForm(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("LogUserForm");
    setWindowTitle(tr("Log"));
    // The column count depends on the user level and must be set before BuildUi, which sizes that
    // many columns.
    FColumnCount = ColumnCountForLevel(SoftStatus.Level);
    CreateActions();
    BuildUi();
    // Creating the window: marks cleared, nothing hidden, empty grid.
    ActionClearSelectionExecute();
    ResetGrid();
    resize(1000, 560);
}

TLogUserForm::~TLogUserForm() = default;

void TLogUserForm::CreateActions()
{
    // The member-function pointer is bound through a lambda, so each action calls its handler with
    // no argument.
    auto make = [this](const char *name, const QString &caption, const QString &hint,
                       void (TLogUserForm::*slot)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    ActionApplyFilter =
        make("ActionApplyFilter", tr("F&ilter"), tr("Apply filter"), &TLogUserForm::ActionApplyFilterExecute);
    ActionClearSelection = make("ActionClearSelection", tr("&Clear"), tr("Clear markers"),
                                &TLogUserForm::ActionClearSelectionExecute);
    ActionMarkSelected = make("ActionMarkSelected", tr("&Selected"), tr("Mark selected"),
                              &TLogUserForm::ActionMarkSelectedExecute);
    ActionMarkFirst =
        make("ActionMarkFirst", tr("&First"), tr("Mark first"), &TLogUserForm::ActionMarkFirstExecute);
    ActionMarkLast =
        make("ActionMarkLast", tr("&Last"), tr("Mark last"), &TLogUserForm::ActionMarkLastExecute);
    ActionChart = make("ActionChart", tr("C&hart"), tr("Chart"), &TLogUserForm::ActionChartExecute);
    ActionExport = make("ActionExport", tr("&Export"), tr("Export"), &TLogUserForm::ActionExportExecute);
    // The toolbar button shows the filter's state; the handler flips it.
    ActionApplyFilter->setCheckable(true);
    // The generic connection from make is replaced, because ActionApplyFilterExecute flips the
    // check state itself. Starting unchecked, a click makes QAction set it true, the handler sets
    // it back to false, and Execute flips it to true and builds the filtered list: one flip per
    // click.
    disconnect(ActionApplyFilter, &QAction::triggered, this, nullptr);
    connect(ActionApplyFilter, &QAction::triggered, this, [this](bool checked) {
        // QAction flipped the state already; the handler does the flip itself.
        ActionApplyFilter->setChecked(!checked);
        ActionApplyFilterExecute();
    });
}

void TLogUserForm::BuildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName("ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(ActionApplyFilter);
    toolBar->addSeparator();
    toolBar->addAction(ActionClearSelection);
    toolBar->addAction(ActionMarkSelected);
    toolBar->addAction(ActionMarkFirst);
    toolBar->addAction(ActionMarkLast);
    toolBar->addSeparator();
    toolBar->addAction(ActionChart);
    toolBar->addSeparator();
    toolBar->addAction(ActionExport);
    layout->addWidget(toolBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    layout->addLayout(body, 1);

    auto *panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedWidth(196);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    auto *group = new QGroupBox(tr(" Filter: "), panel);
    group->setObjectName("GroupBox1");
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(2);
    // Box b is stored at FilterBoxes[b], so BuildList can map each checked box to FilterBit(b). A
    // click rebuilds the list only while the filter is on.
    for (int b = 0; b < kFilterBoxCount; ++b) {
        const TFilterBoxInfo &info = FilterBoxInfo(static_cast<TFilterBox>(b));
        auto *box = new QCheckBox(QCoreApplication::translate("TLogUserForm", info.Caption), group);
        box->setObjectName(info.ObjectName);
        if (info.Hint && *info.Hint)
            box->setToolTip(QCoreApplication::translate("TLogUserForm", info.Hint));
        connect(box, &QCheckBox::clicked, this, [this] { FilterChangeFilter(); });
        groupLayout->addWidget(box);
        FilterBoxes[static_cast<std::size_t>(b)] = box;
    }
    groupLayout->addSpacing(8);
    // The loop writes each new box into the named member through these pointers.
    QCheckBox **showBoxes[kGasCount] = {&ShowCH4Log, &ShowCO2Log, &ShowCOLog, &ShowO2Log, &ShowH2SLog};
    for (int g = 0; g < kGasCount; ++g) {
        auto *box = new QCheckBox(QCoreApplication::translate("TLogUserForm", kShowBoxes[g].Caption), group);
        box->setObjectName(kShowBoxes[g].Name);
        // Every gas box starts checked, matching an FShowWidths with no gas hidden.
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, [this, g] { ShowGasLogClick(static_cast<TGas>(g)); });
        groupLayout->addWidget(box);
        *showBoxes[g] = box;
    }
    panelLayout->addWidget(group);
    panelLayout->addStretch(1);
    body->addWidget(panel);

    FModel = new TLogGridModel(this);
    LogStringGrid = new QTableView(this);
    LogStringGrid->setObjectName("LogStringGrid");
    LogStringGrid->setModel(FModel);
    LogStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LogStringGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LogStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LogStringGrid->setWordWrap(false);
    LogStringGrid->verticalHeader()->setVisible(false);
    LogStringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 pixels, so filling a long list does not
    // measure each row.
    LogStringGrid->verticalHeader()->setDefaultSectionSize(LogStringGrid->fontMetrics().height() + 6);
    LogStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets setColumnWidth(c, 0) hide a column completely. Qt's default minimum
    // would otherwise leave a sliver.
    LogStringGrid->horizontalHeader()->setMinimumSectionSize(0);
    LogStringGrid->horizontalHeader()->setHighlightSections(false);
    LogStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    FGridMenu = new QMenu(this);
    FGridMenu->setObjectName("PopupMenu1");
    FGridMenu->addAction(tr("Selected"), this, [this] { ActionMarkSelectedExecute(); });
    FGridMenu->addAction(tr("First"), this, [this] { ActionMarkFirstExecute(); });
    FGridMenu->addAction(tr("Last"), this, [this] { ActionMarkLastExecute(); });
    FGridMenu->addSeparator();
    FGridMenu->addAction(tr("Clear"), this, [this] { ActionClearSelectionExecute(); });
    connect(LogStringGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FGridMenu->popup(LogStringGrid->viewport()->mapToGlobal(pos)); });
    body->addWidget(LogStringGrid, 1);
    // Said over the grid when it shows no row, so an erased log is not
    // mistaken for one that failed to load.
    FEmptyHint = new QLabel(LogStringGrid->viewport());
    FEmptyHint->setObjectName("EmptyHint");
    FEmptyHint->setAlignment(Qt::AlignCenter);
    FEmptyHint->setWordWrap(true);
    FEmptyHint->hide();
    (new QVBoxLayout(LogStringGrid->viewport()))->addWidget(FEmptyHint);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {100, 150, 50};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(StatusBar1);
        label->setFixedWidth(widths[i]);
        if (i < 2)
            label->setAlignment(Qt::AlignCenter);
        StatusBar1->addWidget(label);
        FPanels[static_cast<std::size_t>(i)] = label;
    }
    layout->addWidget(StatusBar1);

    // The model needs its columns before setColumnWidth can size them.
    FModel->ResetGrid(FColumnCount);
    for (int c = 0; c < FColumnCount; ++c)
        LogStringGrid->setColumnWidth(c, kDefaultWidths[c]);
}

QCheckBox *TLogUserForm::ShowBox(TGas gas) const
{
    QCheckBox *const boxes[kGasCount] = {ShowCH4Log, ShowCO2Log, ShowCOLog, ShowO2Log, ShowH2SLog};
    return boxes[gas];
}

void TLogUserForm::SetPanel(int panel, const QString &text)
{
    QLabel *label = FPanels[static_cast<std::size_t>(panel)];
    label->setText(text);
    // This forces the text onto the screen at once.
    label->repaint(); // the long steps run without returning to the event loop
}

QString TLogUserForm::PanelText(int panel) const
{
    // An out-of-range panel number gives an empty text instead of indexing past the three labels.
    return panel >= 0 && panel < 3 ? FPanels[static_cast<std::size_t>(panel)]->text() : QString();
}

void TLogUserForm::Message(QMessageBox::Icon icon, const QString &text)
{
    FMessages.Show(this, windowTitle(), icon, text);
}

std::array<int, kColumnCount> TLogUserForm::ColumnWidths() const
{
    std::array<int, kColumnCount> widths{};
    // Columns at or beyond FColumnCount stay 0 in the result.
    for (int c = 0; c < FColumnCount; ++c)
        widths[static_cast<std::size_t>(c)] = LogStringGrid->columnWidth(c);
    return widths;
}

void TLogUserForm::SetColumnWidths(const std::array<int, kColumnCount> &widths)
{
    for (int c = 0; c < FColumnCount; ++c)
        LogStringGrid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

// ---- Loading and filling ------------------------------------------------------

TLogUserForm *TLogUserForm::OpenInNewWindow(const QString &FileName)
{
    // The window deletes itself when closed, because WA_DeleteOnClose is set in its constructor.
    auto *viewer = new TLogUserForm;
    ulk::ShowMdiChild(viewer);
    viewer->repaint(); // visible while the file loads
    viewer->OpenLogFile(FileName);
    return viewer;
}

bool TLogUserForm::OpenLogFile(const QString &FileName)
{
    SetPanel(0, tr("Opening..."));
    TLogData data;
    // The file is loaded into a local TLogData first. On failure the window keeps its current log,
    // rows and decoder, and only the panel and a message change.
    const TLoadResult result = TLogLoader::LoadFile(FileName.toStdString(), data);
    if (!result.Ok()) {
        SetPanel(0, tr("Error"));
        Message(QMessageBox::Critical, QString::fromStdString(result.Message));
        return false;
    }
    // The grid is reset before FLog and FDecoder are replaced, since FillGrid gave the model raw
    // pointers to the decoder and to FRows.
    ResetGrid();
    FLog = std::move(data);
    FFileName = FileName.toStdString();
    // The texts and decimal separator are taken once here, so this window keeps them for the file
    // it shows.
    FDecoder = std::make_unique<TLogRowDecoder>(FLog.Log_UserAll, FLog.Log_Version, TLogTexts::Current(),
                                                ulk::UserDecimalSeparator());
    FLoaded = true;
    setWindowTitle(tr("Datalog. Device №: ") + QString::number(FLog.Log_DevNum));
    // A newly opened file always lists every record.
    BuildList(false);
    FillGrid();
    return true;
}

void TLogUserForm::ResetGrid()
{
    // A model reset can re-create the header sections, so the widths are read before the reset and
    // put back after it.
    const auto widths = ColumnWidths();
    LogStringGrid->clearSpans();
    FModel->ResetGrid(FColumnCount);
    SetColumnWidths(widths);
}

void TLogUserForm::BuildList(bool filtered)
{
    TFilterMask mask = 0;
    if (filtered) {
        SetPanel(0, tr("Filtering..."));
        for (int b = 0; b < kFilterBoxCount; ++b)
            if (FilterBoxes[static_cast<std::size_t>(b)]->isChecked())
                mask |= FilterBit(static_cast<TFilterBox>(b));
    }
    // With no file loaded, the list is empty whatever the mask.
    FRows = FLoaded ? BuildRowList(FLog.Log_UserAll, filtered, mask) : TLogRowList{};
    SetPanel(0, QString());
}

void TLogUserForm::FillGrid()
{
    ResetGrid();
    // The hint shows only once a file is loaded, so a window still opening a file stays blank.
    FEmptyHint->setVisible(FLoaded && FRows.Size() == 0);
    if (FRows.Size() == 0) {
        FEmptyHint->setText(
            FLog.Log_TotalRecords == 0
                ? tr("This datalog holds no records: the detector's log was erased or never written.")
                : tr("No record passes the filter."));
        // The gas options are applied even with no rows, so the show boxes match the file's record
        // format.
        ApplyGasOptions();
        LogStringGrid->viewport()->update();
        return;
    }
    SetPanel(0, tr("Display..."));
    // Painting is switched off while the model is filled and many spans are set.
    LogStringGrid->setUpdatesEnabled(false);
    const auto widths = ColumnWidths();
    FModel->SetRows(FDecoder.get(), &FRows);
    ShowMarks(); // kept marks, clamped to the new list
    SetColumnWidths(widths);
    ApplyGasOptions();
    // Event rows show their parameter text across cells 4 to 9.
    const int spanColumns = std::min(FColumnCount, 10) - 4;
    if (spanColumns > 1)
        for (int r = 0; r < FRows.Size(); ++r)
            if (FModel->RowMerged(r))
                LogStringGrid->setSpan(r, 4, 1, spanColumns);
    LogStringGrid->setUpdatesEnabled(true);
    SetPanel(0, QString());
}

void TLogUserForm::ApplyGasOptions()
{
    const TLogColumnOptions o = ColumnOptions();
    const bool records32 = FLog.Log_UserAll.Records32();
    for (int g = 0; g < kGasCount; ++g) {
        const auto gas = static_cast<TGas>(g);
        // Whether a gas box is offered depends on the options, the gas and the file's record
        // format.
        const bool visible = ShowBoxVisible(gas, o, records32);
        ShowBox(gas)->setVisible(visible);
        // Column 8 is set every time, to kH2SWidth when H2S is offered and not hidden by its box,
        // else to 0. The other gases are only zeroed here. Their widths come back through
        // ShowGasLogClick.
        if (gas == gasH2S) {
            if (FColumnCount > 8)
                LogStringGrid->setColumnWidth(8, visible && !FShowWidths.Hidden(gasH2S) ? kH2SWidth : 0);
        } else if (!visible) {
            for (int c : GasColumns(gas))
                if (c < FColumnCount)
                    LogStringGrid->setColumnWidth(c, 0);
        }
    }
}

TLogColumnOptions TLogUserForm::ColumnOptions() const
{
    // The options start from the application settings and user level, then take this window's
    // column count and the live state of the show boxes. Export uses this, so the CSV follows the
    // boxes.
    TLogColumnOptions o = TLogColumnOptions::From(AppOptions(), SoftStatus.Level);
    o.ColumnCount = FColumnCount;
    for (int g = 0; g < kGasCount; ++g)
        o.ShowBox[static_cast<std::size_t>(g)] = ShowBox(static_cast<TGas>(g))->isChecked();
    return o;
}

// ---- Filter and Show boxes ------------------------------------------------------

void TLogUserForm::ActionApplyFilterExecute()
{
    // This is the one flip per click described in CreateActions. The list is built filtered when
    // the button ends checked and unfiltered when it ends unchecked.
    ActionApplyFilter->setChecked(!ActionApplyFilter->isChecked());
    BuildList(ActionApplyFilter->isChecked());
    FillGrid();
}

void TLogUserForm::FilterChangeFilter()
{
    // While the filter is off, box clicks only change the boxes; the mask is read at the next
    // Filter click.
    if (!ActionApplyFilter->isChecked())
        return;
    BuildList(true);
    FillGrid();
}

void TLogUserForm::ShowGasLogClick(TGas gas)
{
    if (!ShowBox(gas)->isChecked()) {
        // The Hidden check keeps a second hide from saving the already-zeroed widths over the real
        // ones.
        if (FShowWidths.Hidden(gas))
            return;
        // All current widths are saved before the gas columns are zeroed, so showing the gas again
        // restores them.
        FShowWidths.Hide(gas, ColumnWidths());
        for (int c : GasColumns(gas))
            if (c < FColumnCount)
                LogStringGrid->setColumnWidth(c, 0);
    } else {
        if (!FShowWidths.Hidden(gas))
            return;
        // Show returns the widths saved by Hide for this gas and marks it as shown again.
        for (const auto &[column, width] : FShowWidths.Show(gas))
            if (column < FColumnCount)
                LogStringGrid->setColumnWidth(column, width);
    }
}

// ---- Marks ------------------------------------------------------------------------

int TLogUserForm::CurrentGridRow() const
{
    const QModelIndex current = LogStringGrid->currentIndex();
    // The result is a 1-based grid row. With no current cell it falls back to row 1.
    return current.isValid() ? current.row() + 1 : 1;
}

void TLogUserForm::ActionMarkFirstExecute()
{
    FMarks.MarkFirst(CurrentGridRow());
    ShowMarks();
}

void TLogUserForm::ActionMarkLastExecute()
{
    FMarks.MarkLast(CurrentGridRow());
    ShowMarks();
}

void TLogUserForm::ActionMarkSelectedExecute()
{
    // With no selection, the current row is both ends. Otherwise the lowest and highest selected
    // rows are taken, as selectedRows is not sorted, and one is added to make them 1-based grid
    // rows.
    const QModelIndexList rows = LogStringGrid->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        FMarks.MarkSelected(CurrentGridRow(), CurrentGridRow());
    } else {
        int top = rows.first().row(), bottom = top;
        for (const QModelIndex &i : rows) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
        }
        FMarks.MarkSelected(top + 1, bottom + 1);
    }
    ShowMarks();
}

void TLogUserForm::ActionClearSelectionExecute()
{
    FMarks.Clear();
    if (LogStringGrid)
        LogStringGrid->clearSelection();
    ShowMarks();
}

void TLogUserForm::ShowMarks()
{
    SetPanel(1, QString::fromStdString(FMarks.StatusText()));
    // A range, or the one row marked so far.
    const int shown = FModel->ShownRecords();
    auto marked = FMarks.ShownRange(shown);
    for (int row : {FMarks.FirstM, FMarks.LastM})
        if (!marked && row >= 1 && row <= shown)
            marked = std::make_pair(row, row);
    FModel->SetMarked(marked);
    ActionChart->setEnabled(FMarks.ChartEnabled());
}

// ---- Chart and export -----------------------------------------------------------

void TLogUserForm::ActionChartExecute()
{
    // The Chart action is disabled when this is false. The check also covers a direct call.
    if (!FMarks.ChartEnabled())
        return;
    const auto options = GasOptions();
    const TChartData data = BuildChartData(FLog.Log_UserAll, FLog.Log_Version, FRows, FMarks, options);
    auto *chart = new TChartForm;
    chart->SetData(data, FLog.Log_DevNum, options);
    // The newest chart window is kept in FLastChart.
    FLastChart = chart;
    ulk::ShowMdiChild(chart);
}

void TLogUserForm::ActionExportExecute()
{
    QString chosen;
    // When the hook is set, it supplies the file name in place of the dialog.
    if (FSaveFileName) {
        chosen = FSaveFileName();
    } else {
        QFileDialog dialog(this);
        dialog.setObjectName("SaveCSVDialog");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("CSV-Table (*.csv *.CSV)"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        chosen = dialog.selectedFiles().first();
    }
    // An empty name, for example from the hook, ends the export with no file written.
    if (chosen.isEmpty())
        return;
    const std::string fileName = CsvFileName(chosen.toStdString());
    // Without a loaded file, the export still gets a decoder, one over a static empty store that
    // outlives it.
    static const TLogUserAll emptyStore;
    const TLogRowDecoder emptyDecoder(emptyStore, 0);
    const std::string error =
        ExportCSVLog(fileName, FDecoder ? *FDecoder : emptyDecoder, FRows, ColumnOptions(), FFileName);
    // An empty error text means the export succeeded.
    if (!error.empty())
        Message(QMessageBox::Critical, QString::fromStdString(error));
}

// ---- Grid access -----------------------------------------------------------------

QString TLogUserForm::Cell(int gridRow, int column) const
{
    // A column outside this window's column count reads as an empty cell.
    if (column < 0 || column >= FColumnCount)
        return {};
    return FModel->GridCell(gridRow, column);
}

int TLogUserForm::GridRowCount() const
{
    // The count is one more than the model's rows, matching the grid numbering used by the marks,
    // where data rows start at 1 because CurrentGridRow adds one to the model row.
    return FModel->rowCount() + 1;
}

int TLogUserForm::GridColumnCount() const
{
    return FColumnCount;
}
