/*
 * Creates the four diagnostics widgets on their pages of a detector window and routes the packets
 * of each response code to the matching widget's OnAnswer. It also hands the gas settings flags to
 * the Sensors tab after each read-out. RegisterDiagnosticsTabs passes InstallDiagnosticsTabs to
 * TDeviceForm as a tab builder once per process, so windows created after that call get the tabs.
 */
#include "DiagnosticsTabs.h"

#include "BattDbgTab.h"
#include "Catalogue.h"
#include "DeviceForm.h"
#include "SensorCmdGroup.h"
#include "SensorTabs.h"

namespace ulk::diag
{

namespace
{

// The " MIPEX" group joins the coefficient groups of the Metrology page and
// its actions follow the coefficient actions on the page's toolbar.
void AddToMetrology(TDeviceForm &form, TSensorCmdGroup *group)
{
    form.AddToolbarAction(TDevicePage::Metrology, group->ActionCmdCH4);
    form.AddToolbarAction(TDevicePage::Metrology, group->ActionCmdCO2);
    form.AddMetrologyGroup(group);
}

} // namespace

TDiagnosticsTabs InstallDiagnosticsTabs(TDeviceForm &form)
{
    // Each widget is given its page as parent, so the form's widget tree owns it and the returned
    // pointers are not owning.
    TDiagnosticsTabs tabs;
    tabs.Sensors = new TSensorsTab(form, form.Page(TDevicePage::Sensors));
    form.AddToPage(TDevicePage::Sensors, tabs.Sensors, true);
    tabs.DbgSensors = new TDbgSensorsTab(form, form.Page(TDevicePage::DebugSensors));
    form.AddToPage(TDevicePage::DebugSensors, tabs.DbgSensors, true);
    tabs.BattDbg = new TBattDbgTab(form, form.Page(TDevicePage::DebugBatt));
    form.AddToPage(TDevicePage::DebugBatt, tabs.BattDbg, true);
    tabs.SensorCmd = new TSensorCmdGroup(form, form.Page(TDevicePage::Metrology));
    AddToMetrology(form, tabs.SensorCmd);

    form.RegisterResponseHandler(code::ReadSensors,
                                 [t = tabs.Sensors](const QByteArray &p) { t->OnAnswer(p); });
    form.RegisterResponseHandler(code::ReadDebugSensors,
                                 [t = tabs.DbgSensors](const QByteArray &p) { t->OnAnswer(p); });
    form.RegisterResponseHandler(code::ReadBattery,
                                 [t = tabs.BattDbg](const QByteArray &p) { t->OnAnswer(p); });
    form.RegisterResponseHandler(code::SensorCommand,
                                 [t = tabs.SensorCmd](const QByteArray &p) { t->OnAnswer(p); });
    // The listener holds the form by reference, so it is only valid while the form exists; each
    // read-out passes the latest gas settings flags to the Sensors tab.
    form.AddReadoutListener([&form, t = tabs.Sensors] { t->ApplyFlags(form.AllInfo().GasSettings.Flags); });
    return tabs;
}

void RegisterDiagnosticsTabs()
{
    // The static's initialiser runs only on the first call, so repeated calls never register a
    // second builder.
    static const bool registered = [] {
        TDeviceForm::RegisterTabBuilder([](TDeviceForm &form) { InstallDiagnosticsTabs(form); });
        return true;
    }();
    (void)registered;
}

} // namespace ulk::diag
