#pragma once
// Shared by the install-tree, package and completion tests: running a program
// to its end, and the translation catalogues embedded in a program.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace ulktest
{

struct RunResult {
    int code = -1; // exit code; -1 when it did not start, crashed or timed out
    QString out;   // standard output and error, merged
};

inline RunResult Run(const QString &program, const QStringList &args,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                     const QString &workDir = QString(), int timeoutMs = 240000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    RunResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.out = QStringLiteral("%1 did not finish: %2").arg(program, p.errorString());
        return r;
    }
    r.out = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    return r;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every translation file embedded in a program: rcc stores each resource as a
// big-endian 32-bit length followed by the file, and a .qm file starts with
// its magic number.
inline QList<QByteArray> EmbeddedTranslations(const QByteArray &program)
{
    static const QByteArray magic = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");
    QList<QByteArray> found;
    for (qsizetype at = program.indexOf(magic); at >= 4; at = program.indexOf(magic, at + 1)) {
        const auto *p = reinterpret_cast<const uchar *>(program.constData() + at - 4);
        const qsizetype size = (qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (size > magic.size() && at + size <= program.size())
            found << program.mid(at, size);
    }
    return found;
}

// The "&File" menu title of each translation embedded in a program, sorted:
// one per language the program carries.
inline QStringList EmbeddedFileMenuTitles(const QString &program)
{
    QStringList titles;
    for (const QByteArray &qm : EmbeddedTranslations(ReadAll(program))) {
        QTranslator translator;
        if (translator.load(reinterpret_cast<const uchar *>(qm.constData()), int(qm.size())))
            titles << translator.translate("TMainForm", "&File");
    }
    titles.sort();
    return titles;
}

} // namespace ulktest
