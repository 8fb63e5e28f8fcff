/*
 * Edits a device preset in a fixed-size window and programs it into a connected device. The window
 * has gas-channel settings, manufacturing options and four coefficient tables. Every edit goes
 * through a TPresetState: CollectState reads all widgets into one, the state does the conversion
 * or merge, and ShowState writes the result back while FShowing blocks the unit-change handlers. A
 * programming run starts in StartClick and goes one step per UpdateTimer shot in RunNextStep. Each
 * step sends one request and records its code in FAwaitedCode, with StallTimer armed. Device
 * packets arrive through FBinding, are copied, and are queued into HandleAnswer. HandleAnswer
 * accepts only the awaited code before it schedules the next step; a ReadAllSettings record fills
 * EE and H2S_mode for ShowReadout.
 */
#include "PresetForm.h"

#include "AppState.h"
#include "BusyWork.h"
#include "Catalogue.h"
#include "CoefRows.h"
#include "ConnectInfo.h"
#include "ConversionError.h"
#include "FSpinEdit.h"
#include "GasSettingsMessage.h"
#include "MdiHost.h"
#include "Options.h"
#include "ProgramEvents.h"
#include "SpinEdit.h"
#include "UserLocale.h"
#include "ZMlinkUSB.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <string_view>

using ulk::TDefaultCoefSet;
using ulk::TPresetState;

namespace
{

// Client size applied by setFixedSize at the end of BuildUi; layouts and fixed widths below are
// sized to fit inside it.
constexpr int kClientWidth = 1270;
constexpr int kClientHeight = 551;
// Extraction mark for ulk::kAlarmOrderMessage (protocol code has no Qt).
[[maybe_unused]] const char *const kAlarmOrderMark =
    QT_TRANSLATE_NOOP("TPresetForm", "Alarm2 threshold cannot be below Alarm1");

// A function-local static, so it exists before first use. It stays empty until
// SetPresetFileChooser fills it, and ChoosePresetFile shows its own QFileDialog while it is empty.
ulk::TPresetFileChooser &Chooser()
{
    static ulk::TPresetFileChooser chooser;
    return chooser;
}

// Takes the date and time fields as if they were UTC, so the stored milliseconds encode the
// reading itself. For example, 10:00 on a given day maps to that day's 10:00 UTC in any system
// time zone.
ulk::LocalTime ToLocal(const QDateTime &dt)
{
    // Device times are wall-clock readings: no time zone is applied.
    const QDateTime wall(dt.date(), dt.time(), Qt::UTC);
    return ulk::LocalTime{std::chrono::milliseconds(wall.toMSecsSinceEpoch())};
}

// Inverse of ToLocal: reads the fields back in UTC and builds a QDateTime with the same date and
// time in the default spec, so ToLocal(FromLocal(t)) gives t again.
QDateTime FromLocal(ulk::LocalTime t)
{
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(t.time_since_epoch().count(), Qt::UTC);
    return QDateTime(wall.date(), wall.time());
}

// Items go in range order, so an item's position is the index that CollectState stores and
// ShowState restores. Each item is decoded as UTF-8 with its explicit length, so no terminator is
// needed.
template <class Items> QComboBox *NewCombo(QWidget *parent, const char *name, const Items &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (std::string_view item : items)
        c->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
    return c;
}

// Digits and increment set here are defaults only; PutFloat later replaces the digits from the
// state's TFloatSpin.
TFSpinEdit *NewFloatSpin(QWidget *parent, const char *name, int digits, float increment)
{
    auto *e = new TFSpinEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetDigits(digits);
    e->SetIncrement(increment);
    e->setMinimumWidth(72);
    return e;
}

TSpinEdit *NewIntSpin(QWidget *parent, const char *name)
{
    auto *e = new TSpinEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(72);
    return e;
}

QCheckBox *NewCheck(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Limits and digits are always applied, even when the value is invalid. A valid value is written
// only when the current text does not already parse to it or the edit would not accept it
// unchanged. This keeps a user's "1.5" from being rewritten to "1.50" on every ShowState.
void PutFloat(TFSpinEdit *edit, const ulk::TFloatSpin &spin)
{
    edit->SetMinValue(spin.Limits.Min);
    edit->SetMaxValue(spin.Limits.Max);
    edit->SetDigits(spin.Digits);
    if (!spin.Valid)
        return; // the user's text stays for the user to correct
    if (edit->TryValue() == spin.Value && edit->CheckValue(spin.Value) == spin.Value)
        return; // keep the text as typed
    edit->SetValue(spin.Value);
}

// When the text does not parse, the spin is marked invalid and carries the raw text instead of a
// value. PutFloat then leaves that text in place, and the state can report it.
ulk::TFloatSpin GetFloat(const TFSpinEdit *edit)
{
    ulk::TFloatSpin spin;
    spin.Limits = {edit->MinValue(), edit->MaxValue()};
    spin.Digits = edit->Digits();
    if (const std::optional<float> v = edit->TryValue()) {
        spin.Value = *v;
    } else {
        spin.Valid = false;
        spin.InvalidText = edit->text().toStdString();
    }
    return spin;
}

// Bounds come before the value, so the value is judged against the new range rather than the
// edit's previous one.
void PutInt(TSpinEdit *edit, const ulk::TIntSpin &spin)
{
    edit->SetBounds(spin.Limits.Min, spin.Limits.Max);
    edit->SetValue(spin.Value);
}

ulk::TIntSpin GetInt(const TSpinEdit *edit)
{
    ulk::TIntSpin spin;
    spin.Limits = {edit->minimum(), edit->maximum()};
    spin.Value = edit->Value();
    return spin;
}

// Sets the index only when it differs, so ShowState causes no index change on a combo whose
// selection already matches.
void PutIndex(QComboBox *combo, int index)
{
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

// One row per label from CoefLabels. Column 0 holds the caption, flagged enabled only, so it
// cannot be edited or selected. Column 1 gets an empty editable item that GridTexts and PutGrid
// use.
void SetupGrid(QTableWidget *grid, ulk::CoefTable table)
{
    const auto labels = ulk::CoefLabels(table);
    grid->setColumnCount(2);
    grid->setRowCount(int(labels.size()));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setColumnWidth(0, 48);
    // Long coefficients show their leading digits rather than an ellipsis.
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < int(labels.size()); ++row) {
        auto *label =
            new QTableWidgetItem(QString::fromLatin1(labels[row].data(), qsizetype(labels[row].size())));
        label->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, 0, label);
        grid->setItem(row, 1, new QTableWidgetItem);
    }
    if (table == ulk::CoefTable::O2)
        grid->setRowHidden(ulk::kCoefO2HiddenRow, true); // carried, never shown
}

// Returns exactly one string per row, hidden rows included, using an empty string where a row has
// no value item. The vector length therefore always equals the row count.
std::vector<QString> GridTexts(const QTableWidget *grid)
{
    std::vector<QString> texts;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, 1);
        texts.push_back(item ? item->text() : QString());
    }
    return texts;
}

// Writes min(row count, texts size) rows. Extra texts are ignored, and rows past the end of texts
// keep their contents. Text is set only when it changes, so itemChanged, and with it the tooltip
// update, fires only for real changes.
void PutGrid(QTableWidget *grid, const std::vector<QString> &texts)
{
    for (int row = 0; row < grid->rowCount() && row < int(texts.size()); ++row) {
        QTableWidgetItem *item = grid->item(row, 1);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, 1, item);
        }
        if (item->text() != texts[row])
            item->setText(texts[row]);
    }
}

} // namespace

namespace ulk
{

// Replaces the one chooser used by every preset window; an empty chooser brings back the built-in
// dialog.
void SetPresetFileChooser(TPresetFileChooser chooser)
{
    Chooser() = std::move(chooser);
}

// Returns an empty string when nothing is chosen; both callers treat that as no action. On save,
// the name comes back with the preset extension ensured, while an opened name is returned as
// selected.
QString ChoosePresetFile(QWidget *parent, TPresetDialog kind)
{
    if (Chooser())
        return Chooser()(parent, kind);
    const bool save = kind == TPresetDialog::Save;
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("SavePresetDialog") : QStringLiteral("OpenPresetDialog"));
    dialog.setWindowTitle(save ? QCoreApplication::translate("TPresetForm", "Save preset")
                               : QCoreApplication::translate("TPresetForm", "Open preset"));
    dialog.setNameFilter(QCoreApplication::translate("TPresetForm", "Presets") + QStringLiteral(" (*.prs)"));
    dialog.setDefaultSuffix(QStringLiteral("prs"));
    dialog.setDirectory(SoftStatus.PresetDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Saving over a preset replaces it without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A rejected dialog or an empty selection both give an empty result, so constFirst below
    // always has an element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString name = dialog.selectedFiles().constFirst();
    return save ? WithPresetExtension(name) : name;
}

} // namespace ulk

// The timers must exist before FormCreate, since it resets the run state. BuildUi must come before
// FormCreate because FormCreate and ShowState use every widget it creates. The busy probe reports
// this window as busy for as long as a programming run is in progress.
TPresetForm::TPresetForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PresetForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Manufacturing"));
    // The window keeps its fixed client size: a compact font fits every
    // caption and all four tables in it.
    QFont compact = font();
    // qMin only lowers the size: a font already at 8 pt or smaller is kept as it is.
    compact.setPointSizeF(qMin(compact.pointSizeF(), 8.0));
    setFont(compact);
    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    // Used as a short deferral rather than a repeating timer: UpdateTimerTimer stops it on each
    // timeout, so each start gives one shot after 100 ms.
    UpdateTimer->setInterval(100);
    connect(UpdateTimer, &QTimer::timeout, this, &TPresetForm::UpdateTimerTimer);
    StallTimer = new QTimer(this);
    // Single-shot stall guard. Its interval here is only the default, because RunNextStep restarts
    // it with a per-step timeout.
    StallTimer->setSingleShot(true);
    StallTimer->setInterval(int(ulk::kStepStallTimeout.count()));
    connect(StallTimer, &QTimer::timeout, this, &TPresetForm::StepStalled);
    BuildUi();
    FormCreate();
    ulk::RegisterBusyProbe(this, [this] { return SendSteps.Running(); });
}

TPresetForm::~TPresetForm()
{
    // Detaching here as well as in closeEvent means no device callback can reach the window once
    // it is destroyed, however it goes away.
    DetachLink();
}

// Each channel is a sub-group whose first row holds an enable box and two alarm edits, followed by
// that channel's lists. The enable boxes and the three unit combos are wired at the end.
QWidget *TPresetForm::BuildGasGroup()
{
    auto *gas = new QGroupBox(tr("Gas settings"), this);
    gas->setObjectName(QStringLiteral("GasGroupBox"));
    auto *v = new QVBoxLayout(gas);
    v->setSpacing(0);
    v->setContentsMargins(6, 2, 6, 2);

    auto *heads = new QHBoxLayout;
    heads->setContentsMargins(6, 0, 6, 0);
    heads->setSpacing(2);
    // 76 = the enable box's fixed 72 px plus the row spacing of 4, so the two captions sit over
    // the alarm edits.
    heads->addSpacing(76);
    auto *h1 = new QLabel(tr("Alarm1 Thresold"), gas);
    auto *h2 = new QLabel(tr("Alarm2 Thresold"), gas);
    h1->setFixedWidth(90);
    h2->setFixedWidth(90);
    heads->addWidget(h1);
    heads->addWidget(h2);
    heads->addStretch();
    v->addLayout(heads);

    // One group per channel: enable box, the two alarms, then its lists.
    auto channel = [&](const QString &caption, QCheckBox *box, QWidget *a1, QWidget *a2) {
        auto *g = new QGroupBox(caption, gas);
        auto *lines = new QVBoxLayout(g);
        lines->setContentsMargins(6, 0, 6, 1);
        lines->setSpacing(1);
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        lines->addLayout(row);
        box->setFixedWidth(72);
        a1->setFixedWidth(86);
        a2->setFixedWidth(86);
        row->addWidget(box);
        row->addWidget(a1);
        row->addWidget(a2);
        v->addWidget(g);
        return std::pair{g, row};
    };
    auto labelled = [&](QHBoxLayout *row, QWidget *owner, const QString &text, QWidget *w) {
        auto *l = new QLabel(text, owner);
        l->setBuddy(w);
        row->addWidget(l);
        row->addWidget(w);
    };

    // The bias of a cell goes on a second line of its group.
    auto BiasLine = [&](QGroupBox *g, QComboBox *bias, QCheckBox *negative) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        // Same 72 + 4 indent as the header, lining the bias list up under the first alarm edit.
        line->addSpacing(72 + 4);
        labelled(line, g, tr("Bias:"), bias);
        line->addSpacing(8);
        line->addWidget(negative);
        line->addStretch();
        // The cast holds because every group passed here got a QVBoxLayout inside channel.
        static_cast<QVBoxLayout *>(g->layout())->addLayout(line);
    };
    CheckBoxCH4 = NewCheck(gas, "CheckBoxCH4", QString());
    Alarm1CH4Edit = NewFloatSpin(gas, "Alarm1CH4Edit", 2, 0.05f);
    Alarm2CH4Edit = NewFloatSpin(gas, "Alarm2CH4Edit", 2, 0.05f);
    auto [ch4, ch4Row] = channel(tr("CH4"), CheckBoxCH4, Alarm1CH4Edit, Alarm2CH4Edit);
    CH4TypeCombo = NewCombo(ch4, "CH4TypeCombo", ulk::kPresetCH4TypeItems);
    CH4Dimension = NewCombo(ch4, "CH4Dimension", ulk::kPresetCH4UnitItems);
    ch4Row->addWidget(CH4TypeCombo);
    ch4Row->addWidget(CH4Dimension);
    ch4Row->addStretch();

    CheckBoxCO2 = NewCheck(gas, "CheckBoxCO2", QString());
    Alarm1CO2Edit = NewFloatSpin(gas, "Alarm1CO2Edit", 2, 0.01f);
    Alarm2CO2Edit = NewFloatSpin(gas, "Alarm2CO2Edit", 2, 0.01f);
    auto [custom, customRow] = channel(tr("Custom"), CheckBoxCO2, Alarm1CO2Edit, Alarm2CO2Edit);
    CO2SensorType = NewCombo(custom, "CO2SensorType", ulk::kPresetSensorTypeItems);
    CHEM3SensorAMP = NewCombo(custom, "CHEM3SensorAMP", ulk::kAmplifierItems);
    CHEM3Bias = NewCombo(custom, "CHEM3Bias", ulk::kBiasItems);
    chkChem3BiasNegative = NewCheck(custom, "chkChem3BiasPos", tr("Bias Negative"));
    CO2SensorType->setFixedWidth(58);
    CHEM3SensorAMP->setFixedWidth(76);
    CHEM3Bias->setFixedWidth(48);
    customRow->addWidget(CO2SensorType);
    customRow->addWidget(CHEM3SensorAMP);
    customRow->addStretch();
    BiasLine(custom, CHEM3Bias, chkChem3BiasNegative);

    CheckBoxCO = NewCheck(gas, "CheckBoxCO", QString());
    Alarm1COEdit = NewIntSpin(gas, "Alarm1COEdit");
    Alarm2COEdit = NewIntSpin(gas, "Alarm2COEdit");
    auto [co, coRow] = channel(tr("CO"), CheckBoxCO, Alarm1COEdit, Alarm2COEdit);
    ComboBoxRangeCO = NewCombo(co, "ComboBoxRangeCO", ulk::kRangeCOItems);
    CODimension = NewCombo(co, "CODimension", ulk::kPpmUnitItems);
    COTitle = NewCombo(co, "COTitle", ulk::kPresetCOTitleItems);
    coRow->addWidget(ComboBoxRangeCO);
    coRow->addWidget(CODimension);
    coRow->addWidget(COTitle);
    coRow->addStretch();

    CheckBoxO2 = NewCheck(gas, "CheckBoxO2", QString());
    Alarm1O2Edit = NewFloatSpin(gas, "Alarm1O2Edit", 1, 0.1f);
    Alarm2O2Edit = NewFloatSpin(gas, "Alarm2O2Edit", 1, 0.1f);
    auto [o2, o2Row] = channel(tr("O2"), CheckBoxO2, Alarm1O2Edit, Alarm2O2Edit);
    (void)o2;
    o2Row->addStretch();

    CheckBoxH2S = NewCheck(gas, "CheckBoxH2S", QString());
    Alarm1H2SEdit = NewFloatSpin(gas, "Alarm1H2SEdit", 1, 1.0f);
    Alarm2H2SEdit = NewFloatSpin(gas, "Alarm2H2SEdit", 1, 0.1f);
    auto [h2s, h2sRow] = channel(tr("H2S"), CheckBoxH2S, Alarm1H2SEdit, Alarm2H2SEdit);
    H2SGroupBox = h2s;
    H2SGroupBox->setObjectName(QStringLiteral("H2SGroupBox"));
    H2SSensorAMP = NewCombo(h2s, "H2SSensorAMP", ulk::kAmplifierItems);
    H2SDimension = NewCombo(h2s, "H2SDimension", ulk::kPpmUnitItems);
    H2SBias = NewCombo(h2s, "H2SBias", ulk::kBiasItems);
    chkH2SBiasNegative = NewCheck(h2s, "chkBiasPos", tr("Bias Negative"));
    H2SSensorAMP->setFixedWidth(76);
    H2SDimension->setFixedWidth(58);
    H2SBias->setFixedWidth(48);
    h2sRow->addWidget(H2SSensorAMP);
    h2sRow->addWidget(H2SDimension);
    h2sRow->addStretch();
    BiasLine(h2s, H2SBias, chkH2SBiasNegative);

    auto *misc = new QHBoxLayout;
    LogPeriodEdit = NewIntSpin(gas, "LogPeriodEdit");
    LangComboBox = new QComboBox(gas);
    LangComboBox->setObjectName(QStringLiteral("LangComboBox"));
    LangComboBox->addItems({tr("Polish"), tr("English"), tr("Russian")});
    labelled(misc, gas, tr("Log interval, sec.:"), LogPeriodEdit);
    misc->addSpacing(16);
    labelled(misc, gas, tr("Language:"), LangComboBox);
    misc->addStretch();
    v->addLayout(misc);

    // Each box's caption follows its checked state on every toggle.
    for (QCheckBox *box : {CheckBoxCH4, CheckBoxCO2, CheckBoxCO, CheckBoxO2, CheckBoxH2S})
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxCH4Click(box); });
    // Conversions run only for user changes. While ShowState is writing widgets, FShowing is true
    // and the handler is skipped. Without this guard, a handler calling ShowState that changes a
    // dimension combo would start another conversion.
    auto unitChange = [this](QComboBox *list, void (TPresetForm::*handler)()) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, handler] {
            if (!FShowing)
                (this->*handler)();
        });
    };
    unitChange(CH4Dimension, &TPresetForm::CH4DimensionChange);
    unitChange(CODimension, &TPresetForm::CODimensionChange);
    unitChange(H2SDimension, &TPresetForm::H2SDimensionChange);
    return gas;
}

QWidget *TPresetForm::BuildManufacturingGroup()
{
    // Manufacturing options, production date and the start device number, laid out on a two-column
    // grid with the Start button in the last row.
    auto *g = new QGroupBox(tr(" Manufacturing "), this);
    g->setObjectName(QStringLiteral("ManufacturingGroupBox"));
    auto *grid = new QGridLayout(g);
    DisplayType = NewCheck(g, "DisplayType", tr("Display Model 2"));
    chkBattCapacity = NewCheck(g, "chkBattCapacity", tr("Set Battery Capacity 1850mAh"));
    chkCOComboSensor = NewCheck(g, "chkCOComboSensor", tr("CO-H2S Sensor Installed"));
    chkSensAutoZero = NewCheck(g, "chkSensAutoZero", tr("Sensor Auto Zero"));
    ManufDateTimePicker = new QDateTimeEdit(g);
    ManufDateTimePicker->setObjectName(QStringLiteral("ManufDateTimePicker"));
    ManufDateTimePicker->setCalendarPopup(true);
    ManufDateTimePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Dates and month names in the chosen language (digits stay ASCII in
    // every system locale); numbers keep the user's separator.
    ManufDateTimePicker->setLocale(ulk::UiLocale());
    NumEdit = NewIntSpin(g, "NumEdit");
    CheckBoxNumAutoinc = NewCheck(g, "CheckBoxNumAutoinc", tr("autoincrement"));
    StartButton = new QPushButton(tr("Start"), g);
    StartButton->setObjectName(QStringLiteral("BitBtn1"));
    StartButton->setMinimumHeight(28);

    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->addWidget(DisplayType, 0, 0);
    grid->addWidget(chkCOComboSensor, 0, 1);
    grid->addWidget(chkBattCapacity, 1, 0);
    grid->addWidget(chkSensAutoZero, 1, 1);
    auto *dateLabel = new QLabel(tr("Production date:"), g);
    dateLabel->setBuddy(ManufDateTimePicker);
    grid->addWidget(dateLabel, 2, 0);
    grid->addWidget(ManufDateTimePicker, 2, 1);
    auto *numLabel = new QLabel(tr("Start № device:"), g);
    numLabel->setBuddy(NumEdit);
    auto *numRow = new QHBoxLayout;
    numRow->addWidget(numLabel);
    numRow->addWidget(NumEdit);
    numRow->addWidget(CheckBoxNumAutoinc);
    grid->addLayout(numRow, 3, 0);
    grid->addWidget(StartButton, 3, 1);
    // StartClick checks the alarms and the link before any request is sent.
    connect(StartButton, &QPushButton::clicked, this, &TPresetForm::StartClick);
    return g;
}

QWidget *TPresetForm::BuildCoefTables()
{
    // Four coefficient groups side by side. Each of the O2, CO and H2S groups has buttons that
    // load a default set into the grids.
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // Creates a group with one grid and stores the grid through the reference into the matching
    // member. It returns the group and its layout so buttons can be added under the grid.
    auto table = [&](const QString &caption, const char *name, ulk::CoefTable kind, QTableWidget *&grid) {
        auto *g = new QGroupBox(caption, w);
        auto *v = new QVBoxLayout(g);
        v->setContentsMargins(4, 4, 4, 4);
        grid = new QTableWidget(g);
        grid->setObjectName(QLatin1String(name));
        SetupGrid(grid, kind);
        // A value longer than its cell shows whole in its tooltip.
        connect(grid, &QTableWidget::itemChanged, grid, [](QTableWidgetItem *item) {
            // Only value cells (column 1) get tooltips; the comparison skips setting a tooltip
            // that already matches.
            if (item->column() == 1 && item->toolTip() != item->text())
                item->setToolTip(item->text());
        });
        v->addWidget(grid, 1);
        h->addWidget(g, 1);
        return std::pair{g, v};
    };
    auto button = [&](QVBoxLayout *v, QWidget *owner, const char *name, const QString &text,
                      TDefaultCoefSet set) {
        auto *b = new QPushButton(text, owner);
        b->setObjectName(QLatin1String(name));
        // Each button captures its own set, and all of them go through ApplyDefaultSet.
        connect(b, &QPushButton::clicked, this, [this, set] { ApplyDefaultSet(set); });
        v->addWidget(b);
        return b;
    };

    auto [o2, o2v] = table(tr(" Coef. O2"), "StringGridO2", ulk::CoefTable::O2, StringGridO2);
    DefaultO2_4OXVButton =
        button(o2v, o2, "BitBtnDefaultO2", tr("Set default O2 coef. (4OXV)"), TDefaultCoefSet::O2_4OXV);
    DefaultO2_O2A3Button =
        button(o2v, o2, "BitBtn2", tr("Set default O2 coef. (O2-A3)"), TDefaultCoefSet::O2_O2A3);
    DefaultO2_S4OXButton =
        button(o2v, o2, "BitBtn3", tr("Set default O2 coef. (S+4OX)"), TDefaultCoefSet::O2_S4OX);

    auto [co, cov] = table(tr(" Coef. CO"), "StringGridCO", ulk::CoefTable::CO, StringGridCO);
    DefaultCO_COAFButton =
        button(cov, co, "BitBtnDefaultCO", tr("Set default CO coef. (COAF)"), TDefaultCoefSet::CO_COAF);
    DefaultCO_ZM4COButton =
        button(cov, co, "BitBtn4", tr("Set default CO coef. (ZM+4CO)"), TDefaultCoefSet::CO_ZM4CO);
    DefaultCO_ZM4DTButton =
        button(cov, co, "BitBtn5", tr("Set default CO coef. (ZM+4DT)"), TDefaultCoefSet::CO_ZM4DT);

    auto [h2s, h2sv] = table(tr(" Coef. H2S"), "StringGridH2S", ulk::CoefTable::H2S, StringGridH2S);
    CoefH2SGroupBox = h2s;
    CoefH2SGroupBox->setObjectName(QStringLiteral("CoefH2SGroupBox"));
    DefaultH2S_ZM4DTButton = button(h2sv, h2s, "BitBtn2BitBtnDefaultH2S",
                                    tr("Set default H2S coef.  (ZM+4DT)"), TDefaultCoefSet::H2S_ZM4DT);

    auto [chem3, chem3v] =
        table(tr(" Coef. CHEM3"), "StringGridChem3", ulk::CoefTable::CHEM3, StringGridChem3);
    // No default set for CHEM3: a narrower table.
    h->setStretchFactor(chem3, 0);
    chem3->setFixedWidth(126);
    // Adds space the height of one button, so the CHEM3 grid ends level with the H2S grid, which
    // has a single button under it.
    chem3v->addSpacing(DefaultH2S_ZM4DTButton->sizeHint().height());
    return w;
}

void TPresetForm::BuildUi()
{
    // Toolbar on top, body in the middle and status bar below. The left column is fixed at 536 px
    // and the coefficient tables take the rest of the width.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PresetToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionPresetOpen = new QAction(tr("&Open preset"), this);
    ActionPresetOpen->setObjectName(QStringLiteral("ActionPresetOpen"));
    ActionPresetSave = new QAction(tr("&Save preset"), this);
    ActionPresetSave->setObjectName(QStringLiteral("ActionPresetSave"));
    connect(ActionPresetOpen, &QAction::triggered, this, &TPresetForm::ActionPresetOpenExecute);
    connect(ActionPresetSave, &QAction::triggered, this, &TPresetForm::ActionPresetSaveExecute);
    bar->addAction(ActionPresetOpen);
    bar->addAction(ActionPresetSave);
    root->addWidget(bar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 2, 6, 2);
    auto *leftSide = new QWidget(this);
    leftSide->setFixedWidth(536);
    auto *left = new QVBoxLayout(leftSide);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    left->addWidget(BuildGasGroup());
    left->addWidget(BuildManufacturingGroup());
    left->addStretch();
    body->addWidget(leftSide);
    body->addWidget(BuildCoefTables(), 1);
    root->addLayout(body, 1);

    PresetStatusBar = new QStatusBar(this);
    PresetStatusBar->setObjectName(QStringLiteral("PresetStatusBar"));
    PresetStatusBar->setSizeGripEnabled(false);
    // Two status panels, 200 and 50 px wide. SetStatus writes both of them, and StatusPanelText
    // reads them back by index 0 or 1.
    for (int i = 0; i < 2; ++i) {
        FPanel[i] = new QLabel(PresetStatusBar);
        FPanel[i]->setObjectName(QStringLiteral("PresetStatusPanel%1").arg(i + 1));
        FPanel[i]->setFixedWidth(i == 0 ? 200 : 50);
        PresetStatusBar->addWidget(FPanel[i]);
    }
    root->addWidget(PresetStatusBar);
    setFixedSize(kClientWidth, kClientHeight);
}

void TPresetForm::FormCreate()
{
    // Resets the link pointer and the timer job; SendSteps.Start() is used the same way later to
    // clear the step sequence.
    CI = nullptr;
    UpdateTimerTag = TPresetTimerJob::None;
    SendSteps.Start();
    ManufDateTimePicker->setDateTime(QDateTime::currentDateTime());
    // The initial state carries the current time, and the date editor is already set to now, so
    // ShowState finds the date unchanged.
    ShowState(TPresetState::Created(ToLocal(QDateTime::currentDateTime())));
    for (QComboBox *list : {CO2SensorType, CODimension, H2SDimension})
        list->setCurrentIndex(ulk::kNoSelection);
    // toggled fires only on a change, so each caption is set here once for the initial checked
    // state.
    for (QCheckBox *box : {CheckBoxCH4, CheckBoxCO2, CheckBoxCO, CheckBoxO2, CheckBoxH2S})
        CheckBoxCH4Click(box);
}

// ---- values ----

TPresetState TPresetForm::CollectState() const
{
    // Takes a full snapshot of the widgets. The three dimension-selection members do not come from
    // a widget: they are kept on the form and round-trip through the state.
    TPresetState s;
    s.CH4Enabled = CheckBoxCH4->isChecked();
    s.Alarm1CH4 = GetFloat(Alarm1CH4Edit);
    s.Alarm2CH4 = GetFloat(Alarm2CH4Edit);
    s.CH4Type = CH4TypeCombo->currentIndex();
    s.CH4Dimension = CH4Dimension->currentIndex();
    s.CO2Enabled = CheckBoxCO2->isChecked();
    s.Alarm1CO2 = GetFloat(Alarm1CO2Edit);
    s.Alarm2CO2 = GetFloat(Alarm2CO2Edit);
    s.CO2SensorType = CO2SensorType->currentIndex();
    s.CHEM3SensorAMP = CHEM3SensorAMP->currentIndex();
    s.CHEM3Bias = CHEM3Bias->currentIndex();
    s.Chem3BiasNegative = chkChem3BiasNegative->isChecked();
    s.COEnabled = CheckBoxCO->isChecked();
    s.Alarm1CO = GetInt(Alarm1COEdit);
    s.Alarm2CO = GetInt(Alarm2COEdit);
    s.RangeCO = ComboBoxRangeCO->currentIndex();
    s.CODimension = CODimension->currentIndex();
    s.COTitle = COTitle->currentIndex();
    s.O2Enabled = CheckBoxO2->isChecked();
    s.Alarm1O2 = GetFloat(Alarm1O2Edit);
    s.Alarm2O2 = GetFloat(Alarm2O2Edit);
    s.H2SEnabled = CheckBoxH2S->isChecked();
    s.Alarm1H2S = GetFloat(Alarm1H2SEdit);
    s.Alarm2H2S = GetFloat(Alarm2H2SEdit);
    s.H2SSensorAMP = H2SSensorAMP->currentIndex();
    s.H2SDimension = H2SDimension->currentIndex();
    s.H2SBias = H2SBias->currentIndex();
    s.H2SBiasNegative = chkH2SBiasNegative->isChecked();
    s.LogPeriod = GetInt(LogPeriodEdit);
    s.Language = LangComboBox->currentIndex();
    s.DisplayModel2 = DisplayType->isChecked();
    s.BattCapacity1850 = chkBattCapacity->isChecked();
    s.COComboSensor = chkCOComboSensor->isChecked();
    s.SensAutoZero = chkSensAutoZero->isChecked();
    // Stored as a wall-clock reading through ToLocal, with no time-zone shift.
    s.ManufDate = ToLocal(ManufDateTimePicker->dateTime());
    s.DeviceNum = GetInt(NumEdit);
    s.AutoIncrement = CheckBoxNumAutoinc->isChecked();
    s.CoefO2 = GridTexts(StringGridO2);
    s.CoefCO = GridTexts(StringGridCO);
    s.CoefH2S = GridTexts(StringGridH2S);
    s.CoefCHEM3 = GridTexts(StringGridChem3);
    // Kept as unsigned on the form and as int in the state; ShowState converts them back.
    s.CH4DimensionSelected = int(CH4DimensionSelected);
    s.CODimensionSelected = int(CODimensionSelected);
    s.H2SDimensionSelected = int(H2SDimensionSelected);
    return s;
}

void TPresetForm::ShowState(const TPresetState &s)
{
    // The flag covers every write below, so index changes made here never start a unit conversion.
    // The checkbox toggled signals still fire and update the captions.
    FShowing = true;
    CheckBoxCH4->setChecked(s.CH4Enabled);
    PutFloat(Alarm1CH4Edit, s.Alarm1CH4);
    PutFloat(Alarm2CH4Edit, s.Alarm2CH4);
    PutIndex(CH4TypeCombo, s.CH4Type);
    PutIndex(CH4Dimension, s.CH4Dimension);
    CheckBoxCO2->setChecked(s.CO2Enabled);
    PutFloat(Alarm1CO2Edit, s.Alarm1CO2);
    PutFloat(Alarm2CO2Edit, s.Alarm2CO2);
    PutIndex(CO2SensorType, s.CO2SensorType);
    PutIndex(CHEM3SensorAMP, s.CHEM3SensorAMP);
    PutIndex(CHEM3Bias, s.CHEM3Bias);
    chkChem3BiasNegative->setChecked(s.Chem3BiasNegative);
    CheckBoxCO->setChecked(s.COEnabled);
    PutInt(Alarm1COEdit, s.Alarm1CO);
    PutInt(Alarm2COEdit, s.Alarm2CO);
    PutIndex(ComboBoxRangeCO, s.RangeCO);
    PutIndex(CODimension, s.CODimension);
    PutIndex(COTitle, s.COTitle);
    CheckBoxO2->setChecked(s.O2Enabled);
    PutFloat(Alarm1O2Edit, s.Alarm1O2);
    PutFloat(Alarm2O2Edit, s.Alarm2O2);
    CheckBoxH2S->setChecked(s.H2SEnabled);
    PutFloat(Alarm1H2SEdit, s.Alarm1H2S);
    PutFloat(Alarm2H2SEdit, s.Alarm2H2S);
    PutIndex(H2SSensorAMP, s.H2SSensorAMP);
    PutIndex(H2SDimension, s.H2SDimension);
    PutIndex(H2SBias, s.H2SBias);
    chkH2SBiasNegative->setChecked(s.H2SBiasNegative);
    PutInt(LogPeriodEdit, s.LogPeriod);
    PutIndex(LangComboBox, s.Language);
    DisplayType->setChecked(s.DisplayModel2);
    chkBattCapacity->setChecked(s.BattCapacity1850);
    chkCOComboSensor->setChecked(s.COComboSensor);
    chkSensAutoZero->setChecked(s.SensAutoZero);
    // Compared as wall-clock readings, so the editor is rewritten only when the shown date or time
    // really differs.
    if (ToLocal(ManufDateTimePicker->dateTime()) != s.ManufDate)
        ManufDateTimePicker->setDateTime(FromLocal(s.ManufDate));
    PutInt(NumEdit, s.DeviceNum);
    CheckBoxNumAutoinc->setChecked(s.AutoIncrement);
    PutGrid(StringGridO2, s.CoefO2);
    PutGrid(StringGridCO, s.CoefCO);
    PutGrid(StringGridH2S, s.CoefH2S);
    PutGrid(StringGridChem3, s.CoefCHEM3);
    CH4DimensionSelected = std::uint32_t(s.CH4DimensionSelected);
    CODimensionSelected = std::uint32_t(s.CODimensionSelected);
    H2SDimensionSelected = std::uint32_t(s.H2SDimensionSelected);
    FShowing = false;
}

// ---- handlers ----

void TPresetForm::CheckBoxCH4Click(QCheckBox *box)
{
    // Shared by all five enable boxes; the caption reflects only the box's current checked state.
    box->setText(box->isChecked() ? tr("Enabled") : tr("Disabled"));
}

void TPresetForm::CH4DimensionChange()
{
    // The conversion works on a snapshot. If it throws, the message is shown and the snapshot is
    // dropped, so the widgets keep the values they had before the unit change.
    TPresetState s = CollectState();
    try {
        s.CH4DimensionChange();
    } catch (const ulk::ConversionError &e) {
        ShowMessage(QMessageBox::Critical, QString::fromStdString(e.what()));
        return;
    }
    ShowState(s);
}

void TPresetForm::CODimensionChange()
{
    TPresetState s = CollectState();
    // No ConversionError is caught here, unlike the CH4 and H2S handlers.
    s.CODimensionChange();
    ShowState(s);
}

void TPresetForm::H2SDimensionChange()
{
    TPresetState s = CollectState();
    try {
        s.H2SDimensionChange();
    } catch (const ulk::ConversionError &e) {
        ShowMessage(QMessageBox::Critical, QString::fromStdString(e.what()));
        return;
    }
    ShowState(s);
}

void TPresetForm::ApplyDefaultSet(TDefaultCoefSet set)
{
    // Only the O2, CO and H2S grids are written back from the state; the CHEM3 grid and the other
    // widgets are left untouched.
    TPresetState s = CollectState();
    s.ApplyDefaultSet(set);
    PutGrid(StringGridO2, s.CoefO2);
    PutGrid(StringGridCO, s.CoefCO);
    PutGrid(StringGridH2S, s.CoefH2S);
}

void TPresetForm::ActionPresetOpenExecute()
{
    const QString name = ulk::ChoosePresetFile(this, ulk::TPresetDialog::Open);
    if (name.isEmpty())
        return;
    // The file is read with the user's decimal separator, and a failed read only shows its error
    // text.
    const ulk::TPresetReadResult r = ulk::LoadPresetFile(name, QLatin1Char(ulk::UserDecimalSeparator()));
    if (!r.Ok) {
        ShowMessage(QMessageBox::Critical, r.Error);
        return;
    }
    // The loaded preset is applied on top of a snapshot of the current widgets, with the current
    // H2S_mode, and the result is shown.
    TPresetState s = CollectState();
    s.ApplyPreset(r.Doc, H2S_mode);
    ShowState(s);
    // Kept for the record of the next run.
    FPresetFile = name;
    // The file name and raw bytes are passed to PublishProgrammingStart by StartClick.
    FPresetBytes = r.Bytes;
}

void TPresetForm::ActionPresetSaveExecute()
{
    const QString name = ulk::ChoosePresetFile(this, ulk::TPresetDialog::Save);
    if (name.isEmpty())
        return;
    ulk::TPresetDoc doc;
    try {
        // Any ConversionError stops the save before a file is written.
        doc = CollectState().ToPreset(H2S_mode);
    } catch (const ulk::ConversionError &e) {
        ShowMessage(QMessageBox::Critical, QString::fromStdString(e.what()));
        return;
    }
    QString error;
    if (!ulk::SavePresetFile(ulk::WithPresetExtension(name), doc, QLatin1Char(ulk::UserDecimalSeparator()),
                             &error))
        ShowMessage(QMessageBox::Critical, error);
}

void TPresetForm::StartClick()
{
    // Checks run in order: alarm order, which can throw ConversionError, then link availability.
    // Nothing is reset or sent unless all of them pass.
    const TPresetState s = CollectState();
    bool ordered = false;
    try {
        ordered = s.AlarmOrderValid();
    } catch (const ulk::ConversionError &) {
        ShowMessage(QMessageBox::Critical, ulk::ConversionErrorText());
        return;
    }
    if (!ordered) {
        // The message id is marked for translation near the top of this file, so tr finds it at
        // run time.
        ShowMessage(QMessageBox::NoIcon, tr(ulk::kAlarmOrderMessage));
        return;
    }
    if (!LinkAvailable()) {
        SetStatus(tr("Device removed"), QString());
        return;
    }
    SetStatus(QString(), QString());
    // Stops any pending stall, restarts the step sequence and clears the awaited code, so an
    // answer left over from a previous run cannot advance this one.
    StallTimer->stop();
    SendSteps.Start();
    FAwaitedCode.reset();
    ulk::PublishProgrammingStart(CI->Detector(), ulk::TOrigin::PresetWindow, FPresetFile, FPresetBytes,
                                 NumEdit->value());
    // The first step runs one UpdateTimer shot later, through UpdateTimerTimer and RunNextStep.
    UpdateTimerTag = TPresetTimerJob::NextStep;
    UpdateTimer->start();
}

void TPresetForm::UpdateTimerTimer()
{
    // Stopping first turns the repeating timer into a single shot per start.
    UpdateTimer->stop();
    // Only ShowReadout is matched by name, so the NextStep tag and any other tag run RunNextStep.
    if (UpdateTimerTag == TPresetTimerJob::ShowReadout)
        ShowReadout();
    else
        RunNextStep();
    UpdateTimerTag = TPresetTimerJob::None;
}

void TPresetForm::ShowReadout()
{
    // EE and H2S_mode come from the last accepted ReadAllSettings record in HandleAnswer. The
    // readout is merged into a snapshot and shown, and then the H2S-only widgets are shown or
    // hidden.
    TPresetState s = CollectState();
    s.ShowReadout(EE, H2S_mode, ulk::UserDecimalSeparator());
    ShowState(s);
    SetH2SVisible(H2S_mode);
}

void TPresetForm::SetH2SVisible(bool visible)
{
    // These six widgets are the ones that follow H2S_mode.
    for (QWidget *w : std::initializer_list<QWidget *>{DisplayType, chkCOComboSensor, chkSensAutoZero,
                                                       H2SGroupBox, CoefH2SGroupBox, DefaultH2S_ZM4DTButton})
        w->setVisible(visible);
}

void TPresetForm::RunNextStep()
{
    // Advance may change the snapshot, for example the device number at the end of a run. When it
    // reports that nothing ran, the status and timers are left as they are.
    TPresetState s = CollectState();
    const auto step = SendSteps.Advance(s, EE, H2S_mode, ulk::LocalNow());
    if (!step.Ran)
        return;
    SetStatus(ulk::StepCaption(step.Step), QString());
    if (step.ConversionFailed) {
        PublishEnd(false, ulk::ConversionErrorText());
        ShowMessage(QMessageBox::Critical, ulk::ConversionErrorText());
        return;
    }
    if (!step.Message) { // Done: the device number may have advanced
        // Only the device number is written back from the advanced snapshot before the end of the
        // run is published.
        PutInt(NumEdit, s.DeviceNum);
        PublishEnd(true, ulk::StepCaption(step.Step));
        return;
    }
    // The code is recorded before sending. HandleAnswer ignores every answer whose first byte
    // differs, and a failed send clears it again.
    FAwaitedCode = step.Message->Code;
    if (!Send(*step.Message)) {
        FAwaitedCode.reset();
        // When the link dropped during the send, the status says the device was removed instead of
        // naming the step.
        SetStatus(FLinkGone ? tr("Device removed") : ulk::StepCaption(step.Step), ulk::StepErrorText());
        PublishStep(false, ulk::StepErrorText());
        return;
    }
    // The erase-log step waits kEraseAnswerTimeout; every other step waits kStepStallTimeout.
    StallTimer->start(
        int((step.Step == ulk::ssSendEraseLog ? ulk::kEraseAnswerTimeout : ulk::kStepStallTimeout).count()));
}

void TPresetForm::StepStalled()
{
    // A timeout that fires after the run has stopped or been reset is ignored.
    if (!SendSteps.Running())
        return;
    SetStatus(tr("%1: no answer").arg(ulk::StepCaption(SendSteps.Step())), ulk::StepErrorText());
    PublishStep(false, QStringLiteral("no answer"));
}

void TPresetForm::PublishStep(bool ok, const QString &result)
{
    // When there is no connection, an empty detector reference is published.
    const ulk::TDetectorRef detector = CI ? CI->Detector() : ulk::TDetectorRef{};
    ulk::PublishProgrammingStep(detector, SendSteps.Step(), ok, result);
    // A failed step also ends the run, with a result of the form "<step caption>: <result>", for
    // example "<caption>: no answer" from StepStalled.
    if (!ok)
        ulk::PublishProgrammingEnd(detector, false,
                                   ulk::StepCaption(SendSteps.Step()) + QStringLiteral(": ") + result);
}

void TPresetForm::PublishEnd(bool done, const QString &result)
{
    ulk::PublishProgrammingEnd(CI ? CI->Detector() : ulk::TDetectorRef{}, done, result);
}

// ---- link ----

void TPresetForm::OpenDevice(TConnectInfo *Inf)
{
    // CI is stored even when it is null. In that case nothing is connected and the window is not
    // shown. The packet binding is attached only when the entry has a link.
    CI = Inf;
    if (!Inf)
        return;
    FLinkGone = false;
    connect(Inf, &TConnectInfo::Removed, this, &TPresetForm::EntryRemoved);
    if (CI->Link)
        FBinding.Attach(CI, [this](const std::uint8_t *Packet, std::uint16_t DataSize) {
            OnDeviceData(Packet, DataSize);
        });
    ulk::ShowMdiChild(this);
    // Requests the full settings record as soon as the window opens; the answer reaches
    // HandleAnswer and schedules ShowReadout.
    Send(ulk::ReadAllSettingsRequest());
}

void TPresetForm::OnDeviceData(const std::uint8_t *Packet, std::size_t DataSize)
{
    // Null or empty packets are dropped before any copy.
    if (!Packet || DataSize == 0)
        return;
    // The bytes are copied into a QByteArray that the queued call owns. QueuedConnection then runs
    // HandleAnswer in this window's thread, in the order the packets arrived.
    const QByteArray packet(reinterpret_cast<const char *>(Packet), qsizetype(DataSize));
    QMetaObject::invokeMethod(
        this, [this, packet] { HandleAnswer(packet); }, Qt::QueuedConnection);
}

void TPresetForm::HandleAnswer(const QByteArray &packet)
{
    // The first byte is the request code; every check below reads it.
    if (packet.isEmpty())
        return;
    const auto *p = reinterpret_cast<const std::uint8_t *>(packet.constData());
    const std::size_t n = std::size_t(packet.size());
    // A settings record is handled whether or not it was awaited, and it never advances a
    // programming run.
    if (p[0] == ulk::code::ReadAllSettings) {
        // A record of neither layout is not shown and changes nothing.
        if (ulk::StoreAllSettings(p, n, EE)) {
            // The layout is told apart by length: exactly kBasicAllSettingsSize means H2S_mode is
            // false, and any other accepted length sets it to true.
            H2S_mode = n != ulk::kBasicAllSettingsSize;
            UpdateTimerTag = TPresetTimerJob::ShowReadout;
            UpdateTimer->start();
        }
        // A record of fewer than two bytes, or one whose second byte is not zero, keeps the first
        // panel's text and puts the step error text in the second panel.
        if (n < 2 || p[1] != 0)
            SetStatus(StatusPanelText(0), ulk::StepErrorText());
        return;
    }
    // Answers this window did not ask for (another window's writes on the
    // same cradle) neither start nor advance a run.
    if (!FAwaitedCode || p[0] != *FAwaitedCode)
        return;
    // The awaited code is cleared and the stall timer stopped before the answer is checked, so a
    // second copy of the same answer is ignored.
    FAwaitedCode.reset();
    StallTimer->stop();
    // A rejected answer publishes the failure and stops there; the next step is not scheduled.
    if (!ulk::TProgramSequence::AnswerAccepted(p, n)) {
        SetStatus(StatusPanelText(0), ulk::StepErrorText());
        PublishStep(false, ulk::StepErrorText());
        return;
    }
    PublishStep(true, QStringLiteral("OK"));
    UpdateTimerTag = TPresetTimerJob::NextStep;
    UpdateTimer->start();
}

bool TPresetForm::LinkAvailable() const
{
    // True only with a connection entry that has a link, and only until the entry reports removal.
    return CI && CI->Link && !FLinkGone;
}

bool TPresetForm::Send(const ulk::Request &r)
{
    // Without a link, nothing goes to FBinding and the caller gets false.
    if (!LinkAvailable())
        return false;
    return FBinding.Send(r);
}

void TPresetForm::EntryRemoved()
{
    // A run in progress is ended as failed before the link is dropped; an idle window publishes
    // nothing.
    if (SendSteps.Running())
        PublishEnd(false, QStringLiteral("Device removed"));
    // The binding is detached before FLinkGone is set, and both timers are stopped, so neither a
    // step nor a stall handler runs against the removed entry.
    DetachLink();
    FLinkGone = true;
    UpdateTimer->stop();
    StallTimer->stop();
    SendSteps.Start();
    SetStatus(tr("Device removed"), QString());
}

void TPresetForm::DetachLink()
{
    // Waits for a running call; no call reaches this window afterwards, and
    // other windows on the same cradle keep receiving.
    FBinding.Detach();
}

void TPresetForm::closeEvent(QCloseEvent *event)
{
    // Detaching and stopping both timers before the base handler means no queued step or stall
    // starts while the window closes. WA_DeleteOnClose then deletes it.
    DetachLink();
    UpdateTimer->stop();
    StallTimer->stop();
    QWidget::closeEvent(event);
}

// ---- status and messages ----

void TPresetForm::SetStatus(const QString &first, const QString &second)
{
    // Both panels are always written; an empty string clears a panel.
    FPanel[0]->setText(first);
    FPanel[1]->setText(second);
}

QString TPresetForm::StatusPanelText(int panel) const
{
    // Any index outside 0 and 1 gives an empty string instead of touching FPanel.
    return panel >= 0 && panel < 2 ? FPanel[panel]->text() : QString();
}

void TPresetForm::ShowMessage(QMessageBox::Icon icon, const QString &text)
{
    // Every message carries the window title as its caption.
    FMessages.Show(this, windowTitle(), icon, text);
}
