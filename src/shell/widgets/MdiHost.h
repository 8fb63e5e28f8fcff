#pragma once
// Where child windows go: the main window registers its MDI area at creation;
// windows created later (detector, preset, viewer, chart) add themselves here.
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace ulk
{

void SetMdiArea(QMdiArea *area);
QMdiArea *MdiArea();
// Adds the widget as an MDI child (or shows it as a top-level window when no
// MDI area is registered, as in widget tests). Returns the subwindow, if any.
QMdiSubWindow *ShowMdiChild(QWidget *child);

} // namespace ulk
