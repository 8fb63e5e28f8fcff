#pragma once
// The detector window: reads all settings of one detector through the link of
// its discovery entry, shows them in the units chosen, writes them back group
// by group and carries the calibration coefficients.
//
// Threads: the window's TLinkBinding calls OnDeviceData on the link's
// receive thread. That call only
// copies the packet and queues it to the window's thread; every field below
// (EE, H2S_mode, the controls) is touched on the window's thread only.
//
// Tabs filled by other libraries (Datalog, Sensors, Debug sensors, Debug batt,
// the sensor pass-through on Metrology) plug in without editing this class:
//  - RegisterTabBuilder() once at start-up: the builder runs for every new
//    window and puts its widgets on the window through AddToPage,
//    AddMetrologyGroup and AddToolbarAction;
//  - RegisterResponseHandler(code, f): f runs on the window's thread with a
//    copy of each answer of that code (code byte at offset 0);
//  - SendCommand/SendPacket go through the window's link and send nothing
//    once the entry is gone;
//  - AddReadoutListener(f): f runs after every read-out (chart series by Flags);
//  - AddUpdateJob(job, f) / ArmUpdateTimer(job): jobs of UpdateTimer beside
//    the read-out (open the downloaded datalog);
//  - SetSaveToPresetHandler(f) once at start-up: "Save preset" runs f and is
//    enabled only when a handler is set.
// Every registration adds: handlers of one code or job run in the order they
// were registered.
#include "Catalogue.h"
#include "LinkBinding.h"
#include "Records.h"
#include "WindowMessages.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AppState.h"

class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TSpinEdit;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QPushButton;
class TConnectInfo;
class TFSpinEdit;

// The pages of the window, the Manufacturing page's own tabs included.
enum class TDevicePage {
    Settings,
    Datalog,
    Sensors,
    Metrology,
    Manufacturing,
    DebugSensors,
    SysSettings,
    DebugBatt
};

// Work UpdateTimer does on its next tick; jobs asked for before one tick all
// run, in this order.
enum class TUpdateJob { None, ShowReadout, OpenDownloadedLog };

// What the window depends on besides the detector: the program mode, the
// language of the user interface and the access level.
struct TDeviceFormOptions {
    bool UserMode = true;   // true: user mode (manufacturing functions hidden)
    bool RussianUi = false; // the reduced Russian layout of the user mode
    TSoftLevel Level = slRoot;

    // From AppOptions(), SoftStatus and the translation loaded at start-up.
    static TDeviceFormOptions FromApp();
};

class TDeviceForm : public QWidget
{
    Q_OBJECT
public:
    explicit TDeviceForm(QWidget *parent = nullptr);
    explicit TDeviceForm(const TDeviceFormOptions &options, QWidget *parent = nullptr);
    ~TDeviceForm() override;

    // True when the Russian translation was installed at start-up.
    static bool UiIsRussian();

    void OpenDevice(TConnectInfo *Inf);
    // The entry the window was opened on; null once it has been removed.
    TConnectInfo *Entry() const { return CI; }
    // UID of that entry, kept after its removal.
    QString EntryUID() const { return FEntryUID; }
    // The detector's CPU ID from the last read-out; empty before one.
    QString CpuId() const;
    // Binds a window whose cradle went away to the entry of the same detector
    // (same CPU ID) that came back; false for any other window or entry.
    bool Reconnect(TConnectInfo *entry);

    // --- extension point for the tabs of other libraries ---
    QWidget *Page(TDevicePage which) const;
    // Adds content below what the page holds; `edgeToEdge`: without the
    // page's margins, taking all spare height.
    void AddToPage(TDevicePage which, QWidget *content, bool edgeToEdge = false);
    // Adds a group to the row of coefficient groups of the Metrology page.
    void AddMetrologyGroup(QWidget *group);
    // Appends to the page's toolbar; false when the page has none.
    bool AddToolbarAction(TDevicePage which, QAction *action);
    using ResponseHandler = std::function<void(const QByteArray &packet)>;
    using TabBuilder = std::function<void(TDeviceForm &form)>;
    static void RegisterTabBuilder(TabBuilder builder);
    using SaveToPresetHandler = std::function<void(TDeviceForm &form)>;
    static void SetSaveToPresetHandler(SaveToPresetHandler handler);
    void RegisterResponseHandler(std::uint8_t code, ResponseHandler handler);
    // f runs on the link's receive thread with the packet (valid only during
    // the call) before any copy to the window's thread; returning true
    // consumes the packet: handlers registered later and the window's thread
    // do not see it. Register from a tab builder (before OpenDevice): the
    // list is read on the receive thread unlocked. The datalog download
    // writes its blocks this way.
    using ReceiveThreadHandler = std::function<bool(const std::uint8_t *packet, std::size_t size)>;
    void RegisterReceiveThreadHandler(std::uint8_t code, ReceiveThreadHandler handler);
    void AddReadoutListener(std::function<void()> listener);
    void AddUpdateJob(TUpdateJob which, std::function<void()> job);
    void ArmUpdateTimer(TUpdateJob which);
    bool SendCommand(std::uint8_t code);
    bool SendPacket(std::uint8_t code, const std::vector<std::uint8_t> &payload);
    bool SendPacket(const ulk::Request &request);
    bool LinkAvailable() const;
    const ulk::TAllInfo &AllInfo() const { return EE; }
    bool H2SMode() const { return H2S_mode; }
    const TDeviceFormOptions &Options() const { return FOptions; }
    // Shows a message box (or hands it to the sink installed by tests).
    void ShowMessage(QMessageBox::Icon icon, const QString &text);
    using MessageSink = ulk::TMessageSink;
    void SetMessageSink(MessageSink sink) { FMessages.SetSink(std::move(sink)); }
    void SetStatusText(const QString &text);
    QString StatusText() const;

    // Receive-thread entry: the window's binding calls it with each answer of
    // the entry's link.
    void OnDeviceData(const std::uint8_t *Packet, std::size_t DataSize);

    // Read-out (window thread).
    void StoreAllInfo(const QByteArray &packet);
    void ShowAllInfo();
    void CH4DimensionChange();
    void CODimensionChange();
    void H2SDimensionChange();
    void CHEM3DimensionChange();

    // Acknowledgements, shown one box at a time in the order of the answers.
    void ShowAckResult(const QByteArray &packet, const QString &text);

    // Settings state.
    std::int32_t CH4DimensionSelected = 0;
    std::int32_t CODimensionSelected = 0;
    std::int32_t H2SDimensionSelected = 0;
    std::int32_t CHEM3DimensionSelected = 0;
    bool H2S_mode = false;
    TConnectInfo *CI = nullptr;
    ulk::TAllInfo EE{};

    // Timers.
    QTimer *UpdateTimer = nullptr;
    TUpdateJob UpdateTimerTag = TUpdateJob::None; // the job asked for last, until the tick

    // Pages.
    QTabWidget *DevicePageControl = nullptr;
    QWidget *TabSheetSettings = nullptr;
    QWidget *TabSheetLog = nullptr;
    QWidget *TabSheetSensors = nullptr;
    QWidget *TabSheetMetrology = nullptr;
    QWidget *TabSheetManufacturing = nullptr;
    QTabWidget *ManufPageControl = nullptr;
    QWidget *TabSheetDebugSensors = nullptr;
    QWidget *TabSheetSysSettings = nullptr;
    QWidget *TabSheetDebugBatt = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *RemovedBanner = nullptr;

    // Actions.
    QAction *ActionGetAll = nullptr;
    QAction *ActionSaveToPreset = nullptr;
    QAction *ActionSetGasSettings = nullptr;
    QAction *ActionSetPeriod = nullptr;
    QAction *ActionSetLang = nullptr;
    QAction *ActionSetNum = nullptr;
    QAction *ActionSetTime = nullptr;
    QAction *ActionSetSysFlags = nullptr;
    QAction *ActionSetManufDate = nullptr;
    QAction *ActionSetCoefO2 = nullptr;
    QAction *ActionSetCoefCO = nullptr;
    QAction *ActionSetCoefH2S = nullptr;
    QAction *ActionSetCoefCHEM3 = nullptr;
    // Toolbar items whose visibility differs from their action's.
    QAction *SaveToPresetItem = nullptr;
    QAction *SetCoefH2SItem = nullptr;

    // Gas settings.
    QCheckBox *CheckBoxCH4 = nullptr, *CheckBoxCO2 = nullptr, *CheckBoxCO = nullptr, *CheckBoxO2 = nullptr,
              *CheckBoxH2S = nullptr;
    TFSpinEdit *Alarm1CH4Edit = nullptr, *Alarm2CH4Edit = nullptr;
    TFSpinEdit *Alarm1CO2Edit = nullptr, *Alarm2CO2Edit = nullptr;
    TSpinEdit *Alarm1COEdit = nullptr, *Alarm2COEdit = nullptr;
    TFSpinEdit *Alarm1O2Edit = nullptr, *Alarm2O2Edit = nullptr;
    TFSpinEdit *Alarm1H2SEdit = nullptr, *Alarm2H2SEdit = nullptr;
    QComboBox *CH4TypeCombo = nullptr, *CO2SensorType = nullptr, *COTitle = nullptr;
    QComboBox *CH4Dimension = nullptr, *CHEM3Dimension = nullptr, *CODimension = nullptr,
              *H2SDimension = nullptr;
    TFSpinEdit *CH4ZeroLevel = nullptr, *CHEM3ZeroLevel = nullptr, *COZeroLevel = nullptr,
               *H2SZeroLevel = nullptr;
    QComboBox *CHEM3SensorAMP = nullptr, *H2SSensorAMP = nullptr, *ComboBoxRangeCO = nullptr;
    QComboBox *CHEM3Bias = nullptr, *H2SBias = nullptr;
    QCheckBox *chkChem3BiasNegative = nullptr, *chkH2SBiasNegative = nullptr;
    TSpinEdit *CHEM3ZeroLevelFilter = nullptr, *COZeroLevelFilter = nullptr, *H2SZeroLevelFilter = nullptr;
    TSpinEdit *MAX5SpinEdit = nullptr;
    QGroupBox *H2SGroupBox = nullptr;
    QCheckBox *DisplayType = nullptr, *chkCOComboSensor = nullptr, *chkSensAutoZero = nullptr;
    TSpinEdit *StartUpDelay = nullptr;

    // Second group and device info.
    TSpinEdit *LogPeriodEdit = nullptr;
    QComboBox *LangComboBox = nullptr;
    TSpinEdit *NumEdit = nullptr;
    QLineEdit *TimeEdit = nullptr;
    QLineEdit *IDEdit = nullptr, *VerEdit = nullptr, *ManufDateEdit = nullptr, *CurrentPwd = nullptr;

    // Manufacturing settings page.
    QCheckBox *BeepDisCheckBox = nullptr, *DebugInfoCheckBox = nullptr;
    QCalendarWidget *ManufCalendar = nullptr;
    QLabel *FullManufDateLabel = nullptr;

    // Metrology.
    QTableWidget *StringGridO2 = nullptr, *StringGridCO = nullptr, *StringGridH2S = nullptr,
                 *StringGridChem3 = nullptr;
    QGroupBox *CoefH2SGroupBox = nullptr;
    QPushButton *btnDefaultPressO2 = nullptr;

    // Action handlers.
    void ActionGetAllExecute();
    void ActionSaveToPresetExecute();
    void ActionSetGasSettingsExecute();
    void ActionSetPeriodExecute();
    void ActionSetLangExecute();
    void ActionSetNumExecute();
    void ActionSetTimeExecute();
    void ActionSetSysFlagsExecute();
    void ActionSetManufDateExecute();
    void ActionSetCoefO2Execute();
    void ActionSetCoefCOExecute();
    void ActionSetCoefH2SExecute();
    void ActionSetCoefCHEM3Execute();
    void btnDefaultPressO2Click();
    void CheckBoxCH4Click(QCheckBox *box);
    void UpdateTimerTimer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using CoefTexts = std::vector<std::string>;
    using CoefRequestBuilder = ulk::Request (*)(const CoefTexts &texts);
    // One "Set coef." action: the table's texts into their message, or
    // "Conversion error!" when a cell is not a number.
    void SendCoefGrid(const QTableWidget *grid, CoefRequestBuilder build);
    // The reason a unit change was refused, when it was.
    void ShowUnitChangeError(const std::optional<QString> &error);

    void FormCreate();
    void BuildUi();
    QWidget *BuildSettingsPage();
    QWidget *BuildGasGroup();
    QWidget *BuildSecondGroup();
    QWidget *BuildDeviceInfoGroup();
    QWidget *BuildMetrologyPage();
    QWidget *BuildSysSettingsPage();
    QToolBar *NewToolBar(QWidget *page, const QString &name);
    void CreateActions();
    void Dispatch(const QByteArray &packet);
    void DetachLink();
    void EntryRemoved();
    void ShowAlive(bool alive);
    void ShowNextAck();
    void AttachLink();
    // The alarm limits of the units a read-out starts from; the H2S ones only `withH2S`.
    void ResetAlarmLimits(bool withH2S = true);
    void CloseUnsupported();
    void CloseWindow();
    void ApplyGenerationVisibility();
    void SetFloat(TFSpinEdit *edit, long double value);
    void CommitGridEdits();
    static QString AckText(std::uint8_t code);
    void ReportSendFailure(std::uint8_t code);

    TDeviceFormOptions FOptions;
    std::map<std::uint8_t, std::vector<ResponseHandler>> FResponseHandlers;
    std::map<std::uint8_t, std::vector<ReceiveThreadHandler>> FReceiveThreadHandlers;
    std::vector<std::function<void()>> FReadoutListeners;
    std::map<TUpdateJob, std::vector<std::function<void()>>> FUpdateJobs;
    ulk::TWindowMessages FMessages;
    std::deque<std::pair<QMessageBox::Icon, QString>> FAckQueue;
    bool FShowingAck = false;
    bool FLinkGone = false;
    ulk::TLinkBinding FBinding{ulk::TOrigin::DetectorWindow}; // this window's share of the entry's link
    bool FClosing = false;
    std::set<TUpdateJob> FPendingJobs;
    std::map<TDevicePage, QToolBar *> FToolBars;
    QWidget *FMetrologyBody = nullptr; // holds the row of coefficient groups
    QString FEntryUID;
    bool FHaveReadout = false; // EE holds a detector's record
    QTime FManufCalendarTime;
};
