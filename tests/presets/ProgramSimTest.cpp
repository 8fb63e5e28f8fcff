// Programming over the whole stack against ulk-sim: ulkctl program on every
// attached cradle, and the manufacturing window bound to a real link.
#include "ConnectInfo.h"
#include "DeviceForm.h"
#include "EventRecorder.h"
#include "FSpinEdit.h"
#include "PresetForm.h"
#include "SpinEdit.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using ulktest::WaitFor;

// A small preset: one O2 coefficient, CH4 on with two alarms, a log interval and a language; the
// tests look for its log interval 25, language 2 and CH4 alarm 0.5 (sent as 50) on the detector.
const char kPreset[] = "<Preset><CoefO2><dT>0.5</dT></CoefO2><Gas><EnableCH4>true</EnableCH4>"
                       "<Alarm1CH4>0.5</Alarm1CH4><Alarm2CH4>1</Alarm2CH4></Gas>"
                       "<Misc><LogInterval>25</LogInterval><Language>2</Language></Misc></Preset>";

// Owns one ulk-sim process serving count virtual cradles from a temporary directory; tests reach
// it through ulkctl, the control FIFO, or a link opened on one of its sockets.
class Sim
{
public:
    explicit Sim(int count, QStringList extra = {})
    {
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        // Device number 7 gives cradle i the number 6 + i, which ExpectUntouched and the printed
        // "(000.007)" rely on.
        FProcess.start(QStringLiteral(ULK_BINARY_DIR "/src/sim/ulk-sim"),
                       QStringList{"--exit-with-parent", "--dir", Dir.path(), "--count",
                                   QString::number(count), "--device-num", "7", "--cradle-period-ms", "0",
                                   "--control", Dir.filePath(QStringLiteral("ctl"))} +
                           extra);
        FProcess.waitForStarted();
        // Tests go on only once every cradle's socket file exists; WaitFor polls for each in turn.
        for (int i = 1; i <= count; ++i)
            WaitFor([&] { return QFileInfo::exists(Socket(i)); });
        // The preset file sits in the temporary directory, so it goes away with it.
        Preset = Dir.filePath(QStringLiteral("line.prs"));
        QFile f(Preset);
        f.open(QIODevice::WriteOnly);
        f.write(kPreset);
    }
    ~Sim()
    {
        // Terminate first, and kill only if the simulator has not exited within 3 s.
        FProcess.terminate();
        if (!FProcess.waitForFinished(3000))
            FProcess.kill();
    }
    QString Socket(int i) const
    {
        // Socket name for cradle i, counted from 1.
        return Dir.filePath(QStringLiteral("0483_5754_0100_cradle%1.sock").arg(i));
    }

    // Runs ulkctl with the virtual cradles; returns its exit code.
    int Ulkctl(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        // ulkctl is given the simulator's directory in ULK_VIRTUAL_HID_DIR so it looks for cradles
        // there.
        env.insert(QStringLiteral("ULK_VIRTUAL_HID_DIR"), Dir.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ULK_BINARY_DIR "/src/cli/ulkctl"), args);
        p.waitForFinished(60000);
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    // A control line ("fault cradle2 drop:3").
    void Control(const QString &line)
    {
        const QString path = Dir.filePath(QStringLiteral("ctl"));
        // The write waits until the simulator has created the FIFO.
        WaitFor([&] { return QFileInfo(path).exists(); });
        QFile fifo(path);
        if (fifo.open(QIODevice::WriteOnly)) {
            fifo.write((line + QLatin1Char('\n')).toUtf8());
            fifo.close();
        }
        // Gives the simulator time to read and apply the line before the test goes on.
        QThread::msleep(100);
    }
    QJsonObject Settings(int i)
    {
        QString out;
        // Settings of cradle i as JSON; output that does not parse yields an empty object.
        Ulkctl({"settings", "--path", "virtual:" + Socket(i), "--json"}, &out);
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }

    QTemporaryDir Dir;
    QString Preset;
    QProcess FProcess;
};

} // namespace

TEST(ProgramSim, UlkctlProgramsEveryCradleWithConsecutiveNumbers)
{
    // Two cradles programmed from 100 with auto-increment: the first gets 100 and the second 101.
    Sim sim(2);
    QString out, err;
    ASSERT_EQ(sim.Ulkctl({"program", sim.Preset, "--all", "--num", "100", "--autoinc", "--production-date",
                          "2024-05-31"},
                         &out, &err),
              0)
        << err.toStdString();
    // One line per cradle, then a last line with the number the next run would use (102).
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    // Each cradle line shows the old number in parentheses, the new one, and the steps in order
    // from "Set log period" to "Done".
    EXPECT_TRUE(lines[0].contains(QStringLiteral("(000.007) -> 000.100: Set log period, Set language")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Set time, Clear log, Done")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("-> 000.101:")));
    EXPECT_EQ(lines[2], QStringLiteral("next number: 000.102"));

    for (int i : {1, 2}) {
        const QJsonObject s = sim.Settings(i);
        // Cradle i ends with 99 + i.
        EXPECT_EQ(s.value("DeviceNum").toInt(), 99 + i);
        EXPECT_EQ(s.value("LogPeriod").toInt(), 25);
        EXPECT_EQ(s.value("LangMode").toInt(), 2);
        EXPECT_EQ(s.value("Alarm1").toObject().value("CH4").toInt(), 50);
        // Only the date part is compared; the time of day is not pinned.
        EXPECT_TRUE(s.value("DeviceManufDate").toString().startsWith(QStringLiteral("2024-05-31")));
    }
}

TEST(ProgramSim, UlkctlReportsTheRefusedStep)
{
    // The simulator refuses code 38, so ulkctl exits 1 naming the H2S coefficient step, and the
    // later "Set time" step never appears.
    Sim sim(1, {"--refuse", "38"});
    QString out, err;
    EXPECT_EQ(sim.Ulkctl({"program", sim.Preset}, &out, &err), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Set coef. H2S: Error"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Set time")));
    // --all with --autoinc but no start number is an argument error, exit 2.
    EXPECT_EQ(sim.Ulkctl({"program", sim.Preset, "--all", "--autoinc"}), 2); // needs --num
}

namespace
{

QString WriteFile(const Sim &sim, const char *name, const QByteArray &content)
{
    // Writes content into the simulator's temporary directory and returns the path.
    const QString path = sim.Dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Fields a run writes first: unchanged means nothing was written.
void ExpectUntouched(Sim &sim, int cradles)
{
    // Cradle i starts as number 6 + i with log period 10.
    for (int i = 1; i <= cradles; ++i) {
        const QJsonObject s = sim.Settings(i);
        EXPECT_EQ(s.value("DeviceNum").toInt(), 6 + i);
        EXPECT_EQ(s.value("LogPeriod").toInt(), 10);
    }
}

} // namespace

TEST(ProgramSim, UlkctlRefusesRunsThatWouldRepeatANumberBeforeWriting)
{
    Sim sim(3);
    QString err;
    // A fixed number for every detector.
    EXPECT_EQ(sim.Ulkctl({"program", sim.Preset, "--all", "--num", "100"}, nullptr, &err), 2);
    // The message points at --autoinc as the way to give each detector its own number.
    EXPECT_TRUE(err.contains(QStringLiteral("--autoinc"))) << err.toStdString();
    // 64999, 65000, then past the last number the window allows.
    EXPECT_EQ(sim.Ulkctl({"program", sim.Preset, "--all", "--num", "64999", "--autoinc"}, nullptr, &err), 2);
    // With three cradles the numbers would run 64999 to 65001, one past 65000, so ulkctl refuses
    // with exit 2 and prints that range.
    EXPECT_TRUE(err.contains(QStringLiteral("64999 to 65001"))) << err.toStdString();
    // Both refusals came before any cradle was written.
    ExpectUntouched(sim, 3);
}

TEST(ProgramSim, UlkctlRefusesBadValuesBeforeWriting)
{
    Sim sim(1);
    // A file with none of a preset's values.
    const QByteArray nothing = "<foo/>";
    // 1e39 is beyond single precision, so the CO coefficient cannot convert.
    const QByteArray huge =
        "<Preset><CoefCO><A0>1e39</A0></CoefCO><Misc><LogInterval>25</LogInterval></Misc></Preset>";
    // Valid values padded past 1 MiB, so only the size limit can reject the file; /dev/zero below
    // is endless input held to the same limit.
    QByteArray big = "<Preset><Misc><LogInterval>25</LogInterval></Misc>";
    big += QByteArray(1024 * 1024, ' ') + "</Preset>";
    // Exit 1 marks a problem in the preset file, exit 2 a bad command-line option; each case also
    // gives text that err must contain.
    struct Case {
        QString preset;
        QStringList extra;
        int code;
        QString message;
    } cases[] = {
        {WriteFile(sim, "foo.prs", nothing), {}, 1, "sets none of a preset's values"},
        {WriteFile(sim, "huge.prs", huge), {}, 1, "Conversion error!"},
        {WriteFile(sim, "big.prs", big), {}, 1, "larger than 1 MiB"},
        {QStringLiteral("/dev/zero"), {}, 1, "larger than 1 MiB"},
        {sim.Preset, {"--production-date", "2024-05-31T25:00:00"}, 2, "is not a date"},
        {sim.Preset, {"--production-date", "2024-05-31Tgarbage"}, 2, "is not a date"},
        {sim.Preset, {"--production-date", "2106-02-08"}, 2, "outside what the detector can hold"},
        {sim.Preset, {"--h2s-amp", "36k"}, 2, "2.75k, 3.5k"},
    };
    // All cases run against one cradle, and ExpectUntouched then shows none of them wrote
    // anything.
    for (const Case &c : cases) {
        QString err;
        EXPECT_EQ(sim.Ulkctl(QStringList{"program", c.preset} + c.extra, nullptr, &err), c.code)
            << c.preset.toStdString() << " " << err.toStdString();
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
    }
    ExpectUntouched(sim, 1);
}

TEST(ProgramSim, UlkctlTrimsCoefficientsAndKeepsTheAmplifiersReadOut)
{
    Sim sim(1);
    // Values surrounded by newlines and indentation, which must be trimmed before conversion.
    const QString preset = WriteFile(sim, "lines.prs",
                                     "<Preset>\n  <CoefCO>\n    <A0>\n      -808.5\n    </A0>\n  </CoefCO>\n"
                                     "  <Misc><LogInterval>\n25\n</LogInterval></Misc>\n</Preset>\n");
    QString out, err;
    ASSERT_EQ(sim.Ulkctl({"program", preset, "--production-date", "2024-05-31"}, &out, &err), 0)
        << err.toStdString();
    QJsonObject s = sim.Settings(1);
    EXPECT_EQ(s.value("LogPeriod").toInt(), 25);
    // The trimmed -808.5 reached the detector as CO's A0.
    EXPECT_EQ(s.value("CoefCO").toObject().value("A0").toDouble(), -808.5);
    // The detector's 35k, as read out, not the list's first entry.
    EXPECT_EQ(s.value("OptionFlags").toObject().value("H2SAmplifier").toString(), QStringLiteral("35k"));

    // An operator's choice replaces what was read out.
    ASSERT_EQ(
        sim.Ulkctl({"program", preset, "--h2s-amp", "14K", "--h2s-bias", "4", "--h2s-bias-negative", "on"},
                   &out, &err),
        0)
        << err.toStdString();
    // "14K" was accepted in upper case and reads back as "14k", and the bias level and sign given
    // on the command line read back from the detector.
    s = sim.Settings(1).value("OptionFlags").toObject();
    EXPECT_EQ(s.value("H2SAmplifier").toString(), QStringLiteral("14k"));
    EXPECT_EQ(s.value("H2SBias").toObject().value("level").toString(), QStringLiteral("4"));
    EXPECT_TRUE(s.value("H2SBias").toObject().value("negative").toBool());
}

TEST(ProgramSim, UlkctlReportsEveryCradleOfTheRun)
{
    // cradle2 goes away when the run starts writing, cradle3 when discovery asks it.
    Sim sim(3);
    // Both faults are armed before the run; 35 is the code of the log-period write, a run's first
    // request.
    sim.Control("fault cradle2 unplug-on:35");
    sim.Control("fault cradle3 unplug-on:18");
    QString out, err;
    const int code = sim.Ulkctl({"program", sim.Preset, "--all", "--num", "100", "--autoinc"}, &out, &err);
    // Not every cradle finished, so the exit code is non-zero.
    EXPECT_NE(code, 0);
    // Cradle 1 is programmed normally as 100, and its line goes to stdout.
    EXPECT_TRUE(out.contains(sim.Socket(1) + QStringLiteral(" (000.007) -> 000.100:"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Done"))) << out.toStdString();
    // Cradle 2 had already been given 101 when it went away at its first write; the failure goes
    // to stderr with the step name.
    EXPECT_TRUE(err.contains(sim.Socket(2) +
                             QStringLiteral(" (000.008) -> 000.101: Set log period: the cradle went away")))
        << err.toStdString();
    // Cradle 3 vanished during discovery, yet it is still reported by its socket path.
    EXPECT_TRUE(err.contains(sim.Socket(3))) << err.toStdString();
    // The failures elsewhere did not undo cradle 1's number.
    EXPECT_EQ(sim.Settings(1).value("DeviceNum").toInt(), 100);
}

TEST(ProgramSim, WindowRunsTheSequenceAndStopsAtARefusal)
{
    for (bool refuse : {false, true}) {
        Sim sim(1, refuse ? QStringList{"--refuse", "38"} : QStringList{});
        // A link object opened on the simulator's socket through the "virtual:" prefix, the way a
        // cradle entry is normally opened.
        TZMlinkUSB link(0);
        TConnectInfo entry;
        entry.UID = QStringLiteral("virtual:") + sim.Socket(1);
        ASSERT_TRUE(link.Open(entry.UID.toStdString()));
        entry.SetLink(&link);

        auto *form = new TPresetForm;
        QStringList messages;
        form->SetMessageSink([&](QMessageBox::Icon, const QString &text) { messages << text; });
        // Opening starts a read-out; the wait ends once the H2S mode is known and the update timer
        // has stopped.
        form->OpenDevice(&entry);
        ASSERT_TRUE(WaitFor([&] { return form->H2S_mode && !form->UpdateTimer->isActive(); }));
        EXPECT_EQ(form->NumEdit->value(), 7);
        // O2 alarms are set to fixed values before starting.
        form->Alarm1O2Edit->SetValue(19.5f);
        form->Alarm2O2Edit->SetValue(18.0f);
        // With auto-increment on, a complete run leaves the number at 8.
        form->CheckBoxNumAutoinc->setChecked(true);
        form->StartButton->click();
        const QString expected = refuse ? QStringLiteral("Set coef. H2S") : QStringLiteral("Done");
        // Panel 0 shows the caption of the last step reached: "Done", or the refused step, in
        // which case panel 1 then reads "Error".
        ASSERT_TRUE(WaitFor([&] { return form->StatusPanelText(0) == expected; }, 10000))
            << form->StatusPanelText(0).toStdString();
        if (refuse) {
            ASSERT_TRUE(WaitFor([&] { return form->StatusPanelText(1) == QStringLiteral("Error"); }));
        } else {
            EXPECT_EQ(form->NumEdit->value(), 8);
        }
        // Neither outcome raises a message; both go only to the status panel.
        EXPECT_TRUE(messages.isEmpty());

        // Unplugged while open: the window says so and sends nothing more.
        entry.Removed();
        // After the entry is removed the panel reads "Device removed", and Start no longer starts
        // the timer, so no request goes out.
        EXPECT_EQ(form->StatusPanelText(0), QStringLiteral("Device removed"));
        form->StartButton->click();
        EXPECT_FALSE(form->UpdateTimer->isActive());
        form->close();
        // Lets queued events of the closed window run before this iteration's link and Sim are
        // destroyed.
        QCoreApplication::processEvents();
    }
}

namespace
{

// The detector window and the preset window open on one cradle: each gets
// the answers to its own requests, and closing either leaves the other working.
TEST(ProgramSim, DetectorAndPresetWindowsShareOneCradle)
{
    for (bool closeDetectorFirst : {true, false}) {
        // Runs twice so each window gets to be closed first.
        SCOPED_TRACE(closeDetectorFirst ? "detector window closed first" : "preset window closed first");
        Sim sim(1);
        TZMlinkUSB link(0);
        TConnectInfo entry;
        entry.UID = QStringLiteral("virtual:") + sim.Socket(1);
        ASSERT_TRUE(link.Open(entry.UID.toStdString()));
        entry.SetLink(&link);
        // Records published events for the string checks below.
        ulktest::EventRecorder events;

        TDeviceFormOptions options;
        options.UserMode = false;
        // QPointer reads null once the window is destroyed, which the close-and-delete steps below
        // depend on.
        QPointer<TDeviceForm> device = new TDeviceForm(options);
        QStringList deviceMessages;
        device->SetMessageSink([&](QMessageBox::Icon, const QString &text) { deviceMessages << text; });
        int readOuts = 0;
        // Counts only the detector window's read-outs; it must stay at 1 after the preset window
        // reads out, showing an answer reaches only the window that asked.
        device->AddReadoutListener([&] { ++readOuts; });
        device->OpenDevice(&entry);
        ASSERT_TRUE(WaitFor([&] { return readOuts == 1; }));

        QPointer<TPresetForm> preset = new TPresetForm;
        QStringList presetMessages;
        preset->SetMessageSink([&](QMessageBox::Icon, const QString &text) { presetMessages << text; });
        preset->OpenDevice(&entry);
        // The preset window's read-out is done once its number shows 7 and its timer is idle.
        ASSERT_TRUE(
            WaitFor([&] { return preset->NumEdit->value() == 7 && !preset->UpdateTimer->isActive(); }));
        EXPECT_EQ(readOuts, 1) << "the preset window's read-out went to the detector window";

        // A write from the detector window is confirmed there and neither
        // starts nor disturbs a run in the preset window.
        device->NumEdit->SetValue(321);
        device->ActionSetNum->trigger();
        ASSERT_TRUE(WaitFor([&] { return deviceMessages.contains(QStringLiteral("Set num: OK.")); }));
        // A fresh read-out shows the detector took 321, while the preset window's status panel
        // stays empty, so no run began there.
        device->ActionGetAll->trigger();
        ASSERT_TRUE(WaitFor([&] { return readOuts == 2; }));
        EXPECT_EQ(device->NumEdit->Value(), 321);
        EXPECT_EQ(preset->StatusPanelText(0), QString());

        // A run from the preset window reaches Done with the detector window open.
        preset->Alarm1O2Edit->SetValue(19.5f);
        preset->Alarm2O2Edit->SetValue(18.0f);
        preset->StartButton->click();
        ASSERT_TRUE(WaitFor([&] { return preset->StatusPanelText(0) == QStringLiteral("Done"); }, 10000))
            << preset->StatusPanelText(0).toStdString();
        EXPECT_TRUE(presetMessages.isEmpty());
        // The detector window's only message is the Set num confirmation; the preset run added
        // none.
        EXPECT_EQ(deviceMessages.size(), 1);

        // Both windows' writes and the run are published, each with its origin.
        EXPECT_TRUE(events.Has("write detector window 19"));
        EXPECT_TRUE(events.Has("answer detector window 19 ok"));
        EXPECT_TRUE(events.Has("program-start preset window  7"));
        EXPECT_TRUE(events.Has("write preset window 20"));
        EXPECT_TRUE(events.Has("answer preset window 26 ok"));
        EXPECT_TRUE(events.Has("erased preset window ok"));
        EXPECT_TRUE(events.Has("step Set time ok"));
        // The last event published is the end of the run.
        EXPECT_EQ(events.Lines().back(), "program-end done");

        // Close one; the other keeps its answers.
        if (closeDetectorFirst) {
            // close() may post a deferred delete; flushing it and then deleting through the
            // QPointer destroys the window either way, since deleting a null pointer does nothing.
            device->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete device.data();
            // A second run from the preset window must still reach Done with the detector window
            // gone.
            preset->StartButton->click();
            ASSERT_TRUE(WaitFor([&] { return preset->StatusPanelText(0) == QStringLiteral("Done"); }, 10000))
                << preset->StatusPanelText(0).toStdString();
            delete preset.data();
        } else {
            preset->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete preset.data();
            // The detector window still gets its own confirmation and read-out with the preset
            // window gone.
            device->NumEdit->SetValue(654);
            device->ActionSetNum->trigger();
            ASSERT_TRUE(WaitFor([&] { return deviceMessages.count(QStringLiteral("Set num: OK.")) == 2; }));
            device->ActionGetAll->trigger();
            ASSERT_TRUE(WaitFor([&] { return device->NumEdit->Value() == 654; }));
            delete device.data();
        }
        // After both windows are destroyed the entry holds no receivers, so neither left one
        // behind to take later answers.
        EXPECT_EQ(entry.Receivers->Count(), 0u);
    }
}

} // namespace
