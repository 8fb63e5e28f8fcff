// ulkctl program --all against several ulk-sim cradles at once: one thread
// per detector, each fed answers from its link's receive thread.
#include "UlkctlRun.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace
{

// A small preset that sets one O2 coefficient, the CH4 alarms, the log interval and the language.
// It is written to line.prs in the simulator's folder.
const char kPreset[] = "<Preset><CoefO2><dT>0.5</dT></CoefO2><Gas><EnableCH4>true</EnableCH4>"
                       "<Alarm1CH4>0.5</Alarm1CH4><Alarm2CH4>1</Alarm2CH4></Gas>"
                       "<Misc><LogInterval>25</LogInterval><Language>2</Language></Misc></Preset>";

} // namespace

TEST(UlkctlProgramAll, EveryCradleGetsItsOwnNumber)
{
    constexpr int kCradles = 4;
    ulktest::SimProcess sim;
    ASSERT_TRUE(
        sim.Start({"--count", std::to_string(kCradles), "--device-num", "7", "--cradle-period-ms", "0"}));
    std::ofstream(sim.Dir() + "/line.prs") << kPreset;

    // With --num 100 and --autoinc, four cradles get 100 to 103 and 104 is reported as the next
    // number. Reading the numbers back into a set checks that each was written exactly once,
    // whatever order the threads finished in.
    const ulktest::UlkctlResult run = RunUlkctl(sim, "program line.prs --all --num 100 --autoinc");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("next number: 000.104"), std::string::npos) << run.out;

    const ulktest::UlkctlResult devices = RunUlkctl(sim, "devices --json");
    ASSERT_EQ(devices.code, 0) << devices.err;
    std::set<QString> numbers;
    for (const QJsonValue &d : QJsonDocument::fromJson(QByteArray::fromStdString(devices.out)).array())
        numbers.insert(d.toObject()["deviceNum"].toString());
    EXPECT_EQ(numbers, (std::set<QString>{"000.100", "000.101", "000.102", "000.103"}));
}
