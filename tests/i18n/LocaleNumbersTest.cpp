// Numbers in every locale: the windows and ulkctl agree on one decimal
// separator byte, number controls read back exactly what they show, and the
// datalog viewer writes the same bytes as `ulkctl log` for the same file.
#include "AppState.h"
#include "FSpinEdit.h"
#include "LogFixture.h"
#include "LogUserForm.h"
#include "SpinEdit.h"
#include "UserLocale.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

using namespace logfixture;

namespace
{

struct LocaleCase {
    const char *Name;
    char Separator; // the byte every number text is written with
};

// A point, a comma, a comma with a non-ASCII group separator, and the Arabic
// separator with native digits, which no reader takes back.
const LocaleCase kLocales[] = {
    {"en_US", '.'}, {"pl_PL", ','}, {"de_CH", '.'}, {"ru_RU", ','}, {"ar_EG", '.'}, {"fa_IR", '.'},
};

// Test names and messages show the locale's name.
void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.Name;
}

bool IsAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 128 || c.unicode() == 0)
            return false;
    return true;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LocaleNumbersTest : public ::testing::TestWithParam<LocaleCase>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().Name))); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString Sep() const { return QString(QLatin1Char(GetParam().Separator)); }
};

TEST_P(LocaleNumbersTest, SeparatorIsOneAsciiByte)
{
    EXPECT_EQ(ulk::UserDecimalSeparator(), GetParam().Separator);
}

TEST_P(LocaleNumbersTest, FloatSpinEditReadsBackWhatItShows)
{
    const struct {
        float value;
        int digits;
        const char *text; // with '.' standing for the separator
    } cases[] = {
        {1.25f, 2, "1.25"}, {-12.5f, 1, "-12.5"}, {1234.5f, 2, "1234.50"},
        {100, 0, "100"},    {0.05f, 2, "0.05"},
    };
    for (const auto &c : cases) {
        TFSpinEdit e;
        e.SetDigits(c.digits);
        e.SetValue(c.value);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.text).replace(QLatin1Char('.'), Sep()));
        EXPECT_TRUE(IsAscii(e.text())) << qPrintable(e.text());
        EXPECT_FLOAT_EQ(e.Value(), c.value) << c.text;
    }

    // The separator the text shows can be typed, and steps keep the form.
    TFSpinEdit e;
    e.SetDigits(2);
    e.SetIncrement(0.25f);
    e.clear();
    QTest::keyClicks(&e, QStringLiteral("2") + Sep() + QStringLiteral("5"));
    EXPECT_FLOAT_EQ(e.Value(), 2.5f);
    e.UpClick();
    EXPECT_EQ(e.text(), QStringLiteral("2") + Sep() + QStringLiteral("75"));
    EXPECT_FLOAT_EQ(e.Value(), 2.75f);
}

TEST_P(LocaleNumbersTest, IntegerSpinShowsAsciiDigits)
{
    TSpinEdit e;
    e.SetBounds(0, 65000);
    e.SetValue(12345);
    const QString shown = e.findChild<QLineEdit *>()->text();
    EXPECT_EQ(shown, QStringLiteral("12345"));
    EXPECT_EQ(e.Value(), 12345);
    e.findChild<QLineEdit *>()->setText(QStringLiteral("4321"));
    EXPECT_EQ(e.Value(), 4321);
}

// The zero-change text carries the only locale-dependent number of a datalog.
TEST_P(LocaleNumbersTest, ViewerAndUlkctlWriteTheSameBytes)
{
    QTemporaryDir dir;
    LogFile f(true, 1, 0, 77);
    f.Slot(0, f.Make(0, 1000).U16(5, 150).U16(7, 40).U16(9, 3).U16(11, 209));
    f.Slot(1, f.Make(38, 1010).U16(9, 7).U16(11, 105).U16(13, 2));
    f.Slot(2, f.Make(38, 1020).U16(11, 15));
    const std::string log = f.Write(dir.filePath("in.ulk").toStdString());

    SoftStatus.Level = slRoot;
    AppOptions() = ParseCommandLine({QStringLiteral("/manufacturing")});
    TLogUserForm form;
    form.SetMessageSink([](QMessageBox::Icon, const QString &text) { ADD_FAILURE() << qPrintable(text); });
    form.OpenLogFile(QString::fromStdString(log));
    const QString viewerCsv = dir.filePath("viewer.csv");
    form.SetSaveFileNameHook([&] { return viewerCsv; });
    form.ActionExport->trigger();
    AppOptions() = TAppOptions{};

    // Grid texts as shown.
    QStringList zeroTexts;
    for (int row = 1; row < form.GridRowCount(); ++row)
        for (int col = 0; col < 12; ++col)
            if (form.Cell(row, col).startsWith(QLatin1String("O2Diff=")))
                zeroTexts << form.Cell(row, col);
    const QStringList expected{
        QStringLiteral("O2Diff=-0") + Sep() + QStringLiteral("5; COdiff=7; H2Sdiff=2;"),
        QStringLiteral("O2Diff=1") + Sep() + QStringLiteral("5; COdiff=0; H2Sdiff=0;"),
    };
    EXPECT_EQ(zeroTexts, expected);

    // ulkctl in that locale, whether or not the C library knows it.
    const std::string ulkctlCsv = dir.filePath("ulkctl.csv").toStdString();
    const std::string locale = std::string(GetParam().Name) + ".UTF-8";
    const std::string cmd = "env LC_ALL=" + locale + " LANG=" + locale +
                            " " ULK_BINARY_DIR "/src/cli/ulkctl log '" + log +
                            "' --mode /manufacturing --csv '" + ulkctlCsv + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

    const QByteArray viewerBytes = ReadFile(viewerCsv);
    const QByteArray ulkctlBytes = ReadFile(QString::fromStdString(ulkctlCsv));
    ASSERT_FALSE(viewerBytes.isEmpty());
    EXPECT_EQ(viewerBytes, ulkctlBytes);
    EXPECT_FALSE(viewerBytes.contains('\0'));
    EXPECT_TRUE(viewerBytes.contains(expected[0].toUtf8())) << viewerBytes.constData();
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleNumbersTest, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleCase> &info) { return info.param.Name; });

} // namespace
