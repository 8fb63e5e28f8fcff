#pragma once
// What the diagnostics tabs share: their actions and toolbars, the detector
// window's file save dialog and writing a file with the error reported.
#include <QByteArray>
#include <QString>

#include <functional>

class QAction;
class QToolBar;
class QWidget;
class TDeviceForm;

namespace ulk::diag
{

QAction *NewAction(QWidget *parent, const char *objectName, const QString &caption, const QString &hint);
QToolBar *NewToolBar(QWidget *parent, const char *objectName);

// The chosen file name without extension handling, or an empty string when
// the user cancelled. One dialog per detector window (no file types), so the
// tabs share its folder. Tests replace it.
QString AskSaveName(TDeviceForm &form);
using SaveNameProvider = std::function<QString(TDeviceForm &form)>;
void SetSaveNameProvider(SaveNameProvider provider);

// Writes bytes to path, replacing the file whole or not at all; a failure is
// shown to the user with the system's reason and the old file is kept.
bool WriteFileReporting(TDeviceForm &form, const QString &path, const QByteArray &bytes);

} // namespace ulk::diag
