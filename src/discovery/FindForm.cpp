/*
 * Shows the cradle list in a three-column table and keeps it in step with the list's signals:
 * additions and removals rebuild the grid, while device numbers and charge states update single
 * cells. Activating the window rescans for cradles, and closing only hides or minimizes it.
 * Double-click opens the detector window and Manufacturing opens the preset window for the
 * selected cradle, raising a window already bound to the same UID instead of opening a second.
 * Only entries that have answered with their settings can be opened.
 */
#include "FindForm.h"

#include "AppState.h"
#include "DeviceForm.h"
#include "DiscoveryTexts.h"
#include "MdiHost.h"
#include "PresetForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

enum Column { colNumber = 0, colDeviceNum = 1, colState = 2 };

// A widget shown in an MDI area has its QMdiSubWindow as parent; a top-level widget or null gives
// null.
QMdiSubWindow *SubWindowOf(QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

// Windows of one kind, in the MDI area or (without one) at the top level.
template <class TForm> QList<TForm *> OpenForms()
{
    QList<TForm *> forms;
    // Without an MDI area every top-level widget is checked, so windows of the kind are found
    // either way.
    if (QMdiArea *area = ulk::MdiArea()) {
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *f = qobject_cast<TForm *>(sub->widget()))
                forms << f;
    } else {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TForm *>(w))
                forms << f;
    }
    return forms;
}

void BringToFront(QWidget *w)
{
    // A minimized subwindow is restored before it is activated; a top-level window is restored,
    // raised and activated.
    if (QMdiSubWindow *sub = SubWindowOf(w)) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        return;
    }
    w->showNormal();
    w->raise();
    w->activateWindow();
}

// The window of this kind bound to the entry's cradle is brought to the
// front; without one a new window opens on the entry.
template <class TForm> void OpenOrRaise(TConnectInfo *entry)
{
    for (TForm *form : OpenForms<TForm>()) {
        // Windows are matched by the cradle's UID rather than by entry pointer; a window with no
        // entry is skipped.
        if (form->Entry() && form->Entry()->UID == entry->UID) {
            BringToFront(form);
            return;
        }
    }
    auto *form = new TForm;
    // The new window deletes itself on close, so nothing here keeps its pointer.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->OpenDevice(entry);
}

} // namespace

TFindForm::TFindForm(TCradleList &cradles, QWidget *parent) : QWidget(parent), FCradles(cradles)
{
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(tr("Device Discovery"));
    resize(388, 534);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    ActionRefresh = new QAction(tr("&Refresh"), this);
    ActionRefresh->setObjectName(QStringLiteral("ActionRefresh"));
    ActionRefresh->setToolTip(tr("Refresh"));
    connect(ActionRefresh, &QAction::triggered, this, &TFindForm::ActionRefreshExecute);
    ActionRefresh->setShortcut(QKeySequence::Refresh);
    ActionRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut); // this window only
    addAction(ActionRefresh);
    ActionManufacturing = new QAction(tr("&Manufacturing"), this);
    ActionManufacturing->setObjectName(QStringLiteral("ActionManufacturing"));
    ActionManufacturing->setToolTip(tr("Manufacturing"));
    connect(ActionManufacturing, &QAction::triggered, this, &TFindForm::ActionManufacturingExecute);

    ButtonRefresh = new QToolButton(ToolBar);
    ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
    ButtonRefresh->setDefaultAction(ActionRefresh);
    ToolBar->addWidget(ButtonRefresh);
    ButtonManufacturing = new QToolButton(ToolBar);
    ButtonManufacturing->setObjectName(QStringLiteral("ButtonManufacturing"));
    ButtonManufacturing->setDefaultAction(ActionManufacturing);
    // A toolbar shows or hides its widgets through the action holding them.
    FManufacturingSlot = ToolBar->addWidget(ButtonManufacturing);

    CradleGrid = new QTableWidget(0, 3, this);
    CradleGrid->setObjectName(QStringLiteral("CradleGrid"));
    CradleGrid->setHorizontalHeaderLabels({QStringLiteral("№"), tr("Device number"), tr("State")});
    CradleGrid->verticalHeader()->hide();
    CradleGrid->horizontalHeader()->setDefaultSectionSize(40);
    CradleGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    CradleGrid->horizontalHeader()->setStretchLastSection(true);
    CradleGrid->setColumnWidth(colNumber, 40);
    // At least wide enough for its header in the font in use; the state
    // column gives up what that takes, so the rows still fit the window.
    const QFontMetrics header(CradleGrid->horizontalHeader()->font());
    // The device number column grows beyond 83 when its header needs more, and the state column
    // shrinks by as much, keeping their sum at 342. Example: a header advance of 90 gives widths
    // 106 and 236.
    const int deviceNumWidth = qMax(83, header.horizontalAdvance(tr("Device number")) + 16);
    CradleGrid->setColumnWidth(colDeviceNum, deviceNumWidth);
    CradleGrid->setColumnWidth(colState, 259 - (deviceNumWidth - 83));
    CradleGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CradleGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CradleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CradleGrid->setShowGrid(true);
    // The clicked row and column are ignored; SelectedEntry reads the grid's current row instead.
    connect(CradleGrid, &QTableWidget::cellDoubleClicked, this, [this] { CradleGridDblClick(); });

    HintLabel = new QLabel(this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setWordWrap(true);
    HintLabel->setMargin(6);
    HintLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    HintLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(CradleGrid, 1);
    layout->addWidget(HintLabel);

    // A removal gets its own handler because rows behind the removed entry move up; in both cases
    // the whole grid is rebuilt.
    connect(&FCradles, &TCradleList::EntriesAdded, this, &TFindForm::FillGrid);
    connect(&FCradles, &TCradleList::EntriesRemoved, this, &TFindForm::EntriesRemoved);
    connect(&FCradles, &TCradleList::DeviceNumReceived, this, [this](TConnectInfo *entry) {
        // The cell is updated first; then each open detector window is offered the entry until one
        // accepts it.
        SetCell(entry, colDeviceNum, ulk::DeviceNumText(entry->DeviceNum));
        // A detector that comes back takes up the window it left, rather than
        // a second window with the same caption opening beside it.
        for (TDeviceForm *form : OpenForms<TDeviceForm>())
            if (form->Reconnect(entry))
                break;
    });
    connect(&FCradles, &TCradleList::CradleStateReceived, this, [this](TConnectInfo *entry) {
        SetCell(entry, colState, ulk::CradleStateText(entry->CradleState));
    });
    connect(&FCradles, &TCradleList::UnopenableChanged, this, &TFindForm::UpdateHint);

    FormCreate();
}

TFindForm::~TFindForm() = default;

void TFindForm::FormCreate()
{
    // Manufacturing is for the manufacturing mode and for levels above user.
    FManufacturingSlot->setVisible(!AppOptions().opManufact);
    // The toolbar slot's visibility follows opManufact, and the action's follows the access level.
    ActionManufacturing->setVisible(SoftStatus.Level != slUser);
    FillGrid();
}

// Top-level windows rescan on WindowActivate; inside an MDI area, activation is caught through
// subWindowActivated, which showEvent connects.
bool TFindForm::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !SubWindowOf(this))
        FormActivate();
    return QWidget::event(e);
}

void TFindForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The connection and the first rescan happen on the first show only; later shows rely on
    // activation.
    if (FActivatedOnce)
        return;
    FActivatedOnce = true;
    if (QMdiSubWindow *sub = SubWindowOf(this)) {
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
            if (active == sub)
                FormActivate();
        });
    }
    FormActivate();
}

void TFindForm::closeEvent(QCloseEvent *e)
{
    // The list of cradles lives as long as the program: closing only hides.
    e->ignore();
    // With the event ignored, the window and its connections stay alive: a subwindow is minimized
    // and a top-level window hidden.
    if (QMdiSubWindow *sub = SubWindowOf(this))
        sub->showMinimized();
    else
        hide();
}

void TFindForm::FormActivate()
{
    // Every activation rescans; cradles not yet listed become entries, and EntriesAdded then
    // brings them into the grid.
    FCradles.Enumerate();
    UpdateHint();
}

void TFindForm::EntriesRemoved()
{
    setWindowTitle(QString());
    FillGrid();
}

void TFindForm::FillGrid()
{
    const auto &entries = FCradles.Entries();
    // Every row is rebuilt from the list in order, so grid row r always shows entry r. Numbering
    // starts at 1, and the device number stays blank until the entry is established.
    CradleGrid->setRowCount(int(entries.size()));
    for (int r = 0; r < int(entries.size()); ++r) {
        const TConnectInfo *entry = entries[std::size_t(r)];
        const QString texts[3] = {QString::number(r + 1),
                                  entry->Established ? ulk::DeviceNumText(entry->DeviceNum) : QString(),
                                  QString()}; // the state shows again with the next cradle report
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // setItem takes ownership of the new item and replaces any item already in that cell.
            CradleGrid->setItem(r, c, item);
        }
    }
    UpdateHint();
}

void TFindForm::SetCell(TConnectInfo *entry, int column, const QString &text)
{
    // The row is the entry's list position. The bounds check covers a signal that arrives before
    // the grid has a row for the entry, and a missing item is left alone.
    const int row = FCradles.IndexOf(entry);
    if (row < 0 || row >= CradleGrid->rowCount())
        return;
    if (QTableWidgetItem *item = CradleGrid->item(row, column))
        item->setText(text);
}

void TFindForm::UpdateHint()
{
    QStringList lines;
    for (const TQXHIDUnopenable &u : FCradles.Unopenable())
        lines << ulk::UnopenableText(u.Info.UID, u.Reason);
    // The fallback line appears only when nothing is listed and nothing failed to open; with no
    // lines, the label is hidden.
    if (FCradles.Entries().empty() && lines.isEmpty())
        lines << tr("No cradle attached. Connect a cradle to a USB port: it appears here.");
    HintLabel->setText(lines.join(QLatin1Char('\n')));
    HintLabel->setVisible(!lines.isEmpty());
}

TConnectInfo *TFindForm::SelectedEntry() const
{
    const int row = CradleGrid->currentRow();
    const auto &entries = FCradles.Entries();
    if (row < 0 || row >= int(entries.size()))
        return nullptr;
    TConnectInfo *entry = entries[std::size_t(row)];
    // An entry that has not answered its settings request yields null, so neither double-click nor
    // Manufacturing can open it.
    return entry->Established ? entry : nullptr;
}

void TFindForm::ActionRefreshExecute()
{
    // Re-requests settings only from cradles that have not answered; it does not rescan.
    FCradles.Refresh();
}

void TFindForm::CradleGridDblClick()
{
    TConnectInfo *entry = SelectedEntry();
    if (!entry)
        return;
    OpenOrRaise<TDeviceForm>(entry);
}

void TFindForm::ActionManufacturingExecute()
{
    TConnectInfo *entry = SelectedEntry();
    if (!entry)
        return;
    OpenOrRaise<TPresetForm>(entry);
}
