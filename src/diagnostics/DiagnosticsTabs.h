#pragma once
// Puts the diagnostics tabs into a detector window: "Sensors", "Debug
// sensors", "Debug batt" and the " MIPEX" group on "Metrology", with their
// answer handlers and the "Sensors" series following each read-out.
class TDeviceForm;

namespace ulk::diag
{

class TSensorsTab;
class TDbgSensorsTab;
class TBattDbgTab;
class TSensorCmdGroup;

struct TDiagnosticsTabs {
    TSensorsTab *Sensors = nullptr;
    TDbgSensorsTab *DbgSensors = nullptr;
    TBattDbgTab *BattDbg = nullptr;
    TSensorCmdGroup *SensorCmd = nullptr;
};

TDiagnosticsTabs InstallDiagnosticsTabs(TDeviceForm &form);

// Every detector window created from now on gets the tabs (once per process).
void RegisterDiagnosticsTabs();

} // namespace ulk::diag
