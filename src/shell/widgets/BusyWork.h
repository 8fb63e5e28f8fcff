#pragma once
// Long work that restarting the program would cut short: a datalog download,
// a programming run. Windows register a probe; the main window asks before a
// language change restarts the program.
#include <QObject>

#include <functional>

namespace ulk
{

// `isBusy` is asked while `owner` lives; the owner's destruction removes it.
void RegisterBusyProbe(QObject *owner, std::function<bool()> isBusy);
// True when any registered window reports work running.
bool AnyWorkRunning();

} // namespace ulk
