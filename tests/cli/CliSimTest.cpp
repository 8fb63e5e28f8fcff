// ulkctl devices and settings against ulk-sim cradles, run as a user runs them.
#include "UlkctlRun.h"
#include "VirtualDetector.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using Result = ulktest::UlkctlResult;
using ulktest::RunUlkctl;

// Turns ulkctl's standard output into JSON. When the output is not valid JSON, Qt gives a null
// document, whose array() and object() are empty, so the checks that follow fail instead of
// crashing.
QJsonDocument Json(const Result &run)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out));
}

// A folder for LOCPATH holding a generated German locale (',' as decimal
// separator in the C library); empty when this machine cannot generate one.
std::string CommaLocaleDir(const std::string &under)
{
    const std::string dir = under + "/locales";
    std::filesystem::create_directories(dir);
    // Builds the locale from the system's de_DE source into the test's own folder, so no
    // system-wide locale needs to be installed. Output and errors are discarded because only the
    // files it leaves behind decide success.
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    std::system(cmd.c_str()); // warnings give a non-zero code: look for the result
    // LC_NUMERIC is the category that sets the decimal separator, so its presence shows the locale
    // can be used. If it is missing, the empty string tells the caller to skip the test.
    return std::filesystem::exists(dir + "/de_DE.UTF-8/LC_NUMERIC") ? dir : std::string();
}

} // namespace

// Numbers are shown as thousands, a dot, then three digits, and each cradle after the first holds
// one more: starting from 7, the cradles show "000.007" and "000.008".
TEST(UlkctlDevices, ListsEveryCradleWithNumberAndState)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "7"}));
    const Result run = RunUlkctl(sim, "devices --json");
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonArray list = Json(run).array();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject first = list[0].toObject();
    // QJsonObject::keys() comes back sorted, so comparing the exact list also proves that no extra
    // field is printed.
    EXPECT_EQ(first.keys(), (QStringList{"deviceNum", "established", "path", "state"}));
    EXPECT_EQ(first["path"].toString().toStdString(), sim.Path("cradle1"));
    EXPECT_EQ(first["deviceNum"].toString(), "000.007");
    EXPECT_TRUE(first["established"].toBool());
    EXPECT_EQ(first["state"].toString(), "Charge");
    EXPECT_EQ(list[1].toObject()["deviceNum"].toString(), "000.008");

    const Result text = RunUlkctl(sim, "devices");
    EXPECT_EQ(text.code, 0);
    // In text form, path, number and state share one line, separated by two blanks.
    EXPECT_NE(text.out.find(sim.Path("cradle2") + "  000.008  Charge"), std::string::npos) << text.out;
}

TEST(UlkctlDevices, ADetectorThatDoesNotAnswerHasNoNumber)
{
    ulktest::SimProcess sim;
    // The detector stays silent under this fault, but the cradle is still listed: its number is
    // empty, established is false, and the charge state still shows.
    ASSERT_TRUE(sim.Start({"--fault", "drop:2", "--charge", "fail"}));
    const Result run = RunUlkctl(sim, "devices --json");
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonObject cradle = Json(run).array()[0].toObject();
    EXPECT_EQ(cradle["deviceNum"].toString(), "");
    EXPECT_FALSE(cradle["established"].toBool());
    EXPECT_EQ(cradle["state"].toString(), "Charge fail");
}

TEST(UlkctlSettings, ExtendedDetectorAsJson)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "12345"}));
    // With 12345 as the first number, the second cradle holds 12346, so "012.346" picks it by
    // number, not by position.
    const Result run = RunUlkctl(sim, "settings --device 012.346 --json");
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonObject o = Json(run).object();
    EXPECT_EQ(o["generation"].toString(), "extended");
    EXPECT_EQ(o["DeviceNum"].toInt(), 12346);
    for (const char *key : {"SWversionH", "SWversionL", "HWversionH", "HWversionL", "CPUid", "Time",
                            "DeviceManufDate", "LangMode", "TarPassword", "LogPeriod", "Flags", "FlagsSys",
                            "Alarm1", "Alarm2", "OptionFlags", "CoefO2", "CoefCO", "CoefH2S", "CoefCHEM3"})
        EXPECT_TRUE(o.contains(key)) << key;
    EXPECT_TRUE(o["Alarm2"].toObject().contains("H2S"));
    // Exactly 19 characters, so any zone suffix or fraction of a second would make the check fail.
    EXPECT_EQ(o["Time"].toString().size(), 19); // yyyy-MM-ddTHH:mm:ss, no zone

    // Every coefficient reads back to the float the detector holds.
    ulk::sim::VirtualDetector detector(ulk::sim::DetectorConfig{});
    // The expected values come from a detector built from a default DetectorConfig, so the check
    // relies on the simulator's cradle holding those same defaults.
    const ulk::TAICoefO2 &o2 = detector.Settings().CoefO2;
    const QJsonObject coefO2 = o["CoefO2"].toObject();
    EXPECT_EQ(float(coefO2["InitOfs"].toDouble()), +o2.InitOfs); // + reads the packed field by value
    EXPECT_EQ(float(coefO2["TarAmp"].toDouble()), +o2.TarAmp);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(float(coefO2[QStringLiteral("P%1").arg(i)].toDouble()), +o2.CoefP[i]) << i;
    // dPRS is compared as an integer, not through a float.
    EXPECT_EQ(coefO2["dPRS"].toInteger(), +o2.dPRS);
    const QJsonObject coefH2S = o["CoefH2S"].toObject();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(float(coefH2S[QStringLiteral("B%1").arg(i)].toDouble()),
                  +detector.Settings().CoefH2S.CoefB[i]);
}

TEST(UlkctlSettings, BasicDetectorByPath)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "2", "--generation", "basic"}));
    // Selects by path this time. Without --device-num, cradle2 holds 2, one more than cradle1.
    const Result run = RunUlkctl(sim, "settings --json --path " + sim.Path("cradle2"));
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonObject o = Json(run).object();
    EXPECT_EQ(o["generation"].toString(), "basic");
    EXPECT_EQ(o["DeviceNum"].toInt(), 2);
    EXPECT_FALSE(o["Alarm1"].toObject().contains("H2S"));
    // A basic record has no H2S alarm and no H2S, CHEM3 or option tables, so these keys are left
    // out, not printed as zeros.
    for (const char *key : {"CoefH2S", "CoefCHEM3", "OptionFlags"})
        EXPECT_FALSE(o.contains(key)) << key;

    // The plain number 1 selects the first cradle. Text output prints dotted keys such as
    // "Alarm1.CO: ".
    const Result text = RunUlkctl(sim, "settings --device 1");
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Alarm1.CO: "), std::string::npos) << text.out;
}

TEST(UlkctlSettings, NumbersDoNotFollowTheCLibrarysLocale)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "1"}));
    const std::string locales = CommaLocaleDir(sim.Dir());
    if (locales.empty())
        GTEST_SKIP() << "localedef cannot generate de_DE here";
    // Reads the same settings twice: once under the test's own environment, then with LC_ALL set
    // to the comma locale. Both variables are removed before the ASSERTs, because a failing ASSERT
    // returns from the test and would otherwise leave them set for the tests that follow.
    const Result plain = RunUlkctl(sim, "settings --json");
    ::setenv("LOCPATH", locales.c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    const Result comma = RunUlkctl(sim, "settings --json");
    ::unsetenv("LOCPATH");
    ::unsetenv("LC_ALL");
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(comma.code, 0) << comma.err;
    const QJsonObject a = Json(plain).object(), b = Json(comma).object();
    for (const char *key : {"Alarm1", "Alarm2", "CoefO2", "CoefCO", "CoefH2S", "CoefCHEM3"}) {
        const std::string wanted =
            QJsonDocument(a[key].toObject()).toJson(QJsonDocument::Compact).toStdString();
        // Each table is compared as compact JSON text. Requiring more than two characters rules
        // out "{}", so two empty tables cannot pass as equal.
        EXPECT_GT(wanted.size(), 2u) << key;
        EXPECT_EQ(QJsonDocument(b[key].toObject()).toJson(QJsonDocument::Compact).toStdString(), wanted)
            << key;
    }
}

// The cases fix the exit codes: 2 for a bad command line, 3 when nothing matches, 4 when more than
// one cradle fits, 5 for a silent detector, and 6 for a detector version that is refused. An empty
// sim list never calls Start, so ulkctl finds no cradle at all.
TEST(UlkctlSettings, ErrorsHaveTheirExitCodes)
{
    const struct {
        std::vector<std::string> sim; // empty: no ulk-sim at all
        std::string args;
        int code;
        std::string message;
    } cases[] = {
        {{}, "settings", 3, "no cradle attached"},
        {{"--count", "2"}, "settings", 4, "2 cradles attached"},
        {{"--count", "2"}, "settings --device 000.009", 3, "no detector with the number 000.009"},
        {{"--count", "1"}, "settings --path virtual:/nowhere.sock", 3, "no cradle at virtual:/nowhere.sock"},
        {{"--fault", "drop:2"}, "settings", 5, "did not answer"},
        {{"--firmware", "2.25"},
         "settings",
         6,
         "Current verison of UlkTool support only devices with firware version from 2.26!"},
        {{"--hardware", "1.3"}, "settings --device 1", 6, "from 2.26!"},
        {{"--count", "1"}, "settings --device 12.34", 2, "not a device number"},
        {{"--count", "1"}, "settings --bogus", 2, "unknown option"},
    };
    for (const auto &c : cases) {
        ulktest::SimProcess sim;
        if (!c.sim.empty()) {
            ASSERT_TRUE(sim.Start(c.sim));
        }
        const Result run = RunUlkctl(sim, c.args);
        EXPECT_EQ(run.code, c.code) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        // On every error, standard output stays empty, so a script reading it never takes partial
        // output for a result.
        EXPECT_TRUE(run.out.empty()) << c.args;
    }
}

TEST(UlkctlSensors, StopsWhenNoAnswerIsUsable)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({}));
    // Asks for two readings 100 ms apart. The output is a header plus one line per reading, which
    // gives three newlines.
    const Result ok = RunUlkctl(sim, "sensors --count 2 --interval 100");
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(std::count(ok.out.begin(), ok.out.end(), '\n'), 3) << ok.out; // head and two lines

    // Every answer too short: they are not answers, so the run ends (exit 5)
    // instead of waiting for ever for the second one.
    sim.Control("fault cradle1 short:36");
    // The fault goes through the running simulator's control channel, so the cradle stays attached
    // while every code-36 answer comes back too short.
    const Result run = RunUlkctl(sim, "sensors --count 2 --interval 100");
    EXPECT_EQ(run.code, 5) << run.err;
    EXPECT_NE(run.err.find("too short"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no usable answer from the detector for 3 s"), std::string::npos) << run.err;
}
