/*
 * Sends one request code through the detector window: Get sends it once, and Poll sends it and
 * starts a one-second repeating timer that calls Get until Stop.
 */
#include "Poller.h"

#include "DeviceForm.h"

namespace ulk::diag
{

TPoller::TPoller(TDeviceForm &form, std::uint8_t code, const char *timerName, QObject *parent)
    : QObject(parent), FForm(form), FCode(code), FTimer(new QTimer(&form))
{
    FTimer->setObjectName(QLatin1String(timerName));
    FTimer->setInterval(kIntervalMs);
    connect(FTimer, &QTimer::timeout, this, &TPoller::Get);
}

void TPoller::Get()
{
    FForm.SendCommand(FCode);
}

void TPoller::Poll()
{
    Get();
    FTimer->start();
}

void TPoller::Stop()
{
    FTimer->stop();
}

} // namespace ulk::diag
