#pragma once
// A request sent once (Get) or once a second (Poll ... Stop) through the
// detector window's link, whether or not answers come.
#include <QObject>
#include <QTimer>

#include <cstdint>

class TDeviceForm;

namespace ulk::diag
{

class TPoller : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;
    TPoller(TDeviceForm &form, std::uint8_t code, const char *timerName, QObject *parent);

    void Get();
    void Poll();
    void Stop();
    bool Polling() const { return FTimer->isActive(); }
    QTimer *Timer() const { return FTimer; }

private:
    TDeviceForm &FForm;
    std::uint8_t FCode;
    QTimer *FTimer;
};

} // namespace ulk::diag
