#include "MdiHost.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ulk
{

namespace
{
QPointer<QMdiArea> g_area;

TDatalogOpener &DatalogOpener()
{
    static TDatalogOpener opener;
    return opener;
}

TDiscoveryFactory &DiscoveryFactory()
{
    static TDiscoveryFactory factory;
    return factory;
}
} // namespace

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
    // A window sized by its creator keeps that client area inside the frame.
    const bool sized = child->testAttribute(Qt::WA_Resized);
    const QSize clientSize = child->size();
    QMdiSubWindow *sub = g_area->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (sized) {
        const QMargins frame = sub->contentsMargins();
        sub->resize(clientSize.grownBy(frame));
    }
    child->show();
    // The area places a child where it overlaps least, even partly outside
    // the visible area; a hidden area places it when it is shown.
    if (g_area->isVisible())
        FitIntoArea(sub);
    else
        QTimer::singleShot(0, sub, [sub] { FitIntoArea(sub); });
    return sub;
}

void FitIntoArea(QMdiSubWindow *sub)
{
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || !area->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    // The children's extent, this one included, brings scroll bars that
    // take their room from the visible part; the area adds them later.
    QRect others;
    for (QMdiSubWindow *w : area->subWindowList())
        if (w != sub && w->isVisible())
            others |= w->geometry();
    QRect visible = area->viewport()->rect();
    QRect r = sub->geometry();
    for (int pass = 0; pass < 2; ++pass) {
        // Right and bottom first: a child larger than the area keeps its
        // caption at the top left and the area scrolls to the rest.
        if (r.right() > visible.right())
            r.moveRight(visible.right());
        if (r.bottom() > visible.bottom())
            r.moveBottom(visible.bottom());
        if (r.left() < visible.left())
            r.moveLeft(visible.left());
        if (r.top() < visible.top())
            r.moveTop(visible.top());
        const QRect extent = others | r;
        QRect shrunk = visible;
        if (extent.bottom() > visible.bottom() && !area->verticalScrollBar()->isVisible())
            shrunk.setRight(visible.right() - area->verticalScrollBar()->sizeHint().width());
        if (extent.right() > shrunk.right() && !area->horizontalScrollBar()->isVisible())
            shrunk.setBottom(visible.bottom() - area->horizontalScrollBar()->sizeHint().height());
        if (shrunk == visible)
            break;
        visible = shrunk;
    }
    if (r.topLeft() != sub->pos())
        sub->move(r.topLeft());
}

void SetDatalogOpener(TDatalogOpener opener)
{
    DatalogOpener() = std::move(opener);
}

void OpenDatalog(const QString &fileName)
{
    if (DatalogOpener()) {
        DatalogOpener()(fileName);
        return;
    }
    QMessageBox::information(
        g_area ? g_area->window() : nullptr, QCoreApplication::translate("MdiHost", "Open"),
        QCoreApplication::translate("MdiHost", "The datalog viewer is not built into this program yet:\n%1")
            .arg(fileName));
}

void SetDiscoveryFactory(TDiscoveryFactory factory)
{
    DiscoveryFactory() = std::move(factory);
}

QWidget *CreateDiscoveryWindow()
{
    if (DiscoveryFactory())
        return DiscoveryFactory()();
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("FindForm"));
    placeholder->setWindowTitle(QCoreApplication::translate("MdiHost", "Device Discovery"));
    auto *layout = new QVBoxLayout(placeholder);
    auto *note = new QLabel(
        QCoreApplication::translate("MdiHost", "Device discovery is not built into this program yet."),
        placeholder);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    placeholder->resize(388, 534);
    return placeholder;
}

} // namespace ulk
