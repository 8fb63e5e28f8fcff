#pragma once
// The "Manufacturing" window: reads one detector's settings once, lets the
// operator edit a full set of settings, open and save it as a preset, fill
// the coefficient tables from default sets, and write everything into the
// detector with "Start", one message per answer.
//
// Threads: the window's TLinkBinding calls OnDeviceData on the link's
// receive thread; that call only
// copies the answer and queues it to the window's thread. Everything below
// is touched on the window's thread only.
#include "LinkBinding.h"
#include "ProgramSequence.h"
#include "Records.h"
#include "WindowMessages.h"

#include <QByteArray>
#include <QMessageBox>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;
class TConnectInfo;
class TFSpinEdit;
class TSpinEdit;

// What UpdateTimer does on its next tick.
enum class TPresetTimerJob { None, ShowReadout, NextStep };

class TPresetForm : public QWidget
{
    Q_OBJECT
public:
    explicit TPresetForm(QWidget *parent = nullptr);
    ~TPresetForm() override;

    void OpenDevice(TConnectInfo *Inf);
    TConnectInfo *Entry() const { return CI; }

    // Receive-thread entry: the window's binding calls it with each answer of
    // the entry's link.
    void OnDeviceData(const std::uint8_t *Packet, std::size_t DataSize);
    // Window thread: one answer (code at offset 0).
    void HandleAnswer(const QByteArray &packet);

    void UpdateTimerTimer();
    void ActionPresetOpenExecute();
    void ActionPresetSaveExecute();
    void StartClick(); // "Start": writes the whole set into the detector
    void CheckBoxCH4Click(QCheckBox *box);
    void CH4DimensionChange();
    void CODimensionChange();
    void H2SDimensionChange();
    void ApplyDefaultSet(ulk::TDefaultCoefSet set);
    // StallTimer's handler: the step waiting for its answer is reported.
    void StepStalled();

    // The controls as values, and back.
    ulk::TPresetState CollectState() const;
    void ShowState(const ulk::TPresetState &s);

    QString StatusPanelText(int panel) const;
    void ShowMessage(QMessageBox::Icon icon, const QString &text);
    using MessageSink = ulk::TMessageSink;
    void SetMessageSink(MessageSink sink) { FMessages.SetSink(std::move(sink)); }

    // State.
    std::uint32_t CH4DimensionSelected = 0;
    std::uint32_t CODimensionSelected = 0;
    std::uint32_t H2SDimensionSelected = 0;
    ulk::TProgramSequence SendSteps;
    bool H2S_mode = false;
    TConnectInfo *CI = nullptr;
    ulk::TAllInfo EE{};
    QTimer *UpdateTimer = nullptr;
    TPresetTimerJob UpdateTimerTag = TPresetTimerJob::None;
    // A step that waits longer than this for its answer is reported stalled.
    QTimer *StallTimer = nullptr;

    // Actions.
    QAction *ActionPresetOpen = nullptr;
    QAction *ActionPresetSave = nullptr;

    // Gas settings.
    QCheckBox *CheckBoxCH4 = nullptr, *CheckBoxCO2 = nullptr, *CheckBoxCO = nullptr, *CheckBoxO2 = nullptr,
              *CheckBoxH2S = nullptr;
    TFSpinEdit *Alarm1CH4Edit = nullptr, *Alarm2CH4Edit = nullptr;
    TFSpinEdit *Alarm1CO2Edit = nullptr, *Alarm2CO2Edit = nullptr;
    TSpinEdit *Alarm1COEdit = nullptr, *Alarm2COEdit = nullptr;
    TFSpinEdit *Alarm1O2Edit = nullptr, *Alarm2O2Edit = nullptr;
    TFSpinEdit *Alarm1H2SEdit = nullptr, *Alarm2H2SEdit = nullptr;
    QComboBox *CH4TypeCombo = nullptr, *CH4Dimension = nullptr;
    QComboBox *CO2SensorType = nullptr, *CHEM3SensorAMP = nullptr, *CHEM3Bias = nullptr;
    QCheckBox *chkChem3BiasNegative = nullptr;
    QComboBox *ComboBoxRangeCO = nullptr, *CODimension = nullptr, *COTitle = nullptr;
    QComboBox *H2SSensorAMP = nullptr, *H2SDimension = nullptr, *H2SBias = nullptr;
    QCheckBox *chkH2SBiasNegative = nullptr;
    QGroupBox *H2SGroupBox = nullptr;
    TSpinEdit *LogPeriodEdit = nullptr;
    QComboBox *LangComboBox = nullptr;

    // Manufacturing.
    QCheckBox *DisplayType = nullptr, *chkBattCapacity = nullptr, *chkCOComboSensor = nullptr,
              *chkSensAutoZero = nullptr;
    QDateTimeEdit *ManufDateTimePicker = nullptr;
    TSpinEdit *NumEdit = nullptr;
    QCheckBox *CheckBoxNumAutoinc = nullptr;
    QPushButton *StartButton = nullptr;

    // Coefficient tables and default sets.
    QTableWidget *StringGridO2 = nullptr, *StringGridCO = nullptr, *StringGridH2S = nullptr,
                 *StringGridChem3 = nullptr;
    QGroupBox *CoefH2SGroupBox = nullptr;
    QPushButton *DefaultO2_4OXVButton = nullptr, *DefaultO2_O2A3Button = nullptr,
                *DefaultO2_S4OXButton = nullptr;
    QPushButton *DefaultCO_COAFButton = nullptr, *DefaultCO_ZM4COButton = nullptr,
                *DefaultCO_ZM4DTButton = nullptr;
    QPushButton *DefaultH2S_ZM4DTButton = nullptr;

    QStatusBar *PresetStatusBar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildUi();
    QWidget *BuildGasGroup();
    QWidget *BuildManufacturingGroup();
    QWidget *BuildCoefTables();
    void FormCreate();
    void SetStatus(const QString &first, const QString &second);
    void ShowReadout();
    void RunNextStep();
    void EntryRemoved();
    void DetachLink();
    bool LinkAvailable() const;
    bool Send(const ulk::Request &request);
    void SetH2SVisible(bool visible);

    QLabel *FPanel[2] = {nullptr, nullptr};
    ulk::TWindowMessages FMessages;
    bool FShowing = false; // controls being filled: no unit handlers
    bool FLinkGone = false;
    ulk::TLinkBinding FBinding{ulk::TOrigin::PresetWindow}; // this window's share of the entry's link
    // The code of the step request waiting for its answer; only that answer
    // advances the run.
    std::optional<std::uint8_t> FAwaitedCode;
    // The preset file last opened, for the record of a run.
    QString FPresetFile;
    QByteArray FPresetBytes;
    void PublishStep(bool ok, const QString &result);
    void PublishEnd(bool done, const QString &result);
};

namespace ulk
{
// Where open and save dialogs come from; tests install their own chooser.
enum class TPresetDialog { Open, Save };
using TPresetFileChooser = std::function<QString(QWidget *parent, TPresetDialog kind)>;
void SetPresetFileChooser(TPresetFileChooser chooser);
// Runs the open or save dialog ("Open preset" / "Save preset", filter
// "Presets", default suffix "prs", start folder the presets folder).
// Returns the chosen name, ".prs" added to a save name typed without one;
// empty when cancelled.
QString ChoosePresetFile(QWidget *parent, TPresetDialog kind);
} // namespace ulk
