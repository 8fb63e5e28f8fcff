#include "HidChannel.h"

#include "LinkLog.h"

#include <cerrno>
#include <exception>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace
{
// After a failed read cycle (device gone, read error) the loop waits this long
// before the next one, instead of spinning until the channel is closed.
constexpr int kFailedCyclePauseMs = 100;
constexpr int kReportsPerWakeup = 64;

const char *WriteResultText(std::uint8_t result)
{
    switch (result) {
    case hrNotConnected:
        return "not connected";
    case hrNoWriteHandle:
        return "no write handle";
    default:
        return "write error";
    }
}
} // namespace

TQXhidReceiveLoop::TQXhidReceiveLoop(Callback onReceive) : FOnReceiveEvent(std::move(onReceive))
{
    FStopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TQXhidReceiveLoop::~TQXhidReceiveLoop()
{
    Close();
    if (FStopEvent >= 0)
        ::close(FStopEvent);
}

THIDInfo TQXhidReceiveLoop::Info() const
{
    std::lock_guard<std::mutex> lock(FIoMutex);
    return HIDInfo;
}

std::uint8_t TQXhidReceiveLoop::Open(const std::string &HIDName)
{
    Close();
    std::unique_ptr<ulk::HidDevice> device;
    ulk::HidDeviceInfo info;
    const ulk::HidOpenCode code = ulk::BackendFor(HIDName).Open(HIDName, device, info);
    std::lock_guard<std::mutex> lock(FIoMutex);
    HIDInfo = THIDInfo{};
    HIDInfo.HIDname = HIDName;
    if (code != ulk::hidOpenOk || !device || FStopEvent < 0)
        return code != ulk::hidOpenOk ? static_cast<std::uint8_t>(code) : std::uint8_t(hrOpenFailed);
    HIDInfo.ReadHidHandle = device->PollFd();
    HIDInfo.WriteHidHandle = device->PollFd();
    HIDInfo.Capabilites.InputReportByteLength = info.inputReportLength;
    HIDInfo.Capabilites.OutputReportByteLength = info.outputReportLength;
    HIDInfo.Attributes.VendorID = info.vendorId;
    HIDInfo.Attributes.ProductID = info.productId;
    HIDInfo.Attributes.VersionNumber = info.version;
    HIDInfo.ManufacturerString = info.manufacturer;
    HIDInfo.ProductString = info.product;
    HIDInfo.SerialNumberString = info.serial;
    FReceiveBuf.assign(info.inputReportLength, 0);
    FDevice = std::move(device);

    // Drain a stop request left over from an earlier Close.
    std::uint64_t drained;
    while (::read(FStopEvent, &drained, sizeof drained) > 0) {
    }
    FGone = false;
    FTerminate = false;
    FConnected = true;
    FThread = std::thread(&TQXhidReceiveLoop::Run, this);
    return hrOk;
}

void TQXhidReceiveLoop::Close()
{
    // Called on the receive thread itself it can only ask the loop to end;
    // joining and closing are left to the owner's thread.
    const bool onReceiveThread = FThread.joinable() && FThread.get_id() == std::this_thread::get_id();
    FConnected = false;
    FTerminate = true;
    if (FStopEvent >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = ::write(FStopEvent, &one, sizeof one);
    }
    if (onReceiveThread)
        return;
    if (FThread.joinable())
        FThread.join();
    std::lock_guard<std::mutex> lock(FIoMutex);
    FDevice.reset();
    HIDInfo.ReadHidHandle = -1;
    HIDInfo.WriteHidHandle = -1;
    FReceiveBuf.clear();
}

std::uint8_t TQXhidReceiveLoop::Write(const std::uint8_t *Buf)
{
    errno = 0;
    const std::uint8_t result = WriteReport(Buf);
    if (result != hrOk && ulk::LinkLogEnabled()) {
        const int error = errno;
        std::string line = "write to " + Info().HIDname + " failed: " + WriteResultText(result);
        if (result == hrWriteFailed && error != 0)
            line += " (" + std::generic_category().message(error) + ")";
        ulk::LinkLog(line);
    }
    return result;
}

std::uint8_t TQXhidReceiveLoop::WriteReport(const std::uint8_t *Buf)
{
    if (!FConnected)
        return hrNotConnected;
    std::lock_guard<std::mutex> lock(FIoMutex);
    if (!FDevice)
        return hrNoWriteHandle;
    return FDevice->Write(Buf, HIDInfo.Capabilites.OutputReportByteLength) ? hrOk : hrWriteFailed;
}

void TQXhidReceiveLoop::Pause(int ms)
{
    pollfd p{FStopEvent, POLLIN, 0};
    ::poll(&p, 1, ms);
}

void TQXhidReceiveLoop::Run()
{
    try {
        while (!FTerminate) {
            if (!FConnected) {
                Pause(kFailedCyclePauseMs);
                continue;
            }
            if (!ReadCycle() && !FTerminate)
                Pause(kFailedCyclePauseMs);
        }
    } catch (const std::exception &e) {
        EndOnError(e.what());
    } catch (...) {
        EndOnError("unknown exception");
    }
}

void TQXhidReceiveLoop::EndOnError(const char *what)
{
    // Nothing more will be received until the channel is reopened, so no
    // answer can come: the channel counts as gone and sends fail at once
    // instead of reporting success.
    FConnected = false;
    FGone = true;
    ulk::LinkLog("receive loop on " + Info().HIDname + " ended: " + what);
}

bool TQXhidReceiveLoop::ReadCycle()
{
    // The device and the buffer stay put while the thread runs: Close joins
    // the thread before it lets go of them.
    pollfd fds[2] = {{FDevice->PollFd(), POLLIN, 0}, {FStopEvent, POLLIN, 0}};
    int r;
    do {
        r = ::poll(fds, 2, -1);
    } while (r < 0 && errno == EINTR && !FTerminate);
    if (r < 0)
        return false;
    if (fds[1].revents != 0)
        return true; // stop requested
    if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) == 0)
        return true;
    // Take what is queued before waiting again: one wake-up per burst, not
    // per report.
    for (int i = 0; i < kReportsPerWakeup && !FTerminate; ++i) {
        const long n = FDevice->Read(FReceiveBuf.data(), FReceiveBuf.size());
        if (n < 0) {
            FGone = true;
            return false;
        }
        if (n == 0)
            break;
        if (FOnReceiveEvent)
            FOnReceiveEvent(FReceiveBuf.data(), static_cast<std::uint16_t>(n));
    }
    return true;
}

TQXhid::TQXhid()
    : FLoop([this](const std::uint8_t *Data, std::uint16_t Size) {
          if (OnReceiveData)
              OnReceiveData(this, Data, Size);
      })
{
}

TQXhid::~TQXhid()
{
    Close();
}

std::uint8_t TQXhid::Open(const std::string &HIDName)
{
    return FLoop.Open(HIDName);
}

std::uint8_t TQXhid::SendBuf(const std::uint8_t *Buf)
{
    return FLoop.Write(Buf);
}

void TQXhid::Close()
{
    FLoop.Close();
}
