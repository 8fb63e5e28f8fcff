#include "DiagnosticsTabs.h"

#include "BattDbgTab.h"
#include "Catalogue.h"
#include "DeviceForm.h"
#include "SensorCmdGroup.h"
#include "SensorTabs.h"

#include <QBoxLayout>
#include <QToolBar>

namespace ulk::diag
{

namespace
{

void AddToPage(QWidget *page, QWidget *tab)
{
    auto *layout = qobject_cast<QBoxLayout *>(page->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tab, 1);
}

// The " MIPEX" group joins the coefficient groups of the Metrology page and
// its actions follow the coefficient actions on the page's toolbar.
void AddToMetrology(TDeviceForm &form, TSensorCmdGroup *group)
{
    if (auto *bar = form.TabSheetMetrology->findChild<QToolBar *>(QStringLiteral("ToolBarMetrology"))) {
        bar->addAction(group->ActionCmdCH4);
        bar->addAction(group->ActionCmdCO2);
    }
    auto *body = form.TabSheetMetrology->findChild<QWidget *>(QStringLiteral("MetrologyBody"));
    auto *row = body ? qobject_cast<QBoxLayout *>(body->layout()) : nullptr;
    if (!row) {
        qobject_cast<QBoxLayout *>(form.TabSheetMetrology->layout())->addWidget(group);
        return;
    }
    group->setParent(body);
    // Before the trailing stretch, on top like the coefficient groups.
    row->insertWidget(row->count() - 1, group, 0, Qt::AlignTop);
}

} // namespace

TDiagnosticsTabs InstallDiagnosticsTabs(TDeviceForm &form)
{
    TDiagnosticsTabs tabs;
    tabs.Sensors = new TSensorsTab(form, form.TabSheetSensors);
    AddToPage(form.TabSheetSensors, tabs.Sensors);
    tabs.DbgSensors = new TDbgSensorsTab(form, form.TabSheetDebugSensors);
    AddToPage(form.TabSheetDebugSensors, tabs.DbgSensors);
    tabs.BattDbg = new TBattDbgTab(form, form.TabSheetDebugBatt);
    AddToPage(form.TabSheetDebugBatt, tabs.BattDbg);
    tabs.SensorCmd = new TSensorCmdGroup(form, form.TabSheetMetrology);
    AddToMetrology(form, tabs.SensorCmd);

    form.RegisterResponseHandler(code::ReadSensors,
                                 [t = tabs.Sensors](const QByteArray &p) { t->OnAnswer(p); });
    form.RegisterResponseHandler(code::ReadDebugSensors,
                                 [t = tabs.DbgSensors](const QByteArray &p) { t->OnAnswer(p); });
    form.RegisterResponseHandler(code::ReadBattery,
                                 [t = tabs.BattDbg](const QByteArray &p) { t->OnAnswer(p); });
    form.RegisterResponseHandler(code::SensorCommand,
                                 [t = tabs.SensorCmd](const QByteArray &p) { t->OnAnswer(p); });
    form.AddReadoutListener([&form, t = tabs.Sensors] { t->ApplyFlags(form.AllInfo().GasSettings.Flags); });
    return tabs;
}

void RegisterDiagnosticsTabs()
{
    static const bool registered = [] {
        TDeviceForm::RegisterTabBuilder([](TDeviceForm &form) { InstallDiagnosticsTabs(form); });
        return true;
    }();
    (void)registered;
}

} // namespace ulk::diag
