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

namespace
{
void OpenDatalogViewer(const QString &fileName)
{
    auto *viewer = new TLogUserForm;
    ShowMdiChild(viewer);
    viewer->repaint(); // visible while the file loads
    viewer->OpenLogFile(fileName);
}
} // namespace

TApp::TApp() : FCradles(std::make_unique<TCradleList>())
{
    // The detector window's extensions, in the order of its tabs and actions.
    TLogTab::Register();             // Datalog
    diag::RegisterDiagnosticsTabs(); // Sensors, Debug sensors, Debug batt, the sensor commands
    InstallDevicePresetSaver();      // "Save preset"

    SetDiscoveryFactory([this] { return new TFindForm(*FCradles); });
    SetDatalogOpener(OpenDatalogViewer); // File/Open and the end of a download
}

TApp::~TApp()
{
    SetDiscoveryFactory(nullptr);
    SetDatalogOpener(nullptr);
}

} // namespace ulk
