/*
 * Builds the Datalog tab (Download and Erase actions, a grid of value labels and a progress bar)
 * and connects it to the device form. A download starts in ActionLogUserDownloadExecute. That
 * method opens the target file through the shared TLogDownload and only then sends the download
 * command. After that, blocks reach TLogDownload::OnBlock on the receive thread. A 50 ms timer
 * polls Progress() on the window thread, stops a download whose cradle is gone or whose blocks
 * stall, refreshes the labels and hands the end state to DownloadEnded. A finished download arms
 * the form's update timer, whose job opens the kept file in a new viewer.
 */
#include "LogTab.h"

#include "AppState.h"
#include "BusyWork.h"
#include "ConnectInfo.h"
#include "DeviceForm.h"
#include "LogUserForm.h"
#include "MdiHost.h"
#include "SafeFileQt.h"
#include "ZMlinkUSB.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace ulk::datalog;

namespace
{

QString TimeText(ulk::LocalTime t)
{
    return QString::fromStdString(ulk::TimeToStrHMS(t));
}
// Durations as time-of-day texts: whole days drop out.
QString DurationText(std::chrono::milliseconds d)
{
    return TimeText(ulk::LocalTime(d));
}

} // namespace

void TLogTab::Register()
{
    // Every new TDeviceForm runs this builder. The tab is owned through its Qt parent, the form's
    // Datalog page, so the bare new needs no matching delete.
    TDeviceForm::RegisterTabBuilder([](TDeviceForm &form) { new TLogTab(form); });
}

TLogTab::TLogTab(TDeviceForm &form)
    : QWidget(form.Page(TDevicePage::Datalog)), FForm(form), FDownload(std::make_shared<TLogDownload>())
{
    setObjectName("LogTab");
    BuildUi();
    form.AddToPage(TDevicePage::Datalog, this);

    // Receive thread: write the block and leave; the timer shows the rest.
    std::weak_ptr<TLogDownload> download = FDownload;
    form.RegisterReceiveThreadHandler(kCodeLogDownload,
                                      [download](const std::uint8_t *packet, std::size_t size) {
                                          if (auto d = download.lock())
                                              d->OnBlock(packet, size);
                                          return true;
                                      });
    form.AddUpdateJob(TUpdateJob::OpenDownloadedLog, [this] { OpenDownloadedLog(); });
    // Unlike the receive handler, the busy probe captures a shared_ptr copy, so the download
    // object lives as long as the probe does.
    ulk::RegisterBusyProbe(this, [download = FDownload] { return download->Running(); });
}

TLogTab::~TLogTab() = default;

void TLogTab::BuildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName("LogToolBar");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionLogUserDownload = new QAction(tr("&Download"), this);
    ActionLogUserDownload->setObjectName("ActionLogUserDownload");
    ActionLogUserDownload->setIconText(tr("Download"));
    ActionLogUserDownload->setProperty("category", QStringLiteral("Log"));
    connect(ActionLogUserDownload, &QAction::triggered, this, [this] { ActionLogUserDownloadExecute(); });
    ActionLogUserErase = new QAction(tr("&Erase"), this);
    ActionLogUserErase->setObjectName("ActionLogUserErase");
    ActionLogUserErase->setIconText(tr("Erase"));
    ActionLogUserErase->setProperty("category", QStringLiteral("Log"));
    connect(ActionLogUserErase, &QAction::triggered, this, [this] { ActionLogUserEraseExecute(); });
    toolBar->addAction(ActionLogUserDownload);
    toolBar->addAction(ActionLogUserErase);
    layout->addWidget(toolBar);

    auto *group = new QGroupBox(tr(" Download: "), this);
    group->setObjectName("LogGroupBox");
    auto *grid = new QGridLayout(group);
    auto value = [&](const char *name) {
        auto *label = new QLabel(QStringLiteral("0"), group);
        label->setObjectName(name);
        label->setMinimumWidth(70);
        return label;
    };
    auto caption = [&](const QString &text) { return new QLabel(text, group); };
    TotBlocksLabel = value("TotBlocksLabel");
    LogBlockLabel = value("LogBlockLabel");
    LogStartLabel = value("LogStartLabel");
    LogProshLabel = value("LogProshLabel");
    OstTimeLabel = value("OstTimeLabel");
    LogStopLabel = value("LogStopLabel");
    grid->addWidget(caption(tr("Total blocks:")), 0, 0);
    grid->addWidget(TotBlocksLabel, 0, 1);
    grid->addWidget(caption(tr("Block:")), 0, 2);
    grid->addWidget(LogBlockLabel, 0, 3);
    grid->addWidget(caption(tr("Start:")), 1, 0);
    grid->addWidget(LogStartLabel, 1, 1);
    grid->addWidget(caption(tr("Elapsed:")), 1, 2);
    grid->addWidget(LogProshLabel, 1, 3);
    grid->addWidget(caption(tr("Remaining:")), 1, 4);
    grid->addWidget(OstTimeLabel, 1, 5);
    grid->addWidget(caption(tr("End:")), 1, 6);
    grid->addWidget(LogStopLabel, 1, 7);
    grid->setColumnStretch(8, 1);
    layout->addWidget(group);

    LogProgressBar = new QProgressBar(this);
    LogProgressBar->setObjectName("LogProgressBar");
    // The bar's range is the full download. ShowProgress clamps the value, so a counter above
    // kDownloadBlocks shows a full bar.
    LogProgressBar->setRange(0, kDownloadBlocks);
    LogProgressBar->setValue(0);
    layout->addWidget(LogProgressBar);
    layout->addStretch(1);

    ProgressTimer = new QTimer(this);
    ProgressTimer->setObjectName("ProgressTimer");
    ProgressTimer->setInterval(50);
    connect(ProgressTimer, &QTimer::timeout, this, [this] { ProgressTimerTimer(); });
}

void TLogTab::ActionLogUserDownloadExecute()
{
    // Only one download runs per tab. A second click while one is running is refused rather than
    // restarting the file.
    if (FDownload->Running()) {
        FForm.ShowMessage(QMessageBox::Warning, tr("A download is already running."));
        return;
    }
    if (!FForm.LinkAvailable()) {
        FForm.ShowMessage(QMessageBox::Critical, tr("The device is not connected."));
        return;
    }
    const ulk::LocalTime now = ulk::LocalNow();
    const std::string path =
        PrepareDownloadPath(SoftStatus.LogDir.toStdString(), FForm.AllInfo().DeviceNum, now);
    // An empty path from PrepareDownloadPath means the log folder could not be created, so no file
    // is opened and no command is sent.
    if (path.empty()) {
        FForm.ShowMessage(QMessageBox::Critical,
                          tr("Cannot create the folder \"%1\".").arg(SoftStatus.LogDir));
        return;
    }
    if (FDownload->Start(path, FForm.H2SMode()) != TStartResult::Started) {
        // When Start refuses, the reason is the file error that Progress() reports.
        FForm.ShowMessage(QMessageBox::Critical, ulk::FileErrorText(FDownload->Progress().Error));
        return;
    }
    const TDownloadProgress p = FDownload->Progress();
    // The labels and bar are reset before the command is sent, because blocks may start arriving
    // on the receive thread as soon as the device gets it.
    LogProgressBar->setRange(0, kDownloadBlocks);
    LogProgressBar->setValue(0);
    LogStartLabel->setText(TimeText(p.StartTime));
    LogBlockLabel->setText(QStringLiteral("0"));
    TotBlocksLabel->setText(QString::number(kDownloadBlocks));
    if (!FForm.SendCommand(kCodeLogDownload)) {
        // The timer has not been started yet. So this failure shows only its own message, and
        // neither a start nor an end event is published for the attempt.
        FDownload->Stop(TDownloadState::Unplugged);
        FForm.ShowMessage(QMessageBox::Critical, tr("The download request could not be sent."));
        return;
    }
    // The detector is stored before the start event, so the start event and the later end event
    // from DownloadEnded carry the same detector.
    if (const TConnectInfo *entry = FForm.Entry())
        FDetector = entry->Detector();
    ulk::datalog::PublishDownloadStart(FDetector, ulk::TOrigin::DetectorWindow, path);
    ProgressTimer->start();
}

bool TLogTab::CradleGone() const
{
    // The cradle counts as gone when the link is unavailable, or when the entry's link reports
    // DeviceGone. With no entry or no link object, an available link counts as present.
    if (!FForm.LinkAvailable())
        return true;
    const TConnectInfo *entry = FForm.Entry();
    return entry && entry->Link && entry->Link->DeviceGone();
}

void TLogTab::ProgressTimerTimer()
{
    // Only a running download is checked. Progress is still shown on the tick that sees the end,
    // so the final counts reach the labels.
    if (FDownload->Running()) {
        if (CradleGone())
            FDownload->Stop(TDownloadState::Unplugged);
        else
            FDownload->CheckStall(FStallTimeout);
    }
    const TDownloadProgress p = FDownload->Progress();
    ShowProgress(p);
    if (p.Ended()) {
        // The timer stops before DownloadEnded runs, so each end state is reported and published
        // on one tick only.
        ProgressTimer->stop();
        DownloadEnded(p);
    }
}

void TLogTab::ShowProgress(const TDownloadProgress &p)
{
    LogProshLabel->setText(DurationText(p.Elapsed));
    LogBlockLabel->setText(QString::number(p.BlockCounter));
    LogProgressBar->setValue(std::min(p.BlockCounter, kDownloadBlocks));
    OstTimeLabel->setText(DurationText(p.Remaining));
    LogStopLabel->setText(TimeText(p.EndTime));
}

void TLogTab::DownloadEnded(const TDownloadProgress &p)
{
    ulk::datalog::PublishDownloadEnd(FDetector, ulk::TOrigin::DetectorWindow, p);
    // An empty KeptFileName means no block was kept, which selects the first of the two texts
    // below.
    const QString file = QString::fromStdString(p.KeptFileName);
    const QString arrived = QString::number(p.BlockCounter);
    const QString total = QString::number(kDownloadBlocks);
    // What became of the blocks that arrived, after the reason.
    const QString kept =
        file.isEmpty() ? tr("No block arrived, so no file was kept.")
                       : tr("%1 of %2 blocks arrived and are kept in \"%3\".").arg(arrived, total, file);
    switch (p.State) {
    case TDownloadState::Finished:
        // A finished download shows no message. The armed update timer later runs
        // OpenDownloadedLog through the job registered in the constructor.
        FForm.ArmUpdateTimer(TUpdateJob::OpenDownloadedLog);
        return;
    case TDownloadState::Stalled:
        FForm.ShowMessage(
            QMessageBox::Warning,
            tr("The download stopped: no block arrived for %1 seconds.")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(FStallTimeout).count()) +
                QLatin1Char(' ') + kept);
        return;
    case TDownloadState::Unplugged:
    case TDownloadState::Interrupted:
        FForm.ShowMessage(QMessageBox::Warning,
                          tr("The download stopped: the cradle was disconnected.") + QLatin1Char(' ') + kept);
        return;
    // A write failure uses its own text, which states that nothing was kept instead of appending
    // the kept-file text.
    case TDownloadState::WriteFailed:
        FForm.ShowMessage(QMessageBox::Critical,
                          tr("The download stopped. %1. %2 of %3 blocks arrived; nothing was kept.")
                              .arg(ulk::FileErrorText(p.Error), arrived, total));
        return;
    // Any other state ends without a message.
    default:
        return;
    }
}

void TLogTab::OpenDownloadedLog()
{
    // The viewer opens LastFileName, not KeptFileName. Only a name ending in ".ulk" in any letter
    // case is opened, so "X.ULK" passes and an empty name is skipped.
    const QString file = QString::fromStdString(FDownload->Progress().LastFileName);
    if (!file.toLower().endsWith(QStringLiteral(".ulk")))
        return;
    TLogUserForm::OpenInNewWindow(file);
}

void TLogTab::ActionLogUserEraseExecute()
{
    // Erasing is refused during a download, so the flash is not cleared while its blocks are still
    // being read.
    if (FDownload->Running()) {
        FForm.ShowMessage(QMessageBox::Warning, tr("A download is running; erase it when it has finished."));
        return;
    }
    const QString question = tr("Clear FLASH with datalog?");
    // "No" is the default: Enter alone never erases 8 MiB of data.
    const bool yes = FQuestion ? FQuestion(question)
                               : QMessageBox::question(this, QGuiApplication::applicationDisplayName(),
                                                       question, QMessageBox::Yes | QMessageBox::No,
                                                       QMessageBox::No) == QMessageBox::Yes;
    if (yes)
        FForm.SendCommand(kCodeLogErase);
}
