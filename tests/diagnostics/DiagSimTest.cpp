// The diagnostics tabs over the whole stack against ulk-sim: a detector
// window built after the tabs were registered polls its sensors, debug values
// and battery for a few seconds and passes commands to the sensors.
#include "DetectorTestSupport.h"
#include "SimProcess.h"

#include "BattDbgTab.h"
#include "DiagnosticsTabs.h"
#include "SensorCmdGroup.h"
#include "SensorTabs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace dettest;
using namespace ulk::diag;

namespace
{

// Each test runs a one-detector simulator, opens its cradle through a real link, and captures
// message boxes into Messages.
class DiagSimTest : public ::testing::Test
{
protected:
    void Start(const std::string &generation)
    {
        // A failed ASSERT here returns from Start only, not from the calling test.
        ASSERT_TRUE(Sim.Start({"--count", "1", "--generation", generation}));
        // The fixture owns Link, while Entry only points to it through SetLink. TearDown therefore
        // destroys Form before resetting Link.
        Link = std::make_unique<TZMlinkUSB>(0);
        Entry.UID = QString::fromStdString(Sim.Path("cradle1"));
        Entry.Open = Link->Open(Entry.UID.toStdString());
        ASSERT_TRUE(Entry.Open);
        Entry.SetLink(Link.get());
        Entry.DeviceNum = 1;
        Entry.Established = true;
        // Registration comes before the form is built, since the form takes the diagnostics tabs
        // in when it is constructed.
        RegisterDiagnosticsTabs();
        Form = new TDeviceForm(Manufacturing());
        // Messages are recorded instead of shown, so the tests can check their text and icon.
        Form->SetMessageSink([this](QMessageBox::Icon icon, const QString &text) {
            Messages.push_back({icon, text});
        });
        Form->OpenDevice(&Entry);
    }
    void TearDown() override
    {
        // QPointer becomes null if the form was already destroyed, which skips a second delete.
        if (Form)
            delete Form.data();
        Link.reset();
    }

    ulktest::SimProcess Sim;
    std::unique_ptr<TZMlinkUSB> Link;
    TConnectInfo Entry;
    QPointer<TDeviceForm> Form;
    std::vector<Message> Messages;
};

TEST_F(DiagSimTest, PollingForAFewSecondsGrowsEveryChart)
{
    // The extended generation answers with H2S and the extended debug layout.
    Start("extended");
    auto *sensors = Form->findChild<TSensorsTab *>();
    auto *debug = Form->findChild<TDbgSensorsTab *>();
    auto *batt = Form->findChild<TBattDbgTab *>();
    ASSERT_TRUE(sensors && debug && batt);

    sensors->ActionSnsPoll->trigger();
    debug->ActionDbgPoll->trigger();
    // Clear first resets the table, so the first answer is sure to add a row.
    batt->ActionBattClear->trigger();
    batt->ActionBattPoll->trigger();
    // The requests at 0, 1 and 2 s.
    ASSERT_TRUE(WaitFor(
        [&] {
            // Three points per chart means the immediate request plus two timer ticks; 6000 ms
            // leaves room for slow runs.
            return sensors->UserChart->PointCount(TSensorsTab::sH2S) >= 3 &&
                   debug->DbgChart->PointCount(TDbgSensorsTab::sVCHEM3) >= 3 &&
                   batt->ChartDbgBatt->PointCount(TBattDbgTab::sVolt) >= 3;
        },
        6000));
    sensors->ActionSnsStop->trigger();
    debug->ActionDbgStop->trigger();
    batt->ActionBattStop->trigger();
    // Lets answers still in flight arrive before the counts are compared.
    Idle(300);

    EXPECT_TRUE(Form->H2SMode());
    // Equal counts show that every answer took the extended layout.
    EXPECT_EQ(sensors->UserChart->PointCount(TSensorsTab::sCO),
              sensors->UserChart->PointCount(TSensorsTab::sH2S));
    const double press = debug->DbgChart->Values(TDbgSensorsTab::sPress).back();
    EXPECT_NEAR(press, 101325, 300);
    // The label shows the pressure in thousands with one decimal, matching PressureText.
    EXPECT_EQ(debug->PressLabel->text(), QString::number(press / 1000, 'f', 1));
    // Power-on reset flag on the first answer, cleared on the second: two rows.
    ASSERT_EQ(batt->Table().Rows().size(), 3u);
    // L and P set on the first answer; P clears on the second, which changes the flags and adds
    // row 2.
    EXPECT_EQ(batt->Table().Rows()[1][3], "casLuP");
    EXPECT_EQ(batt->Table().Rows()[2][3], "casLup");
    EXPECT_EQ(batt->StateLabel->text(), QStringLiteral("Charge"));

    // Nothing more is sent after Stop.
    const int before = sensors->UserChart->PointCount(TSensorsTab::sCH4);
    // Longer than the one-second poll interval, so a request sent after Stop would add a point.
    Idle(1200);
    EXPECT_EQ(sensors->UserChart->PointCount(TSensorsTab::sCH4), before);
}

TEST_F(DiagSimTest, BasicDetectorAndSensorCommands)
{
    Start("basic");
    auto *sensors = Form->findChild<TSensorsTab *>();
    sensors->ActionSnsGet->trigger();
    ASSERT_TRUE(WaitFor([&] { return sensors->UserChart->PointCount(TSensorsTab::sCH4) == 1; }));
    // A basic answer turns H2S mode off and leaves the H2S series empty.
    EXPECT_FALSE(Form->H2SMode());
    EXPECT_EQ(sensors->UserChart->PointCount(TSensorsTab::sH2S), 0);

    auto *cmd = Form->findChild<TSensorCmdGroup *>();
    // The spaces are trimmed before sending.
    cmd->SnsCmdEdit->setText(QStringLiteral(" VER "));
    cmd->ActionCmdCH4->trigger();
    // The status becomes an "OK" or "Error!" message, and the answer text goes into SnsAnswEdit.
    ASSERT_TRUE(WaitFor([&] { return !Messages.empty(); }));
    EXPECT_EQ(Messages.back().Text, QStringLiteral("OK"));
    EXPECT_EQ(cmd->SnsAnswEdit->text(), QStringLiteral("IRS-CH4 1.07"));

    cmd->SnsCmdEdit->setText(QStringLiteral("NOPE"));
    cmd->ActionCmdCO2->trigger();
    ASSERT_TRUE(WaitFor([&] { return Messages.size() == 2; }));
    EXPECT_EQ(Messages.back().Text, QStringLiteral("Error!"));
    EXPECT_EQ(cmd->SnsAnswEdit->text(), QStringLiteral("ERR"));
}

} // namespace
