#include "App.h"

#include "CradleList.h"
#include "DevicePresetSaver.h"
#include "DiagnosticsTabs.h"
#include "FindForm.h"
#include "LogTab.h"
#include "LogUserForm.h"
#include "MdiHost.h"

namespace ulk
{

TApp::TApp() : FCradles(std::make_unique<TCradleList>())
{
    // The detector window's extensions, in the order of its tabs and actions.
    TLogTab::Register();             // Datalog
    diag::RegisterDiagnosticsTabs(); // Sensors, Debug sensors, Debug batt, the sensor commands
    InstallDevicePresetSaver();      // "Save preset"

    SetDiscoveryFactory([this] { return new TFindForm(*FCradles); });
    // File/Open of the main window: a viewer per file, as at the end of a download.
    SetDatalogOpener([](const QString &fileName) { TLogUserForm::OpenInNewWindow(fileName); });
}

TApp::~TApp()
{
    SetDiscoveryFactory(nullptr);
    SetDatalogOpener(nullptr);
}

} // namespace ulk
