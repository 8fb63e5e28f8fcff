// The detector window over the whole stack against ulk-sim: HID channel,
// link, virtual cradle and virtual detector, which applies every write.
#include "ConnectInfo.h"
#include "DetectorTestSupport.h"
#include "FSpinEdit.h"
#include "SpinEdit.h"
#include "ZMlinkUSB.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dettest;

namespace
{

// Runs ulk-sim with one cradle as a child process. Once its socket appears, it opens a link and
// fills in a discovery entry as the discovery window would.
class SimCradle
{
public:
    explicit SimCradle(QStringList extraArgs)
    {
        FFifo = FDir.filePath(QStringLiteral("control"));
        ::mkfifo(FFifo.toLocal8Bit().constData(), 0600);
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(QStringLiteral(ULK_BINARY_DIR "/src/sim/ulk-sim"),
                       QStringList{"--exit-with-parent", "--dir", FDir.path(), "--count", "1", "--device-num",
                                   "12345", "--control", FFifo, "--cradle-period-ms", "0"} +
                           extraArgs);
        FProcess.waitForStarted();
        const QString socket = FDir.filePath(QStringLiteral("0483_5754_0100_cradle1.sock"));
        // The wait result is not checked here; SimTest::Start asserts that the link opened.
        WaitFor([&] { return QFileInfo::exists(socket); }, 5000);
        Link = std::make_unique<TZMlinkUSB>(0);
        Entry.UID = QStringLiteral("virtual:") + socket;
        Entry.Open = Link->Open(Entry.UID.toStdString());
        Entry.SetLink(Link.get());
        Entry.DeviceNum = 12345;
        Entry.Established = true;
    }
    ~SimCradle()
    {
        // The link closes before the process ends, so its far end still exists while it shuts
        // down.
        Link.reset();
        FProcess.terminate();
        // Three seconds to stop after terminate, then a kill.
        if (!FProcess.waitForFinished(3000))
            FProcess.kill();
    }
    void Control(const char *line)
    {
        // With O_NONBLOCK, opening a FIFO for writing fails instead of blocking when no reader has
        // it open, and the assertion catches that.
        const int fd = ::open(FFifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        const std::string text = std::string(line) + "\n";
        // The whole line goes out in one write.
        ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
        ::close(fd);
    }
    // What the discovery window does when the cradle is reported removed.
    void Remove()
    {
        // The entry is told about the removal before its link is detached and destroyed; the
        // window then shows "Device removed".
        Entry.Removed();
        Entry.SetLink(nullptr);
        Link.reset();
    }

    QTemporaryDir FDir;
    QString FFifo;
    QProcess FProcess;
    std::unique_ptr<TZMlinkUSB> Link;
    TConnectInfo Entry;
};

class SimTest : public ::testing::Test
{
protected:
    void Start(QStringList args)
    {
        Sim = std::make_unique<SimCradle>(std::move(args));
        ASSERT_TRUE(Sim->Entry.Open);
        Form = new TDeviceForm(Manufacturing());
        Form->SetMessageSink([this](QMessageBox::Icon icon, const QString &text) {
            Messages.push_back({icon, text});
        });
        // The window starts a read-out when it opens, so a count of 1 means the first answer
        // arrived.
        Form->AddReadoutListener([this] { ++ReadOuts; });
        Form->OpenDevice(&Sim->Entry);
    }
    void TearDown() override
    {
        // The QPointer becomes null when the window has deleted itself, as after a firmware
        // refusal, so it is deleted only while it still exists.
        if (Form)
            delete Form.data();
        // The window goes first, so it lets go of the entry before the link and the process go.
        Sim.reset();
    }
    bool WaitReadOut(int count)
    {
        // Read-outs are counted across the test, so a second read-out waits for 2.
        return WaitFor([&] { return ReadOuts >= count; }, 5000);
    }
    bool WaitMessage(const QString &text)
    {
        // Only the newest message is compared, so earlier ones do not satisfy the wait.
        return WaitFor([&] { return !Messages.empty() && Messages.back().Text == text; }, 5000);
    }

    std::unique_ptr<SimCradle> Sim;
    QPointer<TDeviceForm> Form;
    std::vector<Message> Messages;
    int ReadOuts = 0;
};

TEST_F(SimTest, ExtendedDetectorTakesAThresholdAndACoefficientAndShowsThemOnTheNextReadOut)
{
    Start({"--generation", "extended"});
    ASSERT_TRUE(WaitReadOut(1));
    EXPECT_TRUE(Form->H2S_mode);
    EXPECT_EQ(Form->NumEdit->Value(), 12345);
    EXPECT_EQ(Form->VerEdit->text(), QStringLiteral("SW 2.26   HW 1.4"));
    EXPECT_FALSE(Form->H2SGroupBox->isHidden());
    EXPECT_TRUE(Form->ActionSetCoefCHEM3->isEnabled());
    EXPECT_TRUE(Form->COZeroLevel->isEnabled());

    // The raised value is kept as text so it can be compared after a fresh read-out.
    Form->Alarm2CH4Edit->SetValue(Form->Alarm2CH4Edit->Value() + 0.5f);
    const QString wanted = Form->Alarm2CH4Edit->text();
    Form->ActionSetGasSettings->trigger();
    ASSERT_TRUE(WaitMessage(QStringLiteral("Set gas settings: OK.")));

    // Typed with a comma, the value comes back as "2.5".
    Form->StringGridCO->item(0, 1)->setText(QStringLiteral("2,5"));
    Form->ActionSetCoefCO->trigger();
    ASSERT_TRUE(WaitMessage(QStringLiteral("Set coefficients CO: OK.")));

    // Both widgets are cleared so that only the new read-out can bring back the written values.
    Form->Alarm2CH4Edit->SetValue(Form->Alarm2CH4Edit->MinValue());
    Form->StringGridCO->item(0, 1)->setText(QString());
    Form->ActionGetAll->trigger();
    ASSERT_TRUE(WaitReadOut(2));
    EXPECT_EQ(Form->Alarm2CH4Edit->text(), wanted);
    EXPECT_EQ(Form->StringGridCO->item(0, 1)->text(), QStringLiteral("2.5"));
}

TEST_F(SimTest, BasicDetectorHidesTheH2SRowAndRefusedWritesSayError)
{
    // With --refuse 35 the period write comes back as an error, shown with a Critical icon.
    Start({"--generation", "basic", "--refuse", "35"});
    ASSERT_TRUE(WaitReadOut(1));
    EXPECT_FALSE(Form->H2S_mode);
    EXPECT_TRUE(Form->H2SGroupBox->isHidden());
    EXPECT_TRUE(Form->CoefH2SGroupBox->isHidden());
    // No option bytes or CHEM3 coefficients in a basic record: nothing to set there.
    EXPECT_FALSE(Form->ActionSetCoefCHEM3->isEnabled());
    EXPECT_FALSE(Form->StringGridChem3->isEnabled());
    EXPECT_FALSE(Form->COZeroLevel->isEnabled());
    EXPECT_FALSE(Form->CHEM3SensorAMP->isEnabled());
    EXPECT_EQ(Form->NumEdit->Value(), 12345);
    Form->ActionSetPeriod->trigger();
    ASSERT_TRUE(WaitMessage(QStringLiteral("Set period: Error!")));
    EXPECT_EQ(Messages.back().Icon, QMessageBox::Critical);
}

TEST_F(SimTest, UnsupportedFirmwareClosesTheWindow)
{
    Start({"--firmware", "2.25"});
    // Firmware 2.25 is below 2.26, so the window closes and deletes itself and the QPointer
    // becomes null.
    ASSERT_TRUE(WaitFor([&] { return !Form; }, 5000));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(
        Messages[0].Text,
        QStringLiteral("Current verison of UlkTool support only devices with firware version from 2.26!"));
    // No receivers remain, which shows that the closed window removed its receiver from the entry.
    EXPECT_EQ(Sim->Entry.Receivers->Count(), 0u);
}

TEST_F(SimTest, UnplugWhileOpenLeavesTheWindowStandingAndSaysSo)
{
    Start({});
    ASSERT_TRUE(WaitReadOut(1));
    // The simulator reads this line from the control FIFO and unplugs the cradle.
    Sim->Control("unplug cradle1");
    ASSERT_TRUE(WaitFor([&] { return Sim->Link->DeviceGone(); }, 5000));
    Form->ActionGetAll->trigger(); // the gone channel refuses it: said in the status bar
    EXPECT_EQ(Form->StatusText(), QStringLiteral("The request could not be sent."));
    Form->ActionSetNum->trigger();
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Set num: could not be sent."));
    Sim->Remove();
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Device removed"));
    // After removal these writes must not close the window; Idle lets any queued work run before
    // the check.
    Form->ActionSetGasSettings->trigger();
    Form->ActionSetCoefO2->trigger();
    Idle(100);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->NumEdit->Value(), 12345); // what was read stays shown
    Form->close();
    // Running the posted deferred deletes shows that closing the window also deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form);
}

} // namespace
