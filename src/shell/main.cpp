// ulk-tool: the main window with the discovery window inside it.
#include "AppState.h"
#include "Language.h"
#include "MainForm.h"
#include "MdiHost.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QIcon>

// The windows of other libraries, when they are built into the program.
#if defined(ULK_HAVE_DISCOVERY_UI) && __has_include("FindForm.h")
#include "FindForm.h"
#define ULK_WIRE_DISCOVERY 1
#endif
#if defined(ULK_HAVE_DATALOG_UI) && __has_include("LogUserForm.h")
#include "LogTab.h"
#include "LogUserForm.h"
#define ULK_WIRE_DATALOG 1
#endif

namespace
{
void WireWindows()
{
#ifdef ULK_WIRE_DISCOVERY
    ulk::SetDiscoveryFactory([] { return new TFindForm; });
#endif
#ifdef ULK_WIRE_DATALOG
    TLogTab::Register(); // the Datalog tab of every detector window
    ulk::SetDatalogOpener([](const QString &fileName) {
        auto *viewer = new TLogUserForm;
        ulk::ShowMdiChild(viewer);
        viewer->repaint(); // visible while the file loads
        viewer->OpenLogFile(fileName);
    });
#endif
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ulk-tool"));
    QApplication::setApplicationVersion(QStringLiteral(ULK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulk-tool"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ulk-tool.svg")));

    ulk::SetSettingsStore(ulk::CreateSettingsStore(ulk::SettingsFilePath()));
    ulk::InstallTranslation(
        app, ulk::ReadLanguageCode(ulk::SettingsFilePath(), QApplication::applicationFilePath()));
    SoftStatus.Level = slRoot;
    WireWindows();

    int result = 0;
    {
        TMainForm mainForm(QApplication::arguments().mid(1));
        QObject::connect(&mainForm, &TMainForm::Closed, &app, &QApplication::quit, Qt::QueuedConnection);
        ulk::ShowMdiChild(ulk::CreateDiscoveryWindow());
        mainForm.show();
        result = app.exec();
    }
    ulk::SetSettingsStore(nullptr);
    return result;
}
