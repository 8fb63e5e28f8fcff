#pragma once
// Where child windows go: the main window registers its MDI area at creation;
// windows created later (detector, preset, viewer, chart) add themselves here.
//
// The datalog viewer and the discovery window live in libraries built on top
// of these widgets, so the shell reaches them through two hooks that the
// application's composition root (src/app) sets: whoever opens a datalog file (File/Open, the end of a
// download) calls OpenDatalog, and start-up asks CreateDiscoveryWindow for its window.
#include <QWidget>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace ulk
{

void SetMdiArea(QMdiArea *area);
QMdiArea *MdiArea();
// Adds the widget as an MDI child (or shows it as a top-level window when no
// MDI area is registered, as in widget tests). Returns the subwindow, if any.
// The child is placed wholly inside the visible part of the area.
QMdiSubWindow *ShowMdiChild(QWidget *child);
// Moves the subwindow into the visible part of its area; one larger than the
// area goes to the top left, the area's scroll bars reach the rest.
void FitIntoArea(QMdiSubWindow *sub);

using TDatalogOpener = std::function<void(const QString &fileName)>;
void SetDatalogOpener(TDatalogOpener opener);
// Opens the datalog file in a new viewer window; says so in a message box
// when no viewer is built into the program.
void OpenDatalog(const QString &fileName);

using TDiscoveryFactory = std::function<QWidget *()>;
void SetDiscoveryFactory(TDiscoveryFactory factory);
// Creates the discovery window (not yet shown); an empty window with its
// caption when no discovery window is built into the program.
QWidget *CreateDiscoveryWindow();

} // namespace ulk
