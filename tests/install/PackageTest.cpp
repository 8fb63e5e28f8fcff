// `cpack -G DEB` on the build: the package carries every file under /usr with
// the computed dependencies, its programs start from an unpacked root, its
// manual pages list every command and option the programs know, its
// metadata validates, lintian finds no error, and its maintainer scripts
// never fail an install.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PackageTools.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace
{

using ulktest::ReadAll;
using ulktest::RunResult;

// ULK_PROJECT_VERSION is fixed by the build. The package file name, the Version field, the
// --version output, the changelog and the metainfo must all carry it.
const QString kVersion = QStringLiteral(ULK_PROJECT_VERSION);

// Gives an empty string when the tool is not on PATH. The optional checks skip on that.
QString Tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The text of a manual page source with the markup taken out, so that
// "\fB\-\-device\fR" reads "--device".
QString ManText(const QString &gzPath)
{
    // Decompresses the page with gzip -dc. It then drops the font switches \fB, \fI, \fR and \fP,
    // turns "\-" into "-", removes "\&" and turns "\e" into a backslash.
    const RunResult page = ulktest::Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), gzPath});
    QString text = page.out;
    text.replace(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")), QString());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\&"), QString());
    text.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    return text;
}

// "--device", "-o", "/MODE:LETTERS": every option a --help text lists.
QStringList OptionsOf(const QString &help)
{
    QStringList options;
    // Matches lines that start with spaces followed by '-' or '/', and takes words lazily up to
    // the first double space or the end of the line, which ends the option column. "  -o, --output
    // FILE  Write to FILE" captures "-o, --output FILE" and yields "-o" and "--output". FILE is
    // dropped because it starts with neither character.
    static const QRegularExpression item(QStringLiteral(R"(^ +([-/][^ ]*(?: [^ ]+)*?)(?:  |$))"),
                                         QRegularExpression::MultilineOption);
    for (auto it = item.globalMatch(help); it.hasNext();) {
        for (QString word : it.next().captured(1).split(QLatin1Char(' '))) {
            // Removes the comma that separates a short option from its long form.
            if (word.endsWith(QLatin1Char(',')))
                word.chop(1);
            if (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('/')))
                options << word;
        }
    }
    return options;
}

// Takes the text after the first "commands:\n" up to the next blank line, and keeps the first word
// of each line. "commands:\n  devices  List\n  log  Show\n\n" gives [devices, log]. Help without
// "commands:\n" gives an empty list.
QStringList CommandsOf(const QString &help)
{
    QStringList commands;
    const QString list = help.section(QStringLiteral("commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString &line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        commands << line.trimmed().section(QLatin1Char(' '), 0, 0);
    return commands;
}

class DebianPackage : public ::testing::Test
{
protected:
    // Builds the package once per suite into a temporary folder. It then unpacks the files with
    // dpkg-deb -x into root and the control files with -e into control, and the tests read from
    // these.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString manifest = QStringLiteral(ULK_BINARY_DIR "/install_manifest.txt");
        // The manifest is read before and after cpack, so one test can check that packaging left
        // it unchanged.
        manifestBefore_ = ReadAll(manifest);
        const RunResult cpack =
            ulktest::Run(QStringLiteral(ULK_CPACK_COMMAND),
                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                          dir_->filePath(QStringLiteral("out")), QStringLiteral("--config"),
                          QStringLiteral(ULK_BINARY_DIR "/CPackConfig.cmake")},
                         QProcessEnvironment::systemEnvironment(), QStringLiteral(ULK_BINARY_DIR));
        log_ = cpack.out;
        manifestAfter_ = ReadAll(manifest);
        const QStringList debs =
            QDir(dir_->filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // built_ stays false unless cpack succeeds and produces exactly one .deb. Every test then
        // fails in SetUp with the collected log.
        if (cpack.code != 0 || debs.size() != 1)
            return;
        deb_ = dir_->filePath(QStringLiteral("out/") + debs.first());
        root_ = dir_->filePath(QStringLiteral("root"));
        control_ = dir_->filePath(QStringLiteral("control"));
        const RunResult x = ulktest::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_});
        const RunResult e = ulktest::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb_, control_});
        log_ += x.out + e.out;
        // Both unpack steps must succeed, because tests read both the file tree and the control
        // scripts.
        built_ = x.code == 0 && e.code == 0;
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override { ASSERT_TRUE(built_) << log_.toStdString(); }

    static QString Installed(const QString &relative) { return root_ + QStringLiteral("/usr/") + relative; }
    // Reads one control field of the built .deb with dpkg-deb -f, with surrounding whitespace
    // trimmed.
    static QString Field(const char *name)
    {
        return ulktest::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QLatin1String(name)})
            .out.trimmed();
    }

    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline bool built_ = false;
    static inline QString log_, deb_, root_, control_;
    static inline QByteArray manifestBefore_, manifestAfter_;
};

TEST_F(DebianPackage, IsNamedAndVersionedAfterTheProject)
{
    // The architecture comes from dpkg on this machine and must appear both in the file name
    // ulk-tool_<version>_<arch>.deb and in the Architecture field.
    const QString arch =
        ulktest::Run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
    EXPECT_EQ(QFileInfo(deb_).fileName(), QStringLiteral("ulk-tool_%1_%2.deb").arg(kVersion, arch));
    EXPECT_EQ(Field("Package"), QStringLiteral("ulk-tool"));
    EXPECT_EQ(Field("Version"), kVersion);
    EXPECT_EQ(Field("Architecture"), arch);
    EXPECT_FALSE(Field("Maintainer").isEmpty());
    EXPECT_TRUE(Field("Description").contains(QStringLiteral("gas detectors")));

    // The changelog's newest entry is this version.
    const RunResult changelog =
        ulktest::Run(QStringLiteral("gzip"),
                     {QStringLiteral("-dc"), Installed(QStringLiteral("share/doc/ulk-tool/changelog.gz"))});
    // The decompressed changelog must begin with "ulk-tool (<version>) ", which is the heading of
    // its newest entry.
    EXPECT_TRUE(changelog.out.startsWith(QStringLiteral("ulk-tool (%1) ").arg(kVersion)))
        << changelog.out.toStdString();
    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("share/doc/ulk-tool/copyright"))).isFile());

    // Packaging never replaces the file list of a real install.
    EXPECT_EQ(manifestAfter_, manifestBefore_);
}

TEST_F(DebianPackage, DependsOnTheLibrariesItsProgramsUse)
{
    // Depends is split at ", ". Each expected package must be followed by a space, so "libudev1
    // (>= 183)" matches. A bare "libudev1" with no version does not match, and neither does a
    // longer name that starts with the same text.
    const QStringList depends = Field("Depends").split(QStringLiteral(", "));
    for (const char *package :
         {"libqt6core6", "libqt6widgets6", "libhidapi-hidraw0", "libudev1", "libqcustomplot2.1-qt6"}) {
        EXPECT_TRUE(std::any_of(
            depends.begin(), depends.end(),
            [&](const QString &d) { return d.startsWith(QLatin1String(package) + QLatin1Char(' ')); }))
            << package << " not in " << depends.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(DebianPackage, PutsEverythingBelowUsrOwnedByRoot)
{
    // dpkg-deb -c prints mode, owner/group, size, date, time and path. simplified() collapses runs
    // of spaces, so a split at single spaces gives those six columns.
    const RunResult list = ulktest::Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_});
    ASSERT_EQ(list.code, 0) << list.out.toStdString();
    QStringList files;
    for (const QString &line : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(cols.size(), 6) << line.toStdString();
        EXPECT_EQ(cols[1], QStringLiteral("root/root")) << line.toStdString();
        EXPECT_TRUE(cols[5].startsWith(QStringLiteral("./usr/"))) << line.toStdString();
        // Only plain directories, 644 files and 755 executables pass. Any other mode string fails,
        // such as a symlink or a group-writable file.
        EXPECT_TRUE(cols[0] == QStringLiteral("drwxr-xr-x") || cols[0] == QStringLiteral("-rw-r--r--") ||
                    cols[0] == QStringLiteral("-rwxr-xr-x"))
            << line.toStdString();
        // mid(6) drops "./usr/", leaving names relative to the prefix such as "bin/ulkctl".
        files << cols[5].mid(6);
    }
    for (const char *file :
         {"bin/ulk-tool", "bin/ulkctl", "bin/ulk-sim", "lib/udev/rules.d/70-ulk-cradle.rules",
          "share/applications/ulk-tool.desktop", "share/icons/hicolor/scalable/apps/ulk-tool.svg",
          "share/metainfo/org.ulktool.ulktool.metainfo.xml", "share/man/man1/ulkctl.1.gz",
          "share/man/man1/ulk-sim.1.gz", "share/man/man1/ulk-tool.1.gz",
          "share/bash-completion/completions/ulkctl", "share/doc/ulk-tool/copyright",
          "share/doc/ulk-tool/changelog.gz"})
        EXPECT_TRUE(files.contains(QLatin1String(file))) << file;

    // The rule that makes the cradles usable is reloaded by the package's scripts.
    for (const char *script : {"postinst", "postrm"}) {
        // Looks in the control folder that dpkg-deb -e filled.
        const QFileInfo info(control_ + QLatin1Char('/') + QLatin1String(script));
        EXPECT_TRUE(info.isFile() && info.isExecutable()) << script;
    }
}

TEST_F(DebianPackage, UnpackedProgramsStartAndPrintTheVersion)
{
    for (const char *program : {"ulk-tool", "ulkctl", "ulk-sim"}) {
        // No display: --version must answer before any window is made.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const RunResult r = ulktest::Run(Installed(QStringLiteral("bin/") + QLatin1String(program)),
                                         {QStringLiteral("--version")}, env);
        EXPECT_EQ(r.code, 0) << program << ": " << r.out.toStdString();
        // The whole output must be exactly "<program> <version>" and a newline, with nothing
        // printed before or after it.
        EXPECT_EQ(r.out, QStringLiteral("%1 %2\n").arg(QLatin1String(program), kVersion));
    }
}

TEST_F(DebianPackage, ToolCarriesBothTranslations)
{
    EXPECT_EQ(ulktest::EmbeddedFileMenuTitles(Installed(QStringLiteral("bin/ulk-tool"))),
              (QStringList{QStringLiteral("&Plik"), QStringLiteral("&Файл")}));
}

TEST_F(DebianPackage, ManualPagesDescribeEveryCommandAndOption)
{
    const QString ulkctl = Installed(QStringLiteral("bin/ulkctl"));
    // At least five commands must be found. A help layout that CommandsOf cannot read then stops
    // the test instead of passing with nothing checked.
    const QString top = ulktest::Run(ulkctl, {QStringLiteral("--help")}).out;
    const QStringList commands = CommandsOf(top);
    ASSERT_GE(commands.size(), 5) << top.toStdString();

    const QString page = ManText(Installed(QStringLiteral("share/man/man1/ulkctl.1.gz")));
    for (const QString &command : commands) {
        // Each command needs its own ".SS <command>" subsection header on a line by itself.
        EXPECT_TRUE(page.contains(QStringLiteral(".SS ") + command + QLatin1Char('\n')))
            << command.toStdString();
        const QString help = ulktest::Run(ulkctl, {command, QStringLiteral("--help")}).out;
        // Options are looked for only in the text from that header up to the next ".SS". For the
        // last command this runs to the end of the page.
        const QString section = page.section(QStringLiteral(".SS ") + command + QLatin1Char('\n'), 1)
                                    .section(QStringLiteral("\n.SS "), 0, 0);
        const QStringList options = OptionsOf(help);
        EXPECT_FALSE(options.isEmpty()) << command.toStdString();
        for (const QString &option : options)
            EXPECT_TRUE(section.contains(option)) << command.toStdString() << " " << option.toStdString();
    }
    // Each exit code from 0 to 7 needs a ".B <code>" line somewhere after ".SH EXIT STATUS".
    for (const char *code : {"0", "1", "2", "3", "4", "5", "6", "7"})
        EXPECT_TRUE(page.section(QStringLiteral(".SH EXIT STATUS"), 1)
                        .contains(QStringLiteral(".B %1\n").arg(QLatin1String(code))))
            << code;

    for (const char *program : {"ulk-sim", "ulk-tool"}) {
        const QString help = ulktest::Run(Installed(QStringLiteral("bin/") + QLatin1String(program)),
                                          {QStringLiteral("--help")})
                                 .out;
        const QString text =
            ManText(Installed(QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(program))));
        const QStringList options = OptionsOf(help);
        // ulk-sim and ulk-tool must each list at least three options in their --help.
        EXPECT_GE(options.size(), 3) << program;
        for (const QString &option : options)
            EXPECT_TRUE(text.contains(option)) << program << " " << option.toStdString();
    }
    // Required in the page whether or not this run's --help output listed it.
    EXPECT_TRUE(ManText(Installed(QStringLiteral("share/man/man1/ulk-tool.1.gz")))
                    .contains(QStringLiteral("/MODE:LETTERS")));

    // groff reads every page without a complaint.
    if (Tool("groff").isEmpty())
        GTEST_SKIP() << "groff not installed";
    for (const char *program : {"ulkctl", "ulk-sim", "ulk-tool"}) {
        const QString gz = Installed(QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(program)));
        // The page path is passed to sh as $0, so it is not pasted into the command text. groff -z
        // discards the formatted output and -ww turns on every warning, so only warnings can reach
        // the output.
        const RunResult r = ulktest::Run(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$0\" | groff -man -Tutf8 -ww -z"), gz});
        EXPECT_EQ(r.code, 0) << program;
        // Any groff message fails the check, even when groff exits with 0.
        EXPECT_TRUE(r.out.isEmpty()) << program << ": " << r.out.toStdString();
    }
}

TEST_F(DebianPackage, AppStreamMetadataValidatesAndNamesTheCradle)
{
    const QString metainfo = Installed(QStringLiteral("share/metainfo/org.ulktool.ulktool.metainfo.xml"));
    const QString text = QString::fromUtf8(ReadAll(metainfo));
    // The metainfo must match the cradle's USB ids exactly, including the trailing wildcard.
    EXPECT_TRUE(text.contains(QStringLiteral("<modalias>usb:v0483p5754d*</modalias>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<release version=\"%1\"").arg(kVersion)));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<launchable type=\"desktop-id\">ulk-tool.desktop</launchable>")));
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("share/applications/ulk-tool.desktop"))));

    if (Tool("appstreamcli").isEmpty())
        GTEST_SKIP() << "appstreamcli not installed (Debian appstream)";
    const RunResult r =
        ulktest::Run(Tool("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                            QStringLiteral("--pedantic"), metainfo});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    // Clean: no error, warning, info or pedantic remark.
    EXPECT_FALSE(r.out.contains(
        QRegularExpression(QStringLiteral(R"(^[EWIP]: )"), QRegularExpression::MultilineOption)))
        << r.out.toStdString();
}

TEST_F(DebianPackage, LintianReportsNoError)
{
    if (Tool("lintian").isEmpty())
        GTEST_SKIP() << "lintian not installed";
    // A display limit of 0 lets lintian list every occurrence of a tag.
    const RunResult r =
        ulktest::Run(Tool("lintian"), {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_});
    QStringList errors, others;
    for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        (line.startsWith(QStringLiteral("E: ")) ? errors : others) << line;
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Warnings and remarks, for the record.
    for (const QString &line : others)
        if (line.contains(QRegularExpression(QStringLiteral("^[WIPXO]: "))))
            std::cout << "lintian: " << line.toStdString() << "\n";
}

// The maintainer scripts with a stand-in udevadm that logs its arguments.
struct ScriptCase {
    // Which maintainer script to run and the action argument it gets, as dpkg would pass it.
    const char *script;
    const char *action;
    bool udevadm; // udevadm on PATH at all
    bool running; // `udevadm control --ping` answers
    bool failing; // every other udevadm call fails
};

TEST_F(DebianPackage, MaintainerScriptsReloadUdevOnlyWhereItRunsAndNeverFail)
{
    // The calls file gets one line per udevadm call, holding its arguments joined by spaces. This
    // is the ping line exactly as it is logged.
    static const char *const ping = "control --ping --timeout=5\n";
    const QString reloadAndTrigger =
        QLatin1String(ping) + QStringLiteral("control --reload-rules\n"
                                             "trigger --subsystem-match=hidraw --action=change\n");
    const QString reload = QLatin1String(ping) + QStringLiteral("control --reload-rules\n");
    // Configure with a running udev expects ping, reload and trigger. Remove and purge expect ping
    // and reload only. When ping fails only the ping is logged, and abort-upgrade, upgrade and a
    // missing udevadm log nothing. The failing cases expect the same calls and exit 0, so failed
    // reloads never fail the script.
    const struct {
        ScriptCase c;
        QString calls;
    } cases[] = {
        {{"postinst", "configure", false, false, false}, QString()},
        {{"postinst", "configure", true, false, false}, QLatin1String(ping)},
        {{"postinst", "configure", true, true, false}, reloadAndTrigger},
        {{"postinst", "configure", true, true, true}, reloadAndTrigger},
        {{"postinst", "abort-upgrade", true, true, false}, QString()},
        {{"postrm", "remove", true, true, false}, reload},
        {{"postrm", "purge", true, true, true}, reload},
        {{"postrm", "remove", true, false, false}, QLatin1String(ping)},
        {{"postrm", "upgrade", true, true, false}, QString()},
        {{"postrm", "remove", false, false, false}, QString()},
    };
    for (const auto &[c, calls] : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.action + (c.udevadm ? " udevadm" : "") +
                     (c.running ? " running" : "") + (c.failing ? " failing" : ""));
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("calls"));
        if (c.udevadm) {
            // The script appends "$*" to the calls file. When its second argument is --ping it
            // exits 0 if running and 1 if not; any other call exits 1 if failing and 0 otherwise.
            // For example, with running false, "control --ping --timeout=5" exits 1.
            QFile fake(bin.filePath(QStringLiteral("udevadm")));
            ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
            fake.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n"
                                      "[ \"$2\" = --ping ] && exit %2\nexit %3\n")
                           .arg(log)
                           .arg(c.running ? 0 : 1)
                           .arg(c.failing ? 1 : 0)
                           .toUtf8());
            fake.close();
            fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // A default QProcessEnvironment is empty, so the scripts see only this PATH. That PATH
        // holds the udevadm script, or nothing at all when the case has none.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin.path()); // nothing else: no real udevadm
        // The script runs under /bin/sh with the action as its first argument.
        const RunResult r = ulktest::Run(
            QStringLiteral("/bin/sh"),
            {control_ + QLatin1Char('/') + QLatin1String(c.script), QLatin1String(c.action)}, env);
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        // The calls are compared in order and in number, so an extra or missing udevadm call fails
        // the check.
        EXPECT_EQ(QString::fromUtf8(ReadAll(log)), calls);
    }
}

} // namespace
