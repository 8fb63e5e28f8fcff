// ulk-tool: the main window with the discovery window inside it; what the
// program contains is wired by ulk::TApp (src/app).
#include "App.h"
#include "AppState.h"
#include "Language.h"
#include "MainForm.h"
#include "MdiHost.h"
#include "SafeFileQt.h"
#include "SettingsStore.h"
#include "UserLocale.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstring>
#include <iostream>

namespace
{
// ULK_UI_REPORT=<file>: once the windows are shown, write the menu titles and
// the child window captions there, one per line ("menu:&File",
// "window:Device Discovery"), so a test can see which language a started
// process uses. Nothing else changes.
void ReportUi(const TMainForm &form)
{
    const QString path = qEnvironmentVariable("ULK_UI_REPORT");
    if (path.isEmpty())
        return;
    QString text;
    for (const QAction *menu : form.menuBar()->actions())
        text += QStringLiteral("menu:") + menu->text() + QLatin1Char('\n');
    if (QMdiArea *area = ulk::MdiArea())
        for (const QMdiSubWindow *child : area->subWindowList())
            text += QStringLiteral("window:") + child->windowTitle() + QLatin1Char('\n');
    // Whole or not at all: the reader polls for it.
    const QString error = ulk::SaveWholeFile(path, text.toUtf8());
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
}
} // namespace

// What `ulk-tool --help` prints; the manual page is made from it. Answered before
// any window exists, so it works without a display.
constexpr const char *kUsage =
    "Usage: ulk-tool [/manufacturing] [/MODE:LETTERS]\n"
    "The service tool for portable multi-gas detectors in their USB docking cradle:\n"
    "one window that lists the attached cradles and opens a window per detector.\n"
    "\n"
    "  /manufacturing  offer every function: preset programming, diagnostics and\n"
    "                  all datalog channels; without it the tool runs in user mode\n"
    "  /MODE:LETTERS   datalog channels shown in user mode: a CH4, b CO2, c CO,\n"
    "                  d O2, e H2S (e.g. /MODE:acd); case-sensitive, other letters\n"
    "                  are skipped\n"
    "  --help          print this text\n"
    "  --version       print the version\n"
    "\n"
    "Other parameters are ignored. The language chosen in the window restarts the\n"
    "tool with the same parameters.\n";

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << kUsage;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "ulk-tool " << ULK_VERSION << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ulk-tool"));
    QApplication::setApplicationVersion(QStringLiteral(ULK_VERSION));
    ulk::UseCNumbersInTheCLibrary();
    QApplication::setDesktopFileName(QStringLiteral("ulk-tool"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ulk-tool.svg")));

    ulk::SetSettingsStore(ulk::CreateSettingsStore(ulk::SettingsFilePath()));
    ulk::InstallTranslation(
        app, ulk::ReadLanguageCode(ulk::SettingsFilePath(), QApplication::applicationFilePath()));
    SoftStatus.Level = slRoot;

    int result = 0;
    {
        ulk::TApp application; // the windows and the cradle list, wired in one place
        TMainForm mainForm(QApplication::arguments().mid(1));
        QObject::connect(&mainForm, &TMainForm::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
        ulk::ShowMdiChild(ulk::CreateDiscoveryWindow());
        mainForm.show();
        QTimer::singleShot(0, &mainForm, [&mainForm] { ReportUi(mainForm); });
        result = app.exec();
    }
    ulk::SetSettingsStore(nullptr);
    return result;
}
