/*
 * Keeps a registry of busy probes, one per owner object, and answers whether any of them reports
 * work running. Registration wires the owner's destruction to remove its probe, so the registry
 * never calls a probe whose owner is gone.
 */
#include "BusyWork.h"

#include <QHash>

namespace ulk
{

namespace
{
QHash<QObject *, std::function<bool()>> &Probes()
{
    static QHash<QObject *, std::function<bool()>> probes;
    return probes;
}
} // namespace

void RegisterBusyProbe(QObject *owner, std::function<bool()> isBusy)
{
    if (!owner || !isBusy)
        return;
    // Only the first registration of an owner connects the destroyed signal; a later one just
    // replaces the probe, so removal is not connected twice.
    if (!Probes().contains(owner))
        QObject::connect(owner, &QObject::destroyed, [owner] { Probes().remove(owner); });
    Probes().insert(owner, std::move(isBusy));
}

bool AnyWorkRunning()
{
    // Stops at the first busy probe; with no probes registered the answer is false.
    for (const auto &probe : std::as_const(Probes()))
        if (probe())
            return true;
    return false;
}

} // namespace ulk
