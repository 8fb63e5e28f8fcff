#include "MdiHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace ulk
{

namespace
{
QPointer<QMdiArea> g_area;
}

void SetMdiArea(QMdiArea *area)
{
    g_area = area;
}

QMdiArea *MdiArea()
{
    return g_area.data();
}

QMdiSubWindow *ShowMdiChild(QWidget *child)
{
    if (!g_area) {
        child->show();
        return nullptr;
    }
    QMdiSubWindow *sub = g_area->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    return sub;
}

} // namespace ulk
