/*
 * Turns the link's send calls into packets cut into reports on the cradle channel. Reports coming
 * back on the channel's receive thread go through reassembly, CRC check, acknowledgement and the
 * handler slots. Senders and the receive thread meet at AnswerWaitEvent: a sender resets it before
 * writing and may wait on it, and ProcessPacket sets it once a packet has been handled. Every
 * report is written under the channel's packet write mutex, so the reports of one packet are never
 * interleaved with those of another.
 */
#include "ZMlinkUSB.h"

#include "LinkLog.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kBootLockWaitMs = 500;

// Two upper-case hex digits, e.g. 0x0A gives "0A"; the buffer holds the two digits and the
// terminator.
std::string Hex2(std::uint8_t v)
{
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", v);
    return buf;
}
} // namespace

TZMlinkUSB::TZMlinkUSB(int linkId) : LinkID(linkId)
{
    // Every report the channel receives is handed to ReceiveReport on the channel's receive
    // thread; the sender pointer is not used.
    Cradle.OnReceiveData = [this](TQXhid *, const std::uint8_t *Data, std::uint16_t Size) {
        ReceiveReport(Data, Size);
    };
}

TZMlinkUSB::~TZMlinkUSB()
{
    Close();
}

bool TZMlinkUSB::Open(const std::string &UID)
{
    Cradle.Close(); // no receive thread touches the reassembly while it is reset
    Reassembly.Reset();
    // A cancel requested in the previous session is dropped, so it is not sent in answer to the
    // first packet of this one.
    LinkCancelReq = false;
    return Cradle.Open(UID) == hrOk;
}

void TZMlinkUSB::Close()
{
    Cradle.Close();
}

bool TZMlinkUSB::SendCommand(std::uint8_t Cmd)
{
    return SendPacket(Cmd, nullptr, 0);
}

bool TZMlinkUSB::SendPacket(std::uint8_t Cmd, const std::uint8_t *Data, std::uint16_t Size)
{
    if (Size > 0 && Data == nullptr)
        return false;
    return SendFrame(ulk::BuildDataPacket(Cmd, Data, Size));
}

bool TZMlinkUSB::SendCradlePacket(std::uint8_t Cmd, const std::uint8_t *Data, std::uint16_t Size)
{
    if (Size > 0 && Data == nullptr)
        return false;
    const ulk::Report report = ulk::BuildCradleCommand(Cmd, Data, Size);
    // This is the same lock WriteReports holds, so a cradle command never lands between the
    // segment reports of a packet.
    std::lock_guard<std::mutex> lock(Cradle.PacketWriteMutex());
    if (Cradle.SendBuf(report.data()) == hrOk)
        return true;
    ulk::LinkLog("link " + std::to_string(LinkID) + ": cradle command " + Hex2(Cmd) + " not written");
    return false;
}

bool TZMlinkUSB::SendCradleCommand(std::uint8_t Cmd)
{
    return SendCradlePacket(Cmd, nullptr, 0);
}

bool TZMlinkUSB::BootSendPacket(std::uint8_t Cmd, const std::uint8_t *Data, std::uint16_t Size)
{
    if (Size > 0 && Data == nullptr)
        return false;
    return SendFrame(ulk::BuildBootPacket(Cmd, Data, Size));
}

bool TZMlinkUSB::BootWritePage(const std::uint8_t *Data, std::uint16_t Size)
{
    return BootSendPacket(ulk::kBootWritePage, Data, Size);
}

bool TZMlinkUSB::BootReqInfo()
{
    return BootSendPacket(ulk::kBootReqInfo, nullptr, 0);
}

bool TZMlinkUSB::BootRebootDevice()
{
    return BootSendPacket(ulk::kBootReboot, nullptr, 0);
}

bool TZMlinkUSB::BootSendLock()
{
    // Nothing is sent here. While the flag is set, ProcessPacket sets the signal for a packet
    // starting with the boot lock byte before any CRC check. The flag is cleared again whether or
    // not such a packet came.
    FBootLockWait = true;
    AnswerWaitEvent.Reset();
    const bool came = AnswerWaitEvent.Wait(kBootLockWaitMs);
    FBootLockWait = false;
    return came;
}

bool TZMlinkUSB::SendFrame(const std::vector<std::uint8_t> &bytes)
{
    // FSendRetries counts writes, not extra retries. With 3 and no answer the packet is written
    // three times, and with 0 nothing is written. The result is whether the last write succeeded,
    // not whether an answer came.
    int attempts = FSendRetries;
    if (attempts == 0 || bytes.empty())
        return false;
    bool result = false;
    for (;;) {
        // Reset before each write so that a signal set for an earlier packet is not taken as the
        // answer to this one.
        AnswerWaitEvent.Reset();
        result = WriteReports(bytes);
        // Without FWaitAck a single write is made and no answer is awaited.
        if (!FWaitAck)
            break;
        if (AnswerWaitEvent.Wait(FResponseTimeout))
            break;
        if (--attempts <= 0)
            break;
    }
    return result;
}

bool TZMlinkUSB::WriteReports(const std::vector<std::uint8_t> &bytes)
{
    const std::vector<ulk::Report> reports = ulk::SegmentPacket(bytes);
    if (reports.empty())
        return false;
    // Held over all reports of the packet. A failing report ends the packet there, and the reports
    // before it have already been written.
    std::lock_guard<std::mutex> lock(Cradle.PacketWriteMutex());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (Cradle.SendBuf(reports[i].data()) != hrOk) {
            ulk::LinkLog("link " + std::to_string(LinkID) + ": packet of " + std::to_string(bytes.size()) +
                         " bytes not written (report " + std::to_string(i + 1) + " of " +
                         std::to_string(reports.size()) + ")");
            return false;
        }
    }
    return true;
}

// Acknowledgement and cancel are written from the receive thread, the only
// thread that sets the answer signal: they neither reset nor wait for it.
bool TZMlinkUSB::WriteControl(const std::vector<std::uint8_t> &bytes)
{
    // A retry count of zero refuses control writes just as it refuses SendFrame.
    if (FSendRetries == 0)
        return false;
    return WriteReports(bytes);
}

bool TZMlinkUSB::SendAckPacket()
{
    // Built once on first use and shared by every link.
    static const std::vector<std::uint8_t> ack = ulk::BuildAckPacket();
    return WriteControl(ack);
}

bool TZMlinkUSB::SendCancelPacket()
{
    static const std::vector<std::uint8_t> cancel = ulk::BuildCancelPacket();
    return WriteControl(cancel);
}

void TZMlinkUSB::ReceiveReport(const std::uint8_t *Data, std::uint16_t Size)
{
    if (Size == 0)
        return;
    if (Data[0] == ulk::kCradleSysReportId) {
        // Consumers read 63 bytes from the event code on: a short report is
        // padded with zeros rather than read past.
        std::array<std::uint8_t, ulk::kReportSize> report{};
        std::copy_n(Data, std::min<std::size_t>(Size, report.size()), report.begin());
        // The handlers get a pointer into this local copy, which is valid only while they run.
        FZMLCradleSysHookEvent.Invoke(this, LinkID, report.data() + 1);
        FZMLCradleSysEvent.Invoke(this, LinkID, report.data() + 1);
        return;
    }
    // Every other report is a segment. A packet is processed only once the reassembler reports it
    // complete, on the receive thread that owns Reassembly.
    if (Reassembly.Push(Data, Size) == ulk::Reassembler::Status::Complete)
        ProcessPacket(Reassembly.Data(), Reassembly.Size());
}

void TZMlinkUSB::ProcessPacket(const std::uint8_t *packet, std::size_t size)
{
    // During BootSendLock, a packet starting with the boot lock byte only wakes the waiter. It is
    // not CRC-checked, acknowledged or passed to handlers.
    if (FBootLockWait && packet[0] == ulk::kBootLockByte) {
        AnswerWaitEvent.Set();
        return;
    }
    // Past the boot lock check, a packet with a bad CRC gets no answer and no event and does not
    // set the signal, so a waiting sender keeps waiting and may write again.
    if (!ulk::PacketCrcOk(packet, size))
        return;
    // A pending cancel takes the place of the acknowledgement. It is cleared in the same atomic
    // step, so one request answers exactly one packet.
    if (LinkCancelReq.exchange(false))
        SendCancelPacket();
    else if (FSendAck)
        SendAckPacket();
    // The data view and the boot view are tried independently, so a packet that both accept
    // reaches the handlers twice.
    if (const ulk::PacketView v = ulk::DataPacketView(packet, size); v.data) {
        FZMLDataReceiveHookEvent.Invoke(this, LinkID, v.data, v.size);
        FZMLDataReceiveEvent.Invoke(this, LinkID, v.data, v.size);
    }
    if (const ulk::PacketView v = ulk::BootPacketView(packet, size); v.data) {
        FZMLDataReceiveHookEvent.Invoke(this, LinkID, v.data, v.size);
        FZMLDataReceiveEvent.Invoke(this, LinkID, v.data, v.size);
    }
    // Set last, so a sender waiting in SendFrame or BootSendLock resumes only after the handlers
    // have returned.
    AnswerWaitEvent.Set();
}
