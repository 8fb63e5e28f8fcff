// Pages, groups and controls of the detector window.
#include "CoefTables.h"
#include "Conversions.h"
#include "DeviceForm.h"
#include "FSpinEdit.h"
#include "Options.h"
#include "SpinEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Column widths of the gas settings rows, shared by the headings and every
// row so that the columns line up.
enum GasColumn {
    ColTitle,
    ColEnable,
    ColAlarm1,
    ColAlarm2,
    ColGas,
    ColUnit,
    ColZero,
    ColAmp,
    ColBias,
    ColFilter,
    ColMax
};
// One width per GasColumn value, in enum order: eleven entries for ColTitle through ColMax. Put
// and Pad index this array by column, so adding a column means adding its width at the same
// position.
constexpr int kGasColumnWidth[] = {48, 78, 84, 84, 76, 72, 72, 80, 204, 86, 86};

// Builds the QStringList for a combo from a fixed array of string views. Each view is converted by
// its data pointer and explicit size, so an item does not have to be null-terminated.
template <std::size_t N> QStringList Items(const std::array<std::string_view, N> &items)
{
    QStringList list;
    for (auto item : items)
        list << QString::fromUtf8(item.data(), qsizetype(item.size()));
    return list;
}

// Every combo made here starts on its first item. The read-out later moves it with SetIndex.
QComboBox *NewCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

// Digits and step come from the format, and the range comes from the limits. The value starts at
// the minimum, so a freshly built edit is always inside its range.
TFSpinEdit *NewFSpin(QWidget *parent, const char *name, ulk::FloatFormat format, ulk::FloatLimits limits)
{
    auto *s = new TFSpinEdit(parent);
    s->setObjectName(QLatin1String(name));
    s->SetDigits(format.Digits);
    s->SetIncrement(format.Increment);
    s->SetMinValue(limits.Min);
    s->SetMaxValue(limits.Max);
    s->SetValue(limits.Min);
    return s;
}

// Integer counterpart of NewFSpin. It also starts at its minimum, and the step defaults to 1
// unless a caller passes one, as the maximum threshold edit does.
TSpinEdit *NewISpin(QWidget *parent, const char *name, ulk::IntLimits limits, int step = 1)
{
    auto *s = new TSpinEdit(parent);
    s->setObjectName(QLatin1String(name));
    s->SetBounds(limits.Min, limits.Max);
    s->setSingleStep(step);
    s->setValue(limits.Min);
    return s;
}

// The object name is optional. Plain captions, such as the row titles, are created without one.
QLabel *NewLabel(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// One row of the gas settings: fixed-width cells, empty cells as spacers.
class GasRow
{
public:
    // The row widget owns the new layout. Zero margins keep every row's first cell at the same x
    // position, so a data row lines up with the heading row above it.
    explicit GasRow(QWidget *row) : FLayout(new QHBoxLayout(row))
    {
        FLayout->setContentsMargins(0, 0, 0, 0);
        FLayout->setSpacing(6);
    }
    // Cells must be put in increasing column order. Pad fills any skipped columns with space, then
    // FNext moves past this one. A column below FNext gets no padding and lands out of line with
    // the headings.
    void Put(GasColumn col, QWidget *w)
    {
        Pad(col);
        w->setFixedWidth(kGasColumnWidth[col]);
        KeepPlace(w);
        FLayout->addWidget(w);
        FNext = col + 1;
    }
    // Places a small layout, such as the bias label, combo and check box, as one fixed-width cell.
    // The layout is wrapped in a new widget parented to holder. Each widget directly inside it
    // keeps its space when hidden, just like a single-widget cell.
    void Put(GasColumn col, QLayout *l, QWidget *holder)
    {
        Pad(col);
        auto *cell = new QWidget(holder);
        cell->setLayout(l);
        l->setContentsMargins(0, 0, 0, 0);
        cell->setFixedWidth(kGasColumnWidth[col]);
        for (int i = 0; i < l->count(); ++i)
            if (QWidget *w = l->itemAt(i)->widget())
                KeepPlace(w);
        FLayout->addWidget(cell);
        FNext = col + 1;
    }
    // Pads up to one past ColMax, so every column after the last one put becomes space. Example:
    // the O2 row ends at ColAlarm2, so FNext is 4 and Finish adds spacing for columns 4 to 10. The
    // stretch then pushes everything left.
    void Finish()
    {
        Pad(GasColumn(ColMax + 1));
        FLayout->addStretch(1);
    }

private:
    // Columns stay in line when the reduced layout hides some cells.
    static void KeepPlace(QWidget *w)
    {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // A skipped column needs its width plus the layout spacing, because the missing widget would
    // also have brought one gap. Example: the heading row starts at ColAlarm1, so it first adds
    // 48+6 for ColTitle and 78+6 for ColEnable.
    void Pad(int col)
    {
        for (; FNext < col; ++FNext)
            FLayout->addSpacing(kGasColumnWidth[FNext] + FLayout->spacing());
    }
    // Owned by the row widget passed to the constructor. GasRow only keeps a pointer, so copies
    // returned from newRow keep adding to the same layout.
    QHBoxLayout *FLayout;
    // Index of the next column not yet filled, either by a cell or by padding.
    int FNext = 0;
};

} // namespace

// Every page toolbar starts with the same ActionGetAll instance, so its enabled state and shortcut
// are shared by all pages. Callers add their page-specific items after it.
QToolBar *TDeviceForm::NewToolBar(QWidget *page, const QString &name)
{
    auto *bar = new QToolBar(page);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(ActionGetAll);
    return bar;
}

// Must run before any page is built, because the toolbars and Set buttons take these actions as
// their default actions.
void TDeviceForm::CreateActions()
{
    // Each action is owned by the form, connected to its slot, and added to the form's own action
    // list. Adding it to the form lets its shortcut work anywhere in the window, not only where a
    // button shows it. An empty hint leaves the default tooltip.
    auto make = [this](const char *name, const QString &text, const QString &hint,
                       void (TDeviceForm::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!hint.isEmpty())
            a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    ActionGetAll = make("ActionGetAll", tr("Get settings"), QString(), &TDeviceForm::ActionGetAllExecute);
    ActionGetAll->setShortcut(QKeySequence::Refresh);
    ActionGetAll->setShortcutContext(Qt::WidgetWithChildrenShortcut); // this window only
    ActionSaveToPreset = make("ActionSaveToPreset", tr("Save preset"), tr("Save all settings as preset"),
                              &TDeviceForm::ActionSaveToPresetExecute);
    ActionSetGasSettings = make("ActionSetGasSettings", tr("Set"), tr("Set gas settings"),
                                &TDeviceForm::ActionSetGasSettingsExecute);
    ActionSetPeriod =
        make("ActionSetPeriod", tr("Set"), tr("Set log interval"), &TDeviceForm::ActionSetPeriodExecute);
    ActionSetLang = make("ActionSetLang", tr("Set"), tr("Set language"), &TDeviceForm::ActionSetLangExecute);
    ActionSetNum =
        make("ActionSetNum", tr("Set"), tr("Set device number"), &TDeviceForm::ActionSetNumExecute);
    ActionSetTime = make("ActionSetTime", tr("Set"), tr("Set time"), &TDeviceForm::ActionSetTimeExecute);
    ActionSetSysFlags =
        make("ActionSetSysFlags", tr("Set"), tr("Set system flags"), &TDeviceForm::ActionSetSysFlagsExecute);
    ActionSetManufDate = make("ActionSetManufDate", tr("Set"), tr("Set production date"),
                              &TDeviceForm::ActionSetManufDateExecute);
    // The ampersands give the four coefficient actions different mnemonic letters (e, S, t and H).
    // They can share one toolbar without their Alt keys clashing.
    ActionSetCoefO2 = make("ActionSetCoefO2", tr("S&et O2"), tr("Set O2 coefficients"),
                           &TDeviceForm::ActionSetCoefO2Execute);
    ActionSetCoefCO = make("ActionSetCoefCO", tr("&Set CO"), tr("Set CO coefficients"),
                           &TDeviceForm::ActionSetCoefCOExecute);
    ActionSetCoefH2S = make("ActionSetCoefH2S", tr("Se&t H2S"), tr("Set H2S coefficients"),
                            &TDeviceForm::ActionSetCoefH2SExecute);
    ActionSetCoefCHEM3 = make("ActionSetCoefCHEM3", tr("Set C&HEM3"), tr("Set CHEM3 coefficients"),
                              &TDeviceForm::ActionSetCoefCHEM3Execute);
}

// Builds the whole window top to bottom: the removed banner, the tab widget and the status bar.
// CreateActions comes first because the page builders use the actions.
void TDeviceForm::BuildUi()
{
    CreateActions();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Shown while the cradle is gone: the window is visibly dead until the
    // same detector comes back.
    RemovedBanner = new QLabel(tr("Device removed"), this);
    RemovedBanner->setObjectName(QStringLiteral("RemovedBanner"));
    RemovedBanner->setAlignment(Qt::AlignCenter);
    RemovedBanner->setStyleSheet(
        QStringLiteral("background: #b00020; color: white; padding: 4px; font-weight: bold;"));
    // Starts hidden. The layout reserves no space for it until it is shown.
    RemovedBanner->hide();
    root->addWidget(RemovedBanner);

    DevicePageControl = new QTabWidget(this);
    DevicePageControl->setObjectName(QStringLiteral("DevicePageControl"));
    // Stretch 1 gives all spare height to the pages, not to the banner or the status bar.
    root->addWidget(DevicePageControl, 1);

    // The order of the addTab calls fixes the tab indices of the top-level tab widget: Settings,
    // Datalog, Sensors, Metrology, Manufacturing.
    TabSheetSettings = BuildSettingsPage();
    DevicePageControl->addTab(TabSheetSettings, tr("Settings"));

    // The Datalog and Sensors pages only get an empty vertical layout here.
    TabSheetLog = new QWidget;
    TabSheetLog->setObjectName(QStringLiteral("TabSheetLog"));
    new QVBoxLayout(TabSheetLog);
    DevicePageControl->addTab(TabSheetLog, tr("Datalog"));

    TabSheetSensors = new QWidget;
    TabSheetSensors->setObjectName(QStringLiteral("TabSheetSensors"));
    new QVBoxLayout(TabSheetSensors);
    DevicePageControl->addTab(TabSheetSensors, tr("Sensors"));

    TabSheetMetrology = BuildMetrologyPage();
    DevicePageControl->addTab(TabSheetMetrology, tr("Metrology"));

    TabSheetManufacturing = new QWidget;
    TabSheetManufacturing->setObjectName(QStringLiteral("TabSheetManufacturing"));
    auto *manufLayout = new QVBoxLayout(TabSheetManufacturing);
    // Manufacturing holds its own tab widget. Its pages are indexed separately: Debug sensors,
    // Settings, Debug batt.
    ManufPageControl = new QTabWidget(TabSheetManufacturing);
    ManufPageControl->setObjectName(QStringLiteral("ManufPageControl"));
    manufLayout->addWidget(ManufPageControl);
    TabSheetDebugSensors = new QWidget;
    TabSheetDebugSensors->setObjectName(QStringLiteral("TabSheetDebugSensors"));
    new QVBoxLayout(TabSheetDebugSensors);
    ManufPageControl->addTab(TabSheetDebugSensors, tr("Debug sensors"));
    TabSheetSysSettings = BuildSysSettingsPage();
    ManufPageControl->addTab(TabSheetSysSettings, tr("Settings"));
    TabSheetDebugBatt = new QWidget;
    TabSheetDebugBatt->setObjectName(QStringLiteral("TabSheetDebugBatt"));
    new QVBoxLayout(TabSheetDebugBatt);
    ManufPageControl->addTab(TabSheetDebugBatt, tr("Debug batt"));
    DevicePageControl->addTab(TabSheetManufacturing, tr("Manufacturing"));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // A single stretching label, StatusPanel0, fills the whole bar.
    StatusBar->setSizeGripEnabled(false);
    auto *panel = new QLabel(StatusBar);
    panel->setObjectName(QStringLiteral("StatusPanel0"));
    StatusBar->addWidget(panel, 1);
    root->addWidget(StatusBar);
}

// Toolbar on top, then a scrolling body. The body holds the gas settings group, with the second
// group and the device info group side by side below it.
QWidget *TDeviceForm::BuildSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetSettings"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = NewToolBar(page, QStringLiteral("ToolBarSettings"));
    // The toolbar is kept per page so it can be looked up by TDevicePage.
    FToolBars[TDevicePage::Settings] = bar;
    // The "Save preset" item follows its action's visibility, which the
    // access level decides.
    auto *saveButton = new QToolButton(bar);
    saveButton->setObjectName(QStringLiteral("ToolButtonSaveToPreset"));
    saveButton->setDefaultAction(ActionSaveToPreset);
    // The returned QAction controls the tool button's visibility inside the toolbar. Hiding the
    // default action alone would leave the button shown.
    SaveToPresetItem = bar->addWidget(saveButton);
    connect(ActionSaveToPreset, &QAction::changed, this,
            [this] { SaveToPresetItem->setVisible(ActionSaveToPreset->isVisible()); });
    layout->addWidget(bar);

    auto *scroll = new QScrollArea(page);
    // With a resizable widget, the body stretches to the viewport when there is room. Scroll bars
    // appear only when the window is smaller than the body.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(BuildGasGroup());
    auto *lower = new QHBoxLayout;
    lower->addWidget(BuildSecondGroup());
    lower->addWidget(BuildDeviceInfoGroup());
    lower->addStretch(1);
    bodyLayout->addLayout(lower);
    bodyLayout->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    return page;
}

// The heading row, five gas rows and a line of check boxes with the Set button. All rows use
// GasRow so their cells line up by column.
QWidget *TDeviceForm::BuildGasGroup()
{
    auto *group = new QGroupBox(tr("Gas settings"));
    group->setObjectName(QStringLiteral("GasSettingsGroupBox"));
    auto *v = new QVBoxLayout(group);
    v->setSpacing(4);

    // Reparents the row widget to the group and appends it to the group's layout. The GasRow it
    // returns copies only the layout pointer and the column counter.
    auto newRow = [&](QWidget *row) {
        row->setParent(group);
        v->addWidget(row);
        return GasRow(row);
    };
    // Word wrap lets long headings break inside their fixed column width. Bottom alignment keeps
    // one-line and two-line headings on the same base line.
    auto heading = [&](const QString &text, const char *name) {
        auto *l = NewLabel(group, text, name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return l;
    };

    {
        // The heading row leaves ColTitle, ColEnable and ColBias empty, so only the data columns
        // get a caption.
        GasRow r = newRow(new QWidget);
        r.Put(ColAlarm1, heading(tr("Alarm1 Thresold"), "LabelAlarm1"));
        r.Put(ColAlarm2, heading(tr("Alarm2 Thresold"), "LabelAlarm2"));
        r.Put(ColGas, heading(tr("Caption"), "LabelCaption"));
        r.Put(ColUnit, heading(tr("Dimension"), "LabelDimension"));
        r.Put(ColZero, heading(tr("Zero Level, ppm"), "LabelZeroLevel"));
        r.Put(ColAmp, heading(tr("Analog channels amp"), "LabelAmp"));
        r.Put(ColFilter, heading(tr("Zero Level Filter,ppm"), "LabelZeroLevelFilter"));
        r.Put(ColMax, heading(tr("Max Thresold, ppm"), "LabelMaxThreshold"));
        r.Finish();
    }

    // Every gas enable box, whatever its gas, calls the same CheckBoxCH4Click handler and passes
    // itself. The handler therefore has to tell the boxes apart by the pointer.
    auto enableBox = [&](const char *name) {
        auto *b = new QCheckBox(tr("Disabled"), group);
        b->setObjectName(QLatin1String(name));
        connect(b, &QCheckBox::stateChanged, this, [this, b] { CheckBoxCH4Click(b); });
        return b;
    };
    auto unitCombo = [&](const char *name, const QStringList &items) { return NewCombo(group, name, items); };
    // The bias combo and the negative check box are returned through the reference parameters. The
    // caller gets their pointers, while the function returns the layout for GasRow::Put.
    auto biasCell = [&](const char *labelName, QComboBox *&combo, const char *comboName, QCheckBox *&negative,
                        const char *negativeName) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(NewLabel(group, tr("Bias:"), labelName));
        combo = NewCombo(group, comboName, Items(ulk::kBiasItems));
        // Fixed at 58 so the combo and the check box together fit in the 204-wide bias column.
        combo->setFixedWidth(58);
        h->addWidget(combo);
        negative = new QCheckBox(tr("Bias Negative"), group);
        negative->setObjectName(QLatin1String(negativeName));
        h->addWidget(negative);
        h->addStretch(1);
        return h;
    };

    // CH4
    {
        // The CH4 row fills only up to ColZero. Its alarm limits start in the kUnitVol unit,
        // matching ResetAlarmLimits.
        GasRow r = newRow(new QWidget);
        r.Put(ColTitle, NewLabel(group, tr("CH4")));
        r.Put(ColEnable, CheckBoxCH4 = enableBox("CheckBoxCH4"));
        r.Put(ColAlarm1, Alarm1CH4Edit = NewFSpin(group, "Alarm1CH4Edit", ulk::kCH4AlarmFormat,
                                                  ulk::CH4AlarmLimits(ulk::kUnitVol)));
        r.Put(ColAlarm2, Alarm2CH4Edit = NewFSpin(group, "Alarm2CH4Edit", ulk::kCH4AlarmFormat,
                                                  ulk::CH4AlarmLimits(ulk::kUnitVol)));
        r.Put(ColGas, CH4TypeCombo = NewCombo(group, "CH4TypeCombo", Items(ulk::kCH4TypeItems)));
        r.Put(ColUnit, CH4Dimension = unitCombo("CH4Dimension", Items(ulk::kCH4UnitItems)));
        r.Put(ColZero, CH4ZeroLevel = NewFSpin(group, "CH4ZeroLevel", ulk::kCH4ZeroLevelFormat,
                                               ulk::CH4ZeroLevelLimits()));
        r.Finish();
    }
    // Custom (the CO2 slot)
    {
        GasRow r = newRow(new QWidget);
        r.Put(ColTitle, NewLabel(group, tr("Custom")));
        r.Put(ColEnable, CheckBoxCO2 = enableBox("CheckBoxCO2"));
        r.Put(ColAlarm1, Alarm1CO2Edit = NewFSpin(group, "Alarm1CO2Edit", ulk::kCO2SlotAlarm1Format,
                                                  ulk::CO2SlotAlarm1Limits()));
        r.Put(ColAlarm2, Alarm2CO2Edit = NewFSpin(group, "Alarm2CO2Edit", ulk::kCO2SlotAlarm2Format,
                                                  ulk::CO2SlotAlarm2Limits()));
        r.Put(ColGas, CO2SensorType = NewCombo(group, "CO2SensorType", Items(ulk::kCO2SensorTypeItems)));
        r.Put(ColUnit, CHEM3Dimension = unitCombo("CHEM3Dimension", Items(ulk::kPpmUnitItems)));
        r.Put(ColZero, CHEM3ZeroLevel =
                           NewFSpin(group, "CHEM3ZeroLevel", ulk::kZeroLevelFormat, ulk::ZeroLevelLimits()));
        r.Put(ColAmp, CHEM3SensorAMP = NewCombo(group, "CHEM3SensorAMP", Items(ulk::kAmplifierItems)));
        // The bias cell is a layout, so it uses the Put overload that wraps it in a widget
        // parented to group.
        r.Put(ColBias,
              biasCell("LabelCHEM3Bias", CHEM3Bias, "CHEM3Bias", chkChem3BiasNegative, "chkChem3BiasPos"),
              group);
        r.Put(ColFilter,
              CHEM3ZeroLevelFilter = NewISpin(group, "CHEM3ZeroLevelFilter", ulk::ZeroLevelFilterLimits()));
        r.Finish();
    }
    // CO
    {
        GasRow r = newRow(new QWidget);
        r.Put(ColTitle, NewLabel(group, tr("CO")));
        r.Put(ColEnable, CheckBoxCO = enableBox("CheckBoxCO"));
        // CO thresholds use integer spin edits, unlike the other gases. The CO unit change
        // therefore converts ints.
        r.Put(ColAlarm1,
              Alarm1COEdit = NewISpin(group, "Alarm1COEdit", ulk::COAlarmLimits(ulk::kUnitPpm, 1)));
        r.Put(ColAlarm2,
              Alarm2COEdit = NewISpin(group, "Alarm2COEdit", ulk::COAlarmLimits(ulk::kUnitPpm, 1)));
        r.Put(ColGas, COTitle = NewCombo(group, "COTitle", Items(ulk::kCOTitleItems)));
        r.Put(ColUnit, CODimension = unitCombo("CODimension", Items(ulk::kPpmUnitItems)));
        r.Put(ColZero,
              COZeroLevel = NewFSpin(group, "COZeroLevel", ulk::kZeroLevelFormat, ulk::ZeroLevelLimits()));
        r.Put(ColAmp, ComboBoxRangeCO = NewCombo(group, "ComboBoxRangeCO", Items(ulk::kRangeCOItems)));
        r.Put(ColFilter,
              COZeroLevelFilter = NewISpin(group, "COZeroLevelFilter", ulk::ZeroLevelFilterLimits()));
        r.Put(ColMax, MAX5SpinEdit =
                          NewISpin(group, "MAX5SpinEdit", ulk::MaxThresholdLimits(), ulk::kMaxThresholdStep));
        r.Finish();
    }
    // O2
    {
        // The O2 row has only the title, enable box and two alarms. Finish pads every other
        // column.
        GasRow r = newRow(new QWidget);
        r.Put(ColTitle, NewLabel(group, tr("O2")));
        r.Put(ColEnable, CheckBoxO2 = enableBox("CheckBoxO2"));
        r.Put(ColAlarm1,
              Alarm1O2Edit = NewFSpin(group, "Alarm1O2Edit", ulk::kO2AlarmFormat, ulk::O2AlarmLimits()));
        r.Put(ColAlarm2,
              Alarm2O2Edit = NewFSpin(group, "Alarm2O2Edit", ulk::kO2AlarmFormat, ulk::O2AlarmLimits()));
        r.Finish();
    }
    // H2S, a row of its own that the basic generation hides
    {
        // The H2S row's own widget is this flat group box, not a plain QWidget. Hiding H2SGroupBox
        // removes the whole row in one call. The style sheet strips its frame so it lines up with
        // the other rows.
        H2SGroupBox = new QGroupBox;
        H2SGroupBox->setObjectName(QStringLiteral("H2SGroupBox"));
        H2SGroupBox->setFlat(true);
        H2SGroupBox->setStyleSheet(
            QStringLiteral("QGroupBox#H2SGroupBox { border: 0; margin: 0; padding: 0; }"));
        GasRow r = newRow(H2SGroupBox);
        r.Put(ColTitle, NewLabel(group, tr("H2S")));
        r.Put(ColEnable, CheckBoxH2S = enableBox("CheckBoxH2S"));
        r.Put(ColAlarm1, Alarm1H2SEdit = NewFSpin(group, "Alarm1H2SEdit", ulk::kH2SAlarmFormat,
                                                  ulk::H2SAlarmLimits(ulk::kUnitPpm)));
        r.Put(ColAlarm2, Alarm2H2SEdit = NewFSpin(group, "Alarm2H2SEdit", ulk::kH2SAlarmFormat,
                                                  ulk::H2SAlarmLimits(ulk::kUnitPpm)));
        r.Put(ColUnit, H2SDimension = unitCombo("H2SDimension", Items(ulk::kPpmUnitItems)));
        r.Put(ColZero,
              H2SZeroLevel = NewFSpin(group, "H2SZeroLevel", ulk::kZeroLevelFormat, ulk::ZeroLevelLimits()));
        r.Put(ColAmp, H2SSensorAMP = NewCombo(group, "H2SSensorAMP", Items(ulk::kAmplifierItems)));
        r.Put(ColBias, biasCell("LabelH2SBias", H2SBias, "H2SBias", chkH2SBiasNegative, "chkBiasPos"), group);
        r.Put(ColFilter,
              H2SZeroLevelFilter = NewISpin(group, "H2SZeroLevelFilter", ulk::ZeroLevelFilterLimits()));
        r.Finish();
    }

    // Check boxes and start-up delay below the rows, then the "Set" button.
    auto *below = new QHBoxLayout;
    DisplayType = new QCheckBox(tr("Display Model 2"), group);
    DisplayType->setObjectName(QStringLiteral("DisplayType"));
    chkCOComboSensor = new QCheckBox(tr("CO-H2S Sensor Installed"), group);
    chkCOComboSensor->setObjectName(QStringLiteral("chkCOComboSensor"));
    chkSensAutoZero = new QCheckBox(tr("Sensor Auto Zero"), group);
    chkSensAutoZero->setObjectName(QStringLiteral("chkSensAutoZero"));
    below->addWidget(DisplayType);
    below->addWidget(chkCOComboSensor);
    below->addWidget(chkSensAutoZero);
    below->addSpacing(16);
    below->addWidget(NewLabel(group, tr("Startup Delay:"), "LabelStartUpDelay"));
    StartUpDelay = NewISpin(group, "StartUpDelay", ulk::StartUpDelayLimits());
    below->addWidget(StartUpDelay);
    below->addStretch(1);
    // The Set button sits at the right end of the check-box line, after the stretch.
    auto *setGas = new QToolButton(group);
    setGas->setObjectName(QStringLiteral("GasSetButton"));
    setGas->setDefaultAction(ActionSetGasSettings);
    setGas->setMinimumWidth(75);
    below->addWidget(setGas);
    v->addLayout(below);

    // Only a pick by the user converts; the read-out calls the handlers itself.
    connect(CH4Dimension, &QComboBox::activated, this, &TDeviceForm::CH4DimensionChange);
    connect(CODimension, &QComboBox::activated, this, &TDeviceForm::CODimensionChange);
    connect(H2SDimension, &QComboBox::activated, this, &TDeviceForm::H2SDimensionChange);
    connect(CHEM3Dimension, &QComboBox::activated, this, &TDeviceForm::CHEM3DimensionChange);
    return group;
}

// Four rows of label, value and Set button in a grid, with the Set buttons all in column 2.
QWidget *TDeviceForm::BuildSecondGroup()
{
    auto *group = new QGroupBox;
    group->setObjectName(QStringLiteral("SecondGroupBox"));
    auto *g = new QGridLayout(group);
    auto setButton = [&](QAction *action, const char *name) {
        auto *b = new QToolButton(group);
        b->setObjectName(QLatin1String(name));
        b->setDefaultAction(action);
        b->setMinimumWidth(60);
        return b;
    };
    LogPeriodEdit = NewISpin(group, "LogPeriodEdit", ulk::LogPeriodLimits());
    g->addWidget(NewLabel(group, tr("Log interval, sec.:")), 0, 0);
    g->addWidget(LogPeriodEdit, 0, 1);
    g->addWidget(setButton(ActionSetPeriod, "PeriodSetButton"), 0, 2);

    LangComboBox = new QComboBox(group);
    LangComboBox->setObjectName(QStringLiteral("LangComboBox"));
    LangComboBox->addItems({tr("Polish"), tr("English"), tr("Russian")});
    // Index -1 leaves the list blank until the read-out picks the stored language.
    LangComboBox->setCurrentIndex(-1);
    g->addWidget(NewLabel(group, tr("Language:")), 1, 0);
    g->addWidget(LangComboBox, 1, 1);
    g->addWidget(setButton(ActionSetLang, "LangSetButton"), 1, 2);

    NumEdit = NewISpin(group, "NumEdit", ulk::DeviceNumLimits());
    g->addWidget(NewLabel(group, tr("№ device:"), "LabelNum"), 2, 0);
    g->addWidget(NumEdit, 2, 1);
    g->addWidget(setButton(ActionSetNum, "NumSetButton"), 2, 2);

    TimeEdit = new QLineEdit(group);
    TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
    // The date/time field is read-only: it only shows the value the read-out wrote into it.
    TimeEdit->setReadOnly(true);
    TimeEdit->setMinimumWidth(130);
    g->addWidget(NewLabel(group, tr("Date/Time:")), 3, 0);
    g->addWidget(TimeEdit, 3, 1);
    g->addWidget(setButton(ActionSetTime, "TimeSetButton"), 3, 2);
    return group;
}

// Every field here is a read-only line edit in a two-column grid. The read-out fills them, and
// they cannot be edited.
QWidget *TDeviceForm::BuildDeviceInfoGroup()
{
    auto *group = new QGroupBox(tr(" Device info"));
    group->setObjectName(QStringLiteral("DeviceInfoGroupBox"));
    auto *g = new QGridLayout(group);
    // Creates the edit, stores it through the reference, and places it with its label in the given
    // grid row.
    auto field = [&](int row, const QString &label, QLineEdit *&edit, const char *name, int width) {
        edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(width);
        g->addWidget(NewLabel(group, label), row, 0);
        g->addWidget(edit, row, 1);
    };
    field(0, tr("ID"), IDEdit, "IDEdit", 210);
    field(1, tr(" FW version:"), VerEdit, "VerEdit", 210);
    field(2, tr("Product. year:"), ManufDateEdit, "ManufDateEdit", 80);
    field(3, tr("Current password:"), CurrentPwd, "CurrentPwd", 80);
    return group;
}

// Toolbar with the four coefficient actions, then a scrolling row of four coefficient tables, one
// group per table.
QWidget *TDeviceForm::BuildMetrologyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetMetrology"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = NewToolBar(page, QStringLiteral("ToolBarMetrology"));
    FToolBars[TDevicePage::Metrology] = bar;
    bar->addAction(ActionSetCoefO2);
    bar->addAction(ActionSetCoefCO);
    auto *h2sButton = new QToolButton(bar);
    h2sButton->setObjectName(QStringLiteral("ToolButtonSetCoefH2S"));
    h2sButton->setDefaultAction(ActionSetCoefH2S);
    // Only the H2S item is added as a widget, because ApplyGenerationVisibility hides it through
    // the returned SetCoefH2SItem.
    SetCoefH2SItem = bar->addWidget(h2sButton);
    bar->addAction(ActionSetCoefCHEM3);
    layout->addWidget(bar);

    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("MetrologyBody"));
    FMetrologyBody = body;
    auto *row = new QHBoxLayout(body);
    // Makes a group box holding one table. SetupCoefGrid prepares the table according to kind, and
    // the table pointer is stored through grid.
    auto table = [&](const QString &caption, const char *groupName, QTableWidget *&grid, const char *gridName,
                     ulk::CoefTable kind) {
        auto *group = new QGroupBox(caption, body);
        group->setObjectName(QLatin1String(groupName));
        auto *v = new QVBoxLayout(group);
        grid = new QTableWidget(group);
        grid->setObjectName(QLatin1String(gridName));
        SetupCoefGrid(grid, kind);
        v->addWidget(grid);
        row->addWidget(group);
        return group;
    };
    auto *o2Group =
        table(tr(" Coef. O2"), "CoefO2GroupBox", StringGridO2, "StringGridO2", ulk::CoefTable::O2);
    btnDefaultPressO2 = new QPushButton(tr("Set default O2 Press. Coef."), o2Group);
    btnDefaultPressO2->setObjectName(QStringLiteral("btnDefaultPressO2"));
    connect(btnDefaultPressO2, &QPushButton::clicked, this, &TDeviceForm::btnDefaultPressO2Click);
    // Added before the stretches below, so the button sits right under the O2 table.
    o2Group->layout()->addWidget(btnDefaultPressO2);
    table(tr(" Coef. CO"), "CoefCOGroupBox", StringGridCO, "StringGridCO", ulk::CoefTable::CO);
    CoefH2SGroupBox =
        table(tr(" Coef. H2S"), "CoefH2SGroupBox", StringGridH2S, "StringGridH2S", ulk::CoefTable::H2S);
    table(tr(" Coef. CHEM3"), "CoefCHEM3GroupBox", StringGridChem3, "StringGridChem3", ulk::CoefTable::CHEM3);
    // Only direct children of the body are visited, which are the four coefficient groups. Their
    // layouts are the QVBoxLayouts made in table, so the cast holds. The stretch pushes each table
    // and button to the top.
    for (QGroupBox *group : body->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly))
        static_cast<QVBoxLayout *>(group->layout())->addStretch(1);
    row->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    return page;
}

// Flags on the left and the production date calendar on the right, both top-aligned, each with its
// own Set button.
QWidget *TDeviceForm::BuildSysSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetSysSettings"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    FToolBars[TDevicePage::SysSettings] = NewToolBar(page, QStringLiteral("ToolBarSysSettings"));
    layout->addWidget(FToolBars[TDevicePage::SysSettings]);

    auto *body = new QHBoxLayout;
    auto *flags = new QGroupBox(tr(" Flags "), page);
    flags->setObjectName(QStringLiteral("FlagsGroupBox"));
    auto *fl = new QVBoxLayout(flags);
    BeepDisCheckBox = new QCheckBox(tr("Beep off"), flags);
    BeepDisCheckBox->setObjectName(QStringLiteral("BeepDisCheckBox"));
    DebugInfoCheckBox = new QCheckBox(tr("Debug"), flags);
    DebugInfoCheckBox->setObjectName(QStringLiteral("DebugInfoCheckBox"));
    auto *setFlags = new QToolButton(flags);
    setFlags->setObjectName(QStringLiteral("SysFlagsSetButton"));
    setFlags->setDefaultAction(ActionSetSysFlags);
    setFlags->setMinimumWidth(60);
    fl->addWidget(BeepDisCheckBox);
    fl->addWidget(DebugInfoCheckBox);
    fl->addWidget(setFlags);
    fl->addStretch(1);
    // Top alignment stops the short flags box from stretching to the calendar's height.
    body->addWidget(flags, 0, Qt::AlignTop);

    auto *date = new QGroupBox(tr("Production date"), page);
    date->setObjectName(QStringLiteral("ManufDateGroupBox"));
    auto *dl = new QVBoxLayout(date);
    ManufCalendar = new QCalendarWidget(date);
    ManufCalendar->setObjectName(QStringLiteral("ManufCalendar"));
    dl->addWidget(ManufCalendar);
    auto *dateRow = new QHBoxLayout;
    auto *setDate = new QToolButton(date);
    setDate->setObjectName(QStringLiteral("ManufDateSetButton"));
    setDate->setDefaultAction(ActionSetManufDate);
    setDate->setMinimumWidth(60);
    dateRow->addWidget(setDate);
    dateRow->addSpacing(12);
    dateRow->addWidget(NewLabel(date, tr("Current: ")));
    // Starts as a dash until the read-out writes the full production date here.
    FullManufDateLabel = NewLabel(date, QStringLiteral("-"), "FullManufDateLabel");
    dateRow->addWidget(FullManufDateLabel);
    dateRow->addStretch(1);
    dl->addLayout(dateRow);
    body->addWidget(date, 0, Qt::AlignTop);
    body->addStretch(1);
    layout->addLayout(body);
    layout->addStretch(1);
    return page;
}
