#pragma once
// How every window tells the user something went wrong (or right): a message
// box over the window, or, when a test has set one, the sink instead. One
// path for all windows, so a failure is reported the same way everywhere.
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace ulk
{

using TMessageSink = std::function<void(QMessageBox::Icon icon, const QString &text)>;

class TWindowMessages
{
public:
    void SetSink(TMessageSink sink) { FSink = std::move(sink); }
    // A modal box titled `title` over `window`, or the sink.
    void Show(QWidget *window, const QString &title, QMessageBox::Icon icon, const QString &text) const;

private:
    TMessageSink FSink;
};

} // namespace ulk
