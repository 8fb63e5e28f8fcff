/*
 * Routes a message to the test sink when one is set, otherwise to a modal box.
 */
#include "WindowMessages.h"

namespace ulk
{

void TWindowMessages::Show(QWidget *window, const QString &title, QMessageBox::Icon icon,
                           const QString &text) const
{
    if (FSink) {
        FSink(icon, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, window);
    box.exec();
}

} // namespace ulk
