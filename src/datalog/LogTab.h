#pragma once
// The Datalog tab of the detector window: downloads the detector's datalog
// into a new file and opens it in a viewer when complete, and erases the
// datalog after asking. Blocks are written on the link's receive thread; the
// labels and the progress bar follow on the window's thread at most every
// 50 ms.
#include "LogDownload.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QTimer;
class TDeviceForm;

class TLogTab : public QWidget
{
    Q_OBJECT
public:
    explicit TLogTab(TDeviceForm &form);
    ~TLogTab() override;

    // Puts a Datalog tab into every detector window created from now on.
    static void Register();

    QAction *ActionLogUserDownload = nullptr;
    QAction *ActionLogUserErase = nullptr;
    QLabel *TotBlocksLabel = nullptr;
    QLabel *LogBlockLabel = nullptr;
    QLabel *LogStartLabel = nullptr;
    QLabel *LogProshLabel = nullptr;
    QLabel *OstTimeLabel = nullptr;
    QLabel *LogStopLabel = nullptr;
    QProgressBar *LogProgressBar = nullptr;
    QTimer *ProgressTimer = nullptr;

    void ActionLogUserDownloadExecute();
    void ActionLogUserEraseExecute();

    // TDevLogInfo of this window.
    const ulk::datalog::TLogDownload &DevLogInfo() const { return *FDownload; }

    // Test hook: the answer to the erase question (true = Yes).
    using QuestionHook = std::function<bool(const QString &question)>;
    void SetQuestionHook(QuestionHook hook) { FQuestion = std::move(hook); }
    // Stall time-out (tests shorten it).
    void SetStallTimeout(std::chrono::milliseconds timeout) { FStallTimeout = timeout; }

private:
    void BuildUi();
    void ProgressTimerTimer();
    void ShowProgress(const ulk::datalog::TDownloadProgress &p);
    void DownloadEnded(const ulk::datalog::TDownloadProgress &p);
    void OpenDownloadedLog();
    bool CradleGone() const;

    TDeviceForm &FForm;
    std::shared_ptr<ulk::datalog::TLogDownload> FDownload;
    std::chrono::milliseconds FStallTimeout = ulk::datalog::kDownloadStallTimeout;
    ulk::TDetectorRef FDetector; // of the download under way, for its events
    QuestionHook FQuestion;
};
