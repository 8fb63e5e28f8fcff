// `cmake --install` into a temporary DESTDIR with prefix /usr: every file a
// desktop user needs is there, and the installed ulk-tool carries its
// translations and its window icon.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PackageTools.h"

#include <memory>

namespace
{

using ulktest::ReadAll;

// ULK_ICON_PNG_SIZES is a comma-separated list fixed by the build; "16,48" gives [16, 48]. Empty
// parts are skipped, so an empty setting gives an empty list, and the bitmap icon test then skips.
QList<int> PngSizes()
{
    QList<int> sizes;
    for (const QString &s : QStringLiteral(ULK_ICON_PNG_SIZES).split(QLatin1Char(','), Qt::SkipEmptyParts))
        sizes << s.toInt();
    return sizes;
}

// Groups of a desktop entry file: group name -> key -> value.
using TDesktopEntry = QMap<QString, QMap<QString, QString>>;
// Each line is trimmed, and blank and '#' lines are skipped. A "[Name]" line sets the current
// group; key=value lines before any group go under the empty group name. The split is at the first
// '=', so "Exec=ulk-tool /manufacturing" maps Exec to "ulk-tool /manufacturing". A line starting
// with '=' or having none is dropped, and a repeated key keeps its last value.
TDesktopEntry ParseDesktopEntry(const QByteArray &text)
{
    TDesktopEntry entry;
    QString group;
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            entry[group][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return entry;
}

class InstalledTree : public ::testing::Test
{
protected:
    // The install runs once for the whole suite. Every test reads the same tree, and each test's
    // SetUp reports a failed install together with the cmake log.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QProcess install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put in front of every installed path, so with prefix /usr the files land
        // under <tmp>/usr and nothing is written to the real /usr.
        env.insert(QStringLiteral("DESTDIR"), dir_->path());
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Naming the component (every rule is in the default one) makes cmake
        // write its file list to install_manifest_Unspecified.txt, so a real
        // install's install_manifest.txt, which the uninstall reads, stays intact.
        install.start(QStringLiteral(ULK_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(ULK_BINARY_DIR),
                       QStringLiteral("--prefix"), QStringLiteral("/usr"), QStringLiteral("--component"),
                       QStringLiteral("Unspecified")});
        // The install counts only if cmake ends within two minutes, exits normally and returns 0.
        // A timeout or crash counts as a failed install.
        installed_ = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit &&
                     install.exitCode() == 0;
        // Read after the wait. With merged channels the log holds cmake's stdout and stderr
        // together.
        log_ = QString::fromLocal8Bit(install.readAll());
    }
    // Destroying the QTemporaryDir removes the installed tree after the last test.
    static void TearDownTestSuite() { dir_.reset(); }

    // The ASSERT in SetUp stops each test before its body runs when the install failed.
    void SetUp() override { ASSERT_TRUE(installed_) << log_.toStdString(); }

    // Maps a path relative to the prefix into the DESTDIR tree, so "bin/ulkctl" becomes
    // "<tmp>/usr/bin/ulkctl".
    static QString Installed(const QString &relative)
    {
        return dir_->path() + QStringLiteral("/usr/") + relative;
    }

    // Static members keep the tree and the result across tests, because gtest builds a new fixture
    // object for every test.
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline bool installed_ = false;
    static inline QString log_;
};

TEST_F(InstalledTree, PutsEveryFileInItsStandardPlace)
{
    for (const char *program : {"ulk-tool", "ulk-sim", "ulkctl"}) {
        const QFileInfo info(Installed(QStringLiteral("bin/") + QLatin1String(program)));
        EXPECT_TRUE(info.isFile() && info.isExecutable()) << program;
    }
    QStringList files = {QStringLiteral("lib/udev/rules.d/70-ulk-cradle.rules"),
                         QStringLiteral("share/applications/ulk-tool.desktop"),
                         QStringLiteral("share/icons/hicolor/scalable/apps/ulk-tool.svg"),
                         QStringLiteral("share/man/man1/ulkctl.1.gz"),
                         QStringLiteral("share/man/man1/ulk-sim.1.gz"),
                         QStringLiteral("share/man/man1/ulk-tool.1.gz"),
                         QStringLiteral("share/bash-completion/completions/ulkctl"),
                         QStringLiteral("share/metainfo/org.ulktool.ulktool.metainfo.xml"),
                         QStringLiteral("share/doc/ulk-tool/copyright"),
                         QStringLiteral("share/doc/ulk-tool/changelog.gz")};
    // One PNG per built size, so 48 expects share/icons/hicolor/48x48/apps/ulk-tool.png.
    for (int size : PngSizes())
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/ulk-tool.png").arg(size);
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo(Installed(file)).isFile()) << file.toStdString();

    // What udev and the desktop read is what the project ships.
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("lib/udev/rules.d/70-ulk-cradle.rules"))),
              ReadAll(QStringLiteral(ULK_SOURCE_DIR "/udev/70-ulk-cradle.rules")));
    // Compared byte for byte with the project's own files, so any change made during install fails
    // the check.
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("share/applications/ulk-tool.desktop"))),
              ReadAll(QStringLiteral(ULK_SOURCE_DIR "/data/ulk-tool.desktop")));
}

TEST_F(InstalledTree, DesktopEntryStartsTheInstalledProgramInBothModes)
{
    const QString path = Installed(QStringLiteral("share/applications/ulk-tool.desktop"));
    const TDesktopEntry entry = ParseDesktopEntry(ReadAll(path));
    // value() gives an empty map for a missing group, so a missing group shows up as failed
    // comparisons, not a crash.
    const auto main = entry.value(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(main.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(main.value(QStringLiteral("Name")), QStringLiteral("ULK tool"));
    EXPECT_EQ(main.value(QStringLiteral("Exec")), QStringLiteral("ulk-tool"));
    const QStringList categories = main.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
    EXPECT_TRUE(categories.contains(QStringLiteral("Utility")));
    EXPECT_TRUE(categories.contains(QStringLiteral("Engineering")));
    // The action id "manufacturing" keeps its trailing ';'. Its settings are in the group "Desktop
    // Action manufacturing".
    EXPECT_EQ(main.value(QStringLiteral("Actions")), QStringLiteral("manufacturing;"));
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Action manufacturing")).value(QStringLiteral("Exec")),
              QStringLiteral("ulk-tool /manufacturing"));

    // The names it uses resolve in the installed tree.
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("bin/") + main.value(QStringLiteral("Exec")))));
    // The Icon name must match the scalable SVG file name without its extension.
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/") +
                                            main.value(QStringLiteral("Icon")) + QStringLiteral(".svg"))));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Skipping here still keeps the results of the checks made above.
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate not installed (Debian desktop-file-utils)";
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {path});
    ASSERT_TRUE(validate.waitForFinished(30000));
    const QByteArray output = validate.readAll();
    EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
    // Output must also be empty, so warnings that still exit with 0 fail the test.
    EXPECT_TRUE(output.isEmpty()) << output.toStdString();
}

TEST_F(InstalledTree, BitmapIconsHaveTheirSizeAndAPicture)
{
    if (PngSizes().isEmpty())
        GTEST_SKIP() << "built without rsvg-convert: only the SVG icon is installed";
    for (int size : PngSizes()) {
        const QImage image(
            Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/ulk-tool.png").arg(size)));
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.size(), QSize(size, size));
        // The centre shows the detector, the corners stay transparent.
        EXPECT_GT(qAlpha(image.pixel(size / 2, size / 2)), 200) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    }
}

// Expects the File menu title in Polish and then Russian, as found inside the installed binary.
TEST_F(InstalledTree, ProgramCarriesItsTranslations)
{
    // The translations are resources of ulk-tool itself, so the program finds
    // them wherever it was installed or started from: nothing else to install.
    EXPECT_EQ(ulktest::EmbeddedFileMenuTitles(Installed(QStringLiteral("bin/ulk-tool"))),
              (QStringList{QStringLiteral("&Plik"), QStringLiteral("&Файл")}));
}

TEST_F(InstalledTree, ProgramCarriesItsWindowIcon)
{
    // The icon is loaded from this test program's own resources, so this part checks that the SVG
    // renders. The byte search below ties the same resource name to the installed program.
    const QIcon icon(QStringLiteral(":/icons/ulk-tool.svg"));
    const QImage image = icon.pixmap(32, 32).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(qAlpha(image.pixel(16, 16)), 200);

    // rcc stores resource names as big-endian UTF-16.
    QByteArray bigEndian;
    // Each character becomes its high byte and then its low byte, so 'u' gives 0x00 followed by
    // 'u'. The whole name is then searched for in the installed binary.
    for (const QChar c : QStringLiteral("ulk-tool.svg"))
        bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    EXPECT_TRUE(ReadAll(Installed(QStringLiteral("bin/ulk-tool"))).contains(bigEndian));
}

} // namespace
