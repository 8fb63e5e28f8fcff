// The Datalog tab over the whole stack: detector window, link, HID channel,
// virtual cradle served by the simulator's server, virtual detector with its
// datalog ring. Complete, stalled and unplugged downloads, and erase.
#include "ConnectInfo.h"
#include "CradleServer.h"
#include "DeviceForm.h"
#include "EventRecorder.h"
#include "LogTab.h"
#include "LogUserForm.h"
#include "VirtualDatalog.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace ulk::sim;

namespace
{

using ulktest::WaitFor;

// The downloads run against the simulator's full ring.
constexpr int kWaitMs = 20000;

// Collects every open top-level TLogUserForm; a complete download opens its viewer as its own
// window, so tests find it here and TearDown closes it.
QList<TLogUserForm *> Viewers()
{
    QList<TLogUserForm *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<TLogUserForm *>(w))
            out << v;
    return out;
}

class DownloadE2ETest : public ::testing::Test
{
protected:
    // Registers the Datalog tab once for the whole suite, before any test opens a device window.
    static void SetUpTestSuite() { TLogTab::Register(); }

    // Starts the server with the given faults on its own thread, opens the USB link through the
    // server's virtual socket, opens the device window on it and waits until device number 1234
    // has been read, so later triggers act on a known device.
    void Start(std::vector<std::string> faults = {}, bool extended = true)
    {
        SoftStatus.LogDir = logs.filePath("logs/sub") + "/"; // created by the download
        ServerConfig config;
        config.Dir = dir.path().toStdString();
        config.Detector.Extended = extended;
        config.Detector.DeviceNum = 1234;
        config.CradlePeriodMs = 0;
        config.Faults = std::move(faults);
        server = std::make_unique<CradleServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        // Run blocks until Stop, so it gets a thread; TearDown stops the server and joins the
        // thread.
        serving = std::thread([this] { server->Run(); });

        link = std::make_unique<TZMlinkUSB>(0);
        entry.UID = "virtual:" + QString::fromStdString(server->SocketPath(0));
        entry.Open = link->Open(entry.UID.toStdString());
        ASSERT_TRUE(entry.Open);
        entry.SetLink(link.get());
        form = new TDeviceForm;
        // Messages are collected instead of shown, so tests can wait for them and compare their
        // texts.
        form->SetMessageSink([this](QMessageBox::Icon, const QString &text) { messages << text; });
        form->OpenDevice(&entry);
        tab = form->findChild<TLogTab *>("LogTab");
        ASSERT_TRUE(tab);
        ASSERT_TRUE(WaitFor([&] { return form->AllInfo().DeviceNum == 1234; }, kWaitMs));
    }

    // Viewers and the window go before the link they use, and the server is stopped and its thread
    // joined last. The stalled test calls this itself between cases.
    void TearDown() override
    {
        for (TLogUserForm *v : Viewers())
            delete v;
        delete form.data();
        link.reset();
        if (server) {
            server->Stop();
            serving.join();
        }
    }

    // Returns the bytes of the file the download kept, or an empty array when there is none or it
    // cannot be opened.
    QByteArray DownloadedFile() const
    {
        QFile f(QString::fromStdString(tab->DevLogInfo().Progress().KeptFileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // dir holds the server's files; logs receives the downloads.
    QTemporaryDir dir, logs;
    std::unique_ptr<CradleServer> server;
    std::thread serving;
    std::unique_ptr<TZMlinkUSB> link;
    TConnectInfo entry;
    // QPointer turns null once the window is deleted, so a second TearDown deletes nothing.
    QPointer<TDeviceForm> form;
    TLogTab *tab = nullptr;
    QStringList messages;
};

TEST_F(DownloadE2ETest, CompleteDownloadOpensTheViewerOnTheSimulatorsRecords)
{
    ulktest::EventRecorder events;
    Start();
    tab->ActionLogUserDownload->trigger();
    // The total block count shows as soon as the download starts.
    EXPECT_EQ(tab->TotBlocksLabel->text(), "8193");
    // A second trigger while running only adds the refusal message.
    tab->ActionLogUserDownload->trigger(); // refused while running
    ASSERT_EQ(messages, QStringList{"A download is already running."});
    // The viewer appears only when the download is complete.
    ASSERT_TRUE(WaitFor([] { return !Viewers().isEmpty(); }, 60000));

    EXPECT_EQ(tab->LogBlockLabel->text(), "8193");
    EXPECT_EQ(tab->LogProgressBar->value(), 8193);
    EXPECT_EQ(tab->OstTimeLabel->text(), "00:00:00");
    const QString fileName = QString::fromStdString(tab->DevLogInfo().Progress().LastFileName);
    EXPECT_TRUE(QFileInfo(fileName).fileName().startsWith("ULK1234_"));
    EXPECT_TRUE(fileName.startsWith(logs.filePath("logs/sub/")));

    const QByteArray file = DownloadedFile();
    // 1 format byte + 256 header bytes + 8192 blocks of 1024 bytes = 8388865.
    ASSERT_EQ(file.size(), 8388865);
    EXPECT_EQ(file[0], 1);
    std::vector<uint8_t> image;
    std::size_t valid = 0;
    {
        // The serving thread owns the virtual detector, so its ring is read under the server's
        // mutex.
        std::lock_guard lock(server->Mutex());
        image = server->Cradle(0).Detector().Datalog().Image();
        valid = server->Cradle(0).Detector().Datalog().ValidRecords();
    }
    // After the format byte the file equals the ring image byte for byte.
    EXPECT_TRUE(
        std::equal(image.begin(), image.end(), reinterpret_cast<const uint8_t *>(file.constData()) + 1));

    TLogUserForm *viewer = Viewers().front();
    EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8("Datalog. Device №: 1234"));
    EXPECT_EQ(std::size_t(viewer->Log_TotalRecords()), valid);
    EXPECT_EQ(std::size_t(viewer->GridRowCount()), valid + 1);
    // The refusal is the only message of a complete download.
    EXPECT_TRUE(messages.size() == 1);

    EXPECT_TRUE(events.Has("download-start detector window"));
    ASSERT_EQ(events.Downloads().size(), 1u);
    EXPECT_TRUE(events.Downloads()[0].Complete);
    EXPECT_EQ(events.Downloads()[0].Blocks, 8193u);
    EXPECT_EQ(events.Downloads()[0].Path, fileName.toStdString());
}

TEST_F(DownloadE2ETest, StalledAndUnpluggedDownloadsKeepWhatArrived)
{
    struct Case {
        const char *fault;
        int blocks;
        const char *says;
    };
    // The fault names the block at which the cradle stalls or unplugs; at block 0 nothing arrives.
    for (const Case c :
         {Case{"log-stall:100", 100, "no block arrived for 1 seconds. 100 of 8193"},
          Case{"log-unplug:200", 200, "the cradle was disconnected. 200 of 8193"},
          Case{"log-stall:0", 0, "no block arrived for 1 seconds. No block arrived, so no file"}}) {
        SCOPED_TRACE(c.fault);
        // Removes the downloads of earlier cases so the file count below sees only this one.
        QDir(logs.filePath("logs")).removeRecursively();
        ulktest::EventRecorder events;
        Start({c.fault});
        // A one-second stall timeout lets the stall cases end well within kWaitMs.
        tab->SetStallTimeout(std::chrono::seconds(1));
        tab->ActionLogUserDownload->trigger();
        ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }, kWaitMs));
        EXPECT_TRUE(messages.front().contains(c.says)) << messages.front().toStdString();
        const std::string kept = tab->DevLogInfo().Progress().KeptFileName;
        // What arrived lies beside the download's own name, or nothing at all.
        EXPECT_EQ(QDir(logs.filePath("logs/sub")).entryList(QDir::Files | QDir::Hidden).size(),
                  c.blocks ? 1 : 0);
        if (c.blocks) {
            EXPECT_NE(kept.find(".partial.ulk"), std::string::npos) << kept;
            EXPECT_TRUE(messages.front().contains(QString::fromStdString(kept)));
            // For 100 blocks: 1 + 256 + 99 * 1024 = 101633 bytes.
            EXPECT_EQ(DownloadedFile().size(), 1 + 256 + (c.blocks - 1) * 1024);
        } else {
            EXPECT_EQ(kept, "");
        }
        EXPECT_EQ(tab->LogBlockLabel->text(), QString::number(c.blocks));
        ASSERT_EQ(events.Downloads().size(), 1u);
        EXPECT_FALSE(events.Downloads()[0].Complete);
        EXPECT_EQ(events.Downloads()[0].Blocks, std::uint32_t(c.blocks));
        EXPECT_EQ(events.Downloads()[0].Path, kept);
        EXPECT_TRUE(Viewers().isEmpty());
        // Tears this case down by hand so the next Start builds a new server and window; resetting
        // the server afterwards makes the fixture's own TearDown skip the stop and join.
        TearDown();
        messages.clear();
        server.reset();
    }
}

TEST_F(DownloadE2ETest, EraseAsksFirstAndShowsTheAnswer)
{
    Start({}, false);
    // The window's own box says No unless told otherwise: Enter never erases.
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    // Runs inside the modal loop of the confirmation box that the trigger opens, records its
    // default button and clicks it.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            byDefault = box->standardButton(box->defaultButton());
            box->defaultButton()->click();
        }
    });
    tab->ActionLogUserErase->trigger();
    // The default was No, so the click declined and nothing was erased.
    EXPECT_EQ(byDefault, QMessageBox::No);

    QStringList questions;
    bool answer = false;
    // From here the hook answers the question instead of a box.
    tab->SetQuestionHook([&](const QString &q) {
        questions << q;
        return answer;
    });
    tab->ActionLogUserErase->trigger();
    EXPECT_EQ(questions, QStringList{"Clear FLASH with datalog?"});
    // Lets queued work run before checking that no erase reached the detector.
    QApplication::processEvents();
    {
        std::lock_guard lock(server->Mutex());
        EXPECT_FALSE(server->Cradle(0).Detector().Datalog().Generated()); // nothing was sent
    }
    answer = true;
    tab->ActionLogUserErase->trigger();
    ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(messages, QStringList{"Datalog erase: OK."});

    messages.clear();
    // Makes the cradle refuse, so the tab reports the erase as failed.
    server->Control("refuse cradle1 26");
    tab->ActionLogUserErase->trigger();
    ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(messages, QStringList{"Datalog erase: Error!"});
}

} // namespace
