// Window life cycle, binding to the link, response dispatch and the
// extension point for the tabs of other libraries.
#include "DeviceForm.h"

#include "AppEvents.h"
#include "MdiHost.h"
#include "SpinEdit.h"

#include "Catalogue.h"
#include "ConnectInfo.h"
#include "Conversions.h"
#include "DiscoveryTexts.h"
#include "ZMlinkUSB.h"

#include <QAction>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace
{

// A function-local static, built on first use, so registering does not depend on static
// initialisation order. The one list is shared by all windows, and each new window runs every
// builder in it.
std::vector<TDeviceForm::TabBuilder> &TabBuilders()
{
    static std::vector<TDeviceForm::TabBuilder> builders;
    return builders;
}

// One handler shared by all windows; it stays empty until SetSaveToPresetHandler is called, and
// FormCreate tests it to enable the action.
TDeviceForm::SaveToPresetHandler &SaveToPreset()
{
    static TDeviceForm::SaveToPresetHandler handler;
    return handler;
}

// The caption's prefix.
const char *const kCaptionPrefix = QT_TRANSLATE_NOOP("TDeviceForm", "Device №: ");
// Extraction mark for ulk::kUnsupportedFirmwareMessage (protocol code has no Qt).
[[maybe_unused]] const char *const kFirmwareMessageMark = QT_TRANSLATE_NOOP(
    "TDeviceForm", "Current verison of UlkTool support only devices with firware version from 2.26!");

} // namespace

TDeviceFormOptions TDeviceFormOptions::FromApp()
{
    TDeviceFormOptions o;
    o.UserMode = AppOptions().opManufact;
    o.RussianUi = TDeviceForm::UiIsRussian();
    o.Level = SoftStatus.Level;
    return o;
}

bool TDeviceForm::UiIsRussian()
{
    return SoftStatus.LanguageCode == QLatin1String("RUS");
}

// Delegates with the options taken from the application's global state at construction time.
TDeviceForm::TDeviceForm(QWidget *parent) : TDeviceForm(TDeviceFormOptions::FromApp(), parent) {}

TDeviceForm::TDeviceForm(const TDeviceFormOptions &options, QWidget *parent)
    : QWidget(parent), FOptions(options)
{
    // Closing deletes the window; the destructor then detaches it from the link.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("DeviceForm"));
    setWindowTitle(tr(kCaptionPrefix));
    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    // Single-shot at 100 ms, and ArmUpdateTimer starts it only when it is idle, so every request
    // within 100 ms of the first is served by one tick.
    UpdateTimer->setInterval(100);
    UpdateTimer->setSingleShot(true);
    connect(UpdateTimer, &QTimer::timeout, this, &TDeviceForm::UpdateTimerTimer);
    // The order matters. BuildUi creates the widgets that FormCreate configures, and tab builders
    // run last, so their pages, toolbars and the Metrology row already exist.
    BuildUi();
    resize(1120, 620);
    FormCreate();
    for (const TabBuilder &build : TabBuilders())
        build(*this);
}

TDeviceForm::~TDeviceForm()
{
    DetachLink();
}

void TDeviceForm::FormCreate()
{
    CI = nullptr;
    UpdateTimerTag = TUpdateJob::None;
    ResetAlarmLimits();
    DevicePageControl->setCurrentWidget(TabSheetSettings);
    ManufPageControl->setCurrentWidget(TabSheetSysSettings);
    FManufCalendarTime = QTime::currentTime();
    ManufCalendar->setSelectedDate(QDate::currentDate());

    // By access level: user hides Metrology and Sensors, and only root sees Manufacturing. The
    // user-mode branch below hides more on top of this.
    const bool user = FOptions.Level == slUser;
    DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetMetrology), !user);
    DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetSensors), !user);
    DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetManufacturing),
                                     FOptions.Level == slRoot);
    ActionSaveToPreset->setVisible(!user);
    // A handler set after this window was created does not enable the action here.
    ActionSaveToPreset->setEnabled(bool(SaveToPreset()));
    SaveToPresetItem->setVisible(ActionSaveToPreset->isVisible());

    // Only user mode goes further. The Russian layout hides selected Settings controls; any other
    // language hides the Settings and Sensors tabs entirely. Both ways drop Metrology and
    // Manufacturing and open on the Datalog page.
    if (!FOptions.UserMode)
        return;
    if (FOptions.RussianUi) {
        // These controls are both hidden and disabled, while the named widgets below are only
        // hidden.
        QWidget *const reduced[] = {
            DisplayType,  chkCOComboSensor, NumEdit, findChild<QWidget *>(QStringLiteral("NumSetButton")),
            CH4TypeCombo, ComboBoxRangeCO,  COTitle};
        for (QWidget *w : reduced) {
            w->hide();
            w->setEnabled(false);
        }
        const char *hidden[] = {"LabelNum",
                                "LabelCHEM3Bias",
                                "LabelH2SBias",
                                "chkBiasPos",
                                "chkChem3BiasPos",
                                "H2SBias",
                                "CHEM3Bias",
                                "H2SSensorAMP",
                                "CHEM3SensorAMP",
                                "LabelZeroLevel",
                                "LabelAmp",
                                "LabelCaption",
                                "LabelZeroLevelFilter",
                                "LabelMaxThreshold",
                                "CHEM3ZeroLevel",
                                "COZeroLevel",
                                "H2SZeroLevel",
                                "CH4ZeroLevel",
                                "CHEM3ZeroLevelFilter",
                                "COZeroLevelFilter",
                                "H2SZeroLevelFilter",
                                "StartUpDelay",
                                "LabelStartUpDelay",
                                "CO2SensorType",
                                "MAX5SpinEdit"};
        // Looked up by object name; a name that matches no widget is skipped.
        for (const char *name : hidden)
            if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
                w->hide();
    } else {
        DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetSettings), false);
        DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetSensors), false);
    }
    DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetMetrology), false);
    DevicePageControl->setTabVisible(DevicePageControl->indexOf(TabSheetManufacturing), false);
    DevicePageControl->setCurrentWidget(TabSheetLog);
}

void TDeviceForm::OpenDevice(TConnectInfo *Inf)
{
    // CI is assigned even when null, so a null entry leaves the window unbound and nothing else
    // happens.
    CI = Inf;
    if (!Inf)
        return;
    // The UID outlives the entry and names the window after its removal.
    FEntryUID = Inf->UID;
    FLinkGone = false;
    connect(Inf, &TConnectInfo::Removed, this, &TDeviceForm::EntryRemoved);
    AttachLink();
    setWindowTitle(tr(kCaptionPrefix) + ulk::DeviceNumText(Inf->DeviceNum));
    ulk::ShowMdiChild(this);
    // The answer goes through Dispatch to StoreAllInfo and is shown on the next UpdateTimer tick.
    SendCommand(ulk::code::ReadAllSettings);
}

void TDeviceForm::EntryRemoved()
{
    // Detaching first stops further packets. FLinkGone makes LinkAvailable false, so sends are
    // refused, and it marks the window as one Reconnect may rebind.
    DetachLink();
    FLinkGone = true;
    CI = nullptr;
    SetStatusText(tr("Device removed"));
    ShowAlive(false);
}

void TDeviceForm::ShowAlive(bool alive)
{
    // The banner and the disabled pages keep the last read-out visible but inert.
    RemovedBanner->setVisible(!alive);
    DevicePageControl->setEnabled(alive);
}

QString TDeviceForm::CpuId() const
{
    // Empty before the first read-out, so Reconnect cannot match a window that never read its
    // detector.
    return FHaveReadout ? QString::fromStdString(ulk::CpuIdText(EE.CPUid)) : QString();
}

bool TDeviceForm::Reconnect(TConnectInfo *entry)
{
    // Only a window whose cradle went away, and only for the same detector.
    if (!FLinkGone || !entry || entry->CpuId.isEmpty() || entry->CpuId != CpuId())
        return false;
    // OpenDevice clears FLinkGone, attaches to the new entry's link and re-reads all settings.
    OpenDevice(entry);
    ShowAlive(true);
    SetStatusText(QString());
    return true;
}

bool TDeviceForm::LinkAvailable() const
{
    // All three must hold: an entry, a link on it, and no removal since binding.
    return CI && CI->Link && !FLinkGone;
}

bool TDeviceForm::SendCommand(std::uint8_t code)
{
    return SendPacket(code, {});
}

bool TDeviceForm::SendPacket(const ulk::Request &request)
{
    return SendPacket(request.Code, request.Payload);
}

void TDeviceForm::OnDeviceData(const std::uint8_t *Packet, std::size_t DataSize)
{
    // Receive thread: copy and leave. The queued call is dropped by Qt if
    // the window is gone by then.
    if (!Packet || DataSize == 0)
        return;
    // Handlers for the first byte run in registration order; the first to return true consumes the
    // packet, so nothing is copied or queued.
    if (auto it = FReceiveThreadHandlers.find(Packet[0]); it != FReceiveThreadHandlers.end())
        for (const ReceiveThreadHandler &handler : it->second)
            if (handler(Packet, DataSize))
                return;
    // A deep copy is made because the buffer is valid only during this call; the lambda holds the
    // copy by value.
    QByteArray packet(reinterpret_cast<const char *>(Packet), qsizetype(DataSize));
    QMetaObject::invokeMethod(
        this, [this, packet] { Dispatch(packet); }, Qt::QueuedConnection);
}

// The same text labels both acknowledgement boxes and send-failure messages; an empty result means
// the code has no write name.
QString TDeviceForm::AckText(std::uint8_t code)
{
    switch (code) {
    case ulk::code::WriteSysFlags:
        return tr("Set system flags:");
    case ulk::code::WriteDeviceNum:
        return tr("Set num:");
    case ulk::code::WriteGasSettings:
        return tr("Set gas settings:");
    case ulk::code::WriteCoefCO:
        return tr("Set coefficients CO:");
    case ulk::code::WriteCoefO2:
        return tr("Set coefficients O2:");
    case ulk::code::WriteClock:
        return tr("Set time:");
    case ulk::code::EraseDatalog:
        return tr("Datalog erase:");
    case ulk::code::WriteManufDate:
        return tr("Set manuf. date:");
    case ulk::code::WriteLanguage:
        return tr("Set language:");
    case ulk::code::WriteLogPeriod:
        return tr("Set period:");
    case ulk::code::WriteCoefH2S:
        return tr("Set coefficients H2S:");
    case ulk::code::WriteCoefCHEM3:
        return QStringLiteral("Set coefficients CHEM3:"); // the same in every language
    default:
        return QString();
    }
}

void TDeviceForm::Dispatch(const QByteArray &packet)
{
    // A window that is closing ignores answers still in the queue.
    if (FClosing || packet.isEmpty())
        return;
    const auto code = std::uint8_t(packet[0]);
    const auto size = std::size_t(packet.size());
    // Built-in handling runs first, then the registered handlers for the code, including these
    // codes.
    if (code == ulk::code::ReadAllSettings) {
        StoreAllInfo(packet);
    } else if (code == ulk::code::ReadDebugSensors || code == ulk::code::ReadSensors) {
        // The generation comes from the answer's length; when none can be inferred, H2S_mode is
        // left unchanged.
        if (auto generation = ulk::GenerationFromAnswer(code, size))
            H2S_mode = *generation;
    } else if (ulk::IsAckedCode(code)) {
        ShowAckResult(packet, AckText(code));
    }
    auto it = FResponseHandlers.find(code);
    if (it != FResponseHandlers.end())
        for (const ResponseHandler &handler : it->second)
            handler(packet);
}

void TDeviceForm::StoreAllInfo(const QByteArray &packet)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(packet.constData());
    const auto size = std::size_t(packet.size());
    // An answer too short for either layout is dropped: its record would be
    // read past its end.
    if (!ulk::StoreAllSettings(bytes, size, EE))
        return;
    FHaveReadout = true;
    // Any accepted length other than the basic layout's size is taken as the H2S layout.
    H2S_mode = size != ulk::kBasicAllSettingsSize;
    // Display is deferred to the timer, so several read-outs within 100 ms are shown once.
    ArmUpdateTimer(TUpdateJob::ShowReadout);
}

void TDeviceForm::ArmUpdateTimer(TUpdateJob which)
{
    // FPendingJobs is a set, so arming one job twice before a tick runs it once. A running timer
    // is not restarted, so the first arm fixes the deadline.
    UpdateTimerTag = which;
    FPendingJobs.insert(which);
    if (!UpdateTimer->isActive())
        UpdateTimer->start();
}

void TDeviceForm::UpdateTimerTimer()
{
    UpdateTimer->stop();
    // Every job asked for since the last tick runs, so a read-out and the
    // opening of a finished download never cancel each other.
    const std::set<TUpdateJob> jobs = std::move(FPendingJobs);
    // A moved-from set is valid but unspecified, so it is cleared explicitly before new jobs can
    // be added.
    FPendingJobs.clear();
    UpdateTimerTag = TUpdateJob::None;
    // A job can close and delete the window; the QPointer notices this and the loop returns before
    // touching members.
    QPointer<TDeviceForm> self(this);
    // The set orders jobs by enum value, so ShowReadout runs before OpenDownloadedLog.
    for (TUpdateJob which : jobs) {
        // The read-out has no entry in FUpdateJobs: it is handled here directly and listeners are
        // not looked up for it.
        if (which == TUpdateJob::ShowReadout) {
            if (FClosing)
                return;
            ShowAllInfo();
            continue;
        }
        auto it = FUpdateJobs.find(which);
        if (it == FUpdateJobs.end())
            continue;
        for (const auto &job : it->second) {
            if (!self || FClosing)
                return;
            if (job)
                job();
        }
    }
}

void TDeviceForm::ShowAckResult(const QByteArray &packet, const QString &text)
{
    const auto ack = ulk::DecodeAck(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                    std::size_t(packet.size()));
    // A packet that does not decode as an acknowledgement shows no box.
    if (!ack)
        return;
    if (ack->Ok())
        FAckQueue.emplace_back(QMessageBox::Information, text + QStringLiteral(" OK."));
    else
        FAckQueue.emplace_back(QMessageBox::Critical, text + tr(" Error!"));
    ShowNextAck();
}

void TDeviceForm::ShowNextAck()
{
    // One box at a time: answers arriving while a box is open wait for it,
    // so the boxes follow the order of the answers.
    if (FShowingAck)
        return;
    QPointer<TDeviceForm> self(this);
    while (!FAckQueue.empty()) {
        // The entry leaves the queue before the box opens, so answers arriving meanwhile are
        // appended behind it and shown by this same loop.
        auto [icon, text] = FAckQueue.front();
        FAckQueue.pop_front();
        FShowingAck = true;
        ShowMessage(icon, text);
        // The window may have been deleted while the box was open; return without touching
        // FShowingAck.
        if (!self)
            return;
        FShowingAck = false;
    }
}

void TDeviceForm::ShowMessage(QMessageBox::Icon icon, const QString &text)
{
    FMessages.Show(this, QGuiApplication::applicationDisplayName(), icon, text);
}

void TDeviceForm::SetStatusText(const QString &text)
{
    // The panel is found by object name; without it, setting does nothing and StatusText returns
    // empty.
    if (auto *panel = StatusBar->findChild<QLabel *>(QStringLiteral("StatusPanel0")))
        panel->setText(text);
}

QString TDeviceForm::StatusText() const
{
    auto *panel = StatusBar->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    return panel ? panel->text() : QString();
}

void TDeviceForm::RegisterTabBuilder(TabBuilder builder)
{
    TabBuilders().push_back(std::move(builder));
}

void TDeviceForm::RegisterResponseHandler(std::uint8_t code, ResponseHandler handler)
{
    // Per-window and only ever appended; tab builders, by contrast, are shared by all windows.
    FResponseHandlers[code].push_back(std::move(handler));
}

void TDeviceForm::RegisterReceiveThreadHandler(std::uint8_t code, ReceiveThreadHandler handler)
{
    FReceiveThreadHandlers[code].push_back(std::move(handler));
}

void TDeviceForm::AddReadoutListener(std::function<void()> listener)
{
    FReadoutListeners.push_back(std::move(listener));
}

void TDeviceForm::AddUpdateJob(TUpdateJob which, std::function<void()> job)
{
    FUpdateJobs[which].push_back(std::move(job));
}

QWidget *TDeviceForm::Page(TDevicePage which) const
{
    switch (which) {
    case TDevicePage::Settings:
        return TabSheetSettings;
    case TDevicePage::Datalog:
        return TabSheetLog;
    case TDevicePage::Sensors:
        return TabSheetSensors;
    case TDevicePage::Metrology:
        return TabSheetMetrology;
    case TDevicePage::Manufacturing:
        return TabSheetManufacturing;
    case TDevicePage::DebugSensors:
        return TabSheetDebugSensors;
    case TDevicePage::SysSettings:
        return TabSheetSysSettings;
    case TDevicePage::DebugBatt:
        return TabSheetDebugBatt;
    }
    // Reached only for a value outside the enum's cases.
    return nullptr;
}

void TDeviceForm::AddToPage(TDevicePage which, QWidget *content, bool edgeToEdge)
{
    // Every page is built with a vertical box layout.
    QWidget *page = Page(which);
    // The static_cast relies on every page having a box layout. With edgeToEdge, stretch 1 lets
    // the content take all spare height.
    auto *layout = static_cast<QBoxLayout *>(page->layout());
    content->setParent(page);
    if (edgeToEdge)
        layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, edgeToEdge ? 1 : 0);
}

void TDeviceForm::AddMetrologyGroup(QWidget *group)
{
    // FMetrologyBody's layout ends with a stretch, so count() - 1 is the slot just before it.
    auto *row = static_cast<QBoxLayout *>(FMetrologyBody->layout());
    group->setParent(FMetrologyBody);
    // Before the trailing stretch, on top like the coefficient groups.
    row->insertWidget(row->count() - 1, group, 0, Qt::AlignTop);
}

bool TDeviceForm::AddToolbarAction(TDevicePage which, QAction *action)
{
    // Only pages given a toolbar when the window was built appear in FToolBars.
    auto it = FToolBars.find(which);
    if (it == FToolBars.end())
        return false;
    it->second->addAction(action);
    return true;
}

void TDeviceForm::CheckBoxCH4Click(QCheckBox *box)
{
    box->setText(box->isChecked() ? tr("Enabled") : tr("Disabled"));
}

void TDeviceForm::ActionGetAllExecute()
{
    SendCommand(ulk::code::ReadAllSettings);
}

void TDeviceForm::SetSaveToPresetHandler(SaveToPresetHandler handler)
{
    SaveToPreset() = std::move(handler);
}

void TDeviceForm::ActionSaveToPresetExecute()
{
    // Without a handler, the action does nothing.
    if (SaveToPreset())
        SaveToPreset()(*this);
}

void TDeviceForm::CloseUnsupported()
{
    // Setting FClosing first turns Dispatch, UpdateTimerTimer and SendPacket into no-ops. The
    // close is queued, so it runs after the current call returns rather than deleting the window
    // inside it.
    FClosing = true;
    DetachLink();
    ShowMessage(QMessageBox::Critical, tr(ulk::kUnsupportedFirmwareMessage));
    QMetaObject::invokeMethod(this, &TDeviceForm::CloseWindow, Qt::QueuedConnection);
}

void TDeviceForm::CloseWindow()
{
    // Inside the main window the frame goes with the form.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void TDeviceForm::closeEvent(QCloseEvent *event)
{
    // DetachLink also runs from the destructor, from CloseUnsupported and on removal, so a window
    // may detach several times.
    DetachLink();
    QWidget::closeEvent(event);
}

void TDeviceForm::AttachLink()
{
    // No binding is made when the entry or its link is missing or the entry is gone.
    if (!LinkAvailable())
        return;
    // The binding passes the size as uint16; OnDeviceData widens it to size_t.
    FBinding.Attach(
        CI, [this](const std::uint8_t *Packet, std::uint16_t DataSize) { OnDeviceData(Packet, DataSize); });
}

void TDeviceForm::DetachLink()
{
    // Waits for a running call, so no call reaches this window afterwards;
    // other windows on the same cradle keep receiving.
    FBinding.Detach();
}

bool TDeviceForm::SendPacket(std::uint8_t code, const std::vector<std::uint8_t> &payload)
{
    // Returns false silently when there is no link or the window is closing; only a failed send on
    // a live link is reported.
    if (!LinkAvailable() || FClosing)
        return false;
    if (FBinding.Send(code, payload))
        return true;
    ReportSendFailure(code);
    return false;
}

void TDeviceForm::ReportSendFailure(std::uint8_t code)
{
    // Every request of the window and its tabs fails the same way: said in
    // the status bar, with the write's name where it has one.
    const QString what = AckText(code);
    // For example, a failed WriteClock reads "Set time: could not be sent.", and a code without a
    // name gets the generic text.
    SetStatusText(what.isEmpty() ? tr("The request could not be sent.")
                                 : tr("%1 could not be sent.").arg(what));
}
