/*
 * Creates the diagnostics tabs' actions and toolbars, asks for a save file name through either a
 * replaceable provider or one dialog kept per detector window, and writes files with any error
 * shown in a message box.
 */
#include "DiagSupport.h"

#include "DeviceForm.h"
#include "SafeFileQt.h"

#include <QAction>
#include <QFileDialog>
#include <QToolBar>

namespace ulk::diag
{

namespace
{

SaveNameProvider &Provider()
{
    // A function-local static is built on first use, so the provider exists whenever it is called;
    // it stays empty until SetSaveNameProvider sets it.
    static SaveNameProvider provider;
    return provider;
}

} // namespace

QAction *NewAction(QWidget *parent, const char *objectName, const QString &caption, const QString &hint)
{
    auto *a = new QAction(caption, parent);
    a->setObjectName(QLatin1String(objectName));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

QToolBar *NewToolBar(QWidget *parent, const char *objectName)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QLatin1String(objectName));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

void SetSaveNameProvider(SaveNameProvider provider)
{
    Provider() = std::move(provider);
}

QString AskSaveName(TDeviceForm &form)
{
    // A set provider replaces the dialog entirely, so no modal dialog opens.
    if (Provider())
        return Provider()(form);
    // The dialog is found among the form's children by object name and created only once, so every
    // later save from any tab reopens the same dialog and its last folder.
    auto *dialog = form.findChild<QFileDialog *>(QStringLiteral("DiagSaveDialog"));
    if (!dialog) {
        dialog = new QFileDialog(&form);
        dialog->setObjectName(QStringLiteral("DiagSaveDialog"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

bool WriteFileReporting(TDeviceForm &form, const QString &path, const QByteArray &bytes)
{
    const QString error = SaveWholeFile(path, bytes);
    if (error.isEmpty())
        return true;
    form.ShowMessage(QMessageBox::Critical, error);
    return false;
}

} // namespace ulk::diag
