/*
 * Qt wrappers over WriteWholeFile. SaveWholeFile converts the path and bytes and writes them.
 * FileErrorText turns a failure into a translated message with the path in native separators and
 * the system's reason.
 */
#include "SafeFileQt.h"

#include <QCoreApplication>
#include <QDir>

namespace ulk
{

QString FileErrorText(const TFileError &error)
{
    return QCoreApplication::translate("TSafeFile", "Cannot write file \"%1\": %2")
        .arg(QDir::toNativeSeparators(QString::fromStdString(error.Path)),
             QString::fromLocal8Bit(error.Reason().c_str()));
}

QString SaveWholeFile(const QString &path, const QByteArray &bytes)
{
    const TFileError error =
        WriteWholeFile(path.toStdString(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return error ? FileErrorText(error) : QString();
}

} // namespace ulk
