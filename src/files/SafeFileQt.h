#pragma once
// The file writer for Qt callers, and the one message every window shows for
// a file that cannot be written: the path and the system's reason.
#include "SafeFile.h"

#include <QByteArray>
#include <QString>

namespace ulk
{

// "Cannot write file "PATH": reason", translated.
QString FileErrorText(const TFileError &error);

// Writes `bytes` to `path` whole or not at all; an empty text on success,
// else FileErrorText.
QString SaveWholeFile(const QString &path, const QByteArray &bytes);

} // namespace ulk
