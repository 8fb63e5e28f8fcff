// A started ulk-tool shows the language whose code is stored for its
// executable, the way the Language menu stores it before the restart.
#include "Language.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// Starts ulk-tool offscreen in its own settings folder and returns what it
// reports through ULK_UI_REPORT (menu and window titles), empty on a time-out.
QStringList StartedToolReport(const QTemporaryDir &home, const QStringList &arguments)
{
    // Removed first, so a report left by the previous case cannot end the wait early.
    const QString report = home.filePath(QStringLiteral("report.txt"));
    QFile::remove(report);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen, with every XDG folder inside the temporary home, so the tool reads only the
    // settings this test wrote.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // The tool sees an empty cradle folder instead of any real devices.
    env.insert(QStringLiteral("ULK_VIRTUAL_HID_DIR"), home.filePath(QStringLiteral("cradles")));
    env.insert(QStringLiteral("ULK_UI_REPORT"), report);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // ULK_TOOL is a compile-time definition holding the tool's path.
    tool.start(QStringLiteral(ULK_TOOL), arguments);
    if (!tool.waitForStarted(10000))
        return {};
    QDeadlineTimer deadline(30000);
    // Polls every 50 ms until the report appears, 30 s pass, or the tool exits.
    while (!QFile::exists(report) && !deadline.hasExpired() && tool.state() == QProcess::Running)
        QThread::msleep(50);
    // The tool is stopped either way; it is killed if it ignores the terminate for 5 s.
    tool.terminate();
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished(5000);
    }
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One entry per non-empty line, e.g. "menu:&File".
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(LanguageRestart, StartedToolShowsTheStoredLanguage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *dir : {"config", "data", "runtime", "cradles"})
        ASSERT_TRUE(QDir(home.path()).mkpath(QLatin1String(dir)));
    // Qt expects XDG_RUNTIME_DIR to be accessible to its owner only.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The key is the executable's full path, as the running tool sees it.
    const QString program = QFileInfo(QStringLiteral(ULK_TOOL)).canonicalFilePath();
    // The file the tool will read under XDG_CONFIG_HOME.
    const QString settings = home.filePath(QStringLiteral("config/ulk-tool.conf"));

    const struct {
        const char *Code, *FileMenu, *WindowMenu, *LanguageMenu, *Discovery;
    } cases[] = {
        {"PLK", "&Plik", "&Okno", "&Język", "Wyszukiwanie urządzeń"},
        {"RUS", "&Файл", "&Окно", "&Язык", "Поиск приборов"},
        {"ENU", "&File", "&Window", "&Language", "Device Discovery"},
    };
    for (const auto &c : cases) {
        // Each case starts a fresh tool after storing its code, which is how a restart after
        // choosing a language works.
        ASSERT_TRUE(ulk::WriteLanguageCode(settings, program, QString::fromLatin1(c.Code)));
        const QStringList report = StartedToolReport(home, {QStringLiteral("/MODE:ab")});
        const QStringList expected = {QStringLiteral("menu:") + QString::fromUtf8(c.FileMenu),
                                      QStringLiteral("menu:") + QString::fromUtf8(c.WindowMenu),
                                      QStringLiteral("menu:") + QString::fromUtf8(c.LanguageMenu),
                                      QStringLiteral("window:") + QString::fromUtf8(c.Discovery)};
        // The code names the failing language.
        EXPECT_EQ(report, expected) << c.Code;
    }
}

} // namespace
