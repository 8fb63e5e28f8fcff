/*
 * Runs a set of virtual cradles, each behind its own Unix SOCK_SEQPACKET socket, and moves 64-byte
 * reports between their detectors and the connected clients. Each connection gets a CradleSession
 * bound to its slot's cradle and a queue of reports with due times; received reports go through
 * the session, and answers are queued at once or after the slot's delay. Run holds the mutex for
 * everything except the poll wait: it broadcasts cradle state reports each period, sends what is
 * due, accepts and reads, then unplugs cradles whose detectors asked for it. Stop and Control take
 * the same mutex and write to the eventfd so that Run's poll returns and sees their changes.
 */
#include "CradleServer.h"
#include "VirtualDatalog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ulk::sim
{

namespace
{

// Cap on a connection's queue, checked only when a state report is broadcast.
constexpr std::size_t kMaxQueuedStateReports = 256;

// Digits only and at most 9 of them, so stoul cannot overflow; signs, spaces and empty text are
// refused. For example, "1000001" with max 1000000 fails.
bool ParseUnsigned(const std::string &text, unsigned long max, unsigned long &value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    value = std::stoul(text);
    return value <= max;
}

bool MakeAddress(const std::string &path, sockaddr_un &addr)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // The copy includes the terminating NUL, so a path as long as sun_path itself is refused.
    if (path.size() >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when something answers on the socket file, i.e. it is not stale.
bool SocketIsServed(const sockaddr_un &addr)
{
    // A socket file left behind by a dead process refuses the connection, so it reads as not
    // served.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool served = connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0;
    close(fd);
    return served;
}

} // namespace

// Splits at the first colon and takes N from 0 to 1000000. Zero is allowed only for log-stall, and
// short and unplug-on also need N to fit a code: "short:300" and "drop:0" give false,
// "log-stall:0" gives true.
bool ApplyFault(VirtualDetector &detector, const std::string &fault)
{
    const auto colon = fault.find(':');
    unsigned long n = 0;
    if (colon == std::string::npos || !ParseUnsigned(fault.substr(colon + 1), 1000000, n))
        return false;
    const std::string kind = fault.substr(0, colon);
    if (n == 0 && kind != "log-stall") // log-stall:0: a download that sends no block
        return false;
    if (kind == "drop")
        detector.DropPacket(unsigned(n));
    else if (kind == "log-stall")
        detector.Datalog().StallAt(int(n));
    else if (kind == "log-unplug")
        detector.Datalog().UnplugAt(int(n));
    else if (kind == "crc")
        detector.CorruptPacket(unsigned(n));
    else if (kind == "short" && n <= 255)
        detector.ShortenAnswers(uint8_t(n));
    else if (kind == "unplug-on" && n <= 255)
        detector.UnplugOn(uint8_t(n));
    else
        return false;
    return true;
}

// An eventfd failure leaves wakeFd_ at -1; Start reports it, since a constructor cannot return an
// error.
CradleServer::CradleServer(ServerConfig config) : config_(std::move(config))
{
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int k = 0; k < config_.Count; ++k) {
        DetectorConfig dc = config_.Detector;
        // Detector numbers count up from cradle1's and wrap in 16 bits: DeviceNum 65535 gives
        // cradle2 the number 0.
        dc.DeviceNum = uint16_t(config_.Detector.DeviceNum + k);
        auto slot = std::make_unique<Slot>(dc);
        slot->Label = "cradle" + std::to_string(k + 1);
        slot->Path = config_.Dir + "/0483_5754_0100_" + slot->Label + ".sock";
        slot->DelayMs = config_.DelayMs;
        slot->Cradle.SetChargeFlags(config_.ChargeFlags);
        for (uint8_t c : config_.Refused)
            slot->Cradle.Detector().Refuse(c);
        // The result is ignored here because ParseCommandLine has already tried each fault on a
        // probe detector.
        for (const std::string &f : config_.Faults)
            ApplyFault(slot->Cradle.Detector(), f);
        cradles_.push_back(std::move(slot));
    }
}

CradleServer::~CradleServer()
{
    // Closes every socket and connection and removes the socket files of the slots that are
    // plugged.
    for (auto &slot : cradles_)
        Unplug(*slot);
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

std::string CradleServer::SocketPath(int index) const
{
    // at() throws for an index outside 0 to Count()-1.
    return cradles_.at(index)->Path;
}

bool CradleServer::Start(std::string &error)
{
    std::lock_guard lock(mutex_);
    if (wakeFd_ < 0) {
        error = std::string("cannot create the wake-up event: ") + std::strerror(errno);
        return false;
    }
    // Stops at the first slot that fails; slots plugged before it stay plugged until Unplug or the
    // destructor.
    for (auto &slot : cradles_)
        if (!Plug(*slot, error))
            return false;
    // The first state broadcast happens on Run's first pass.
    nextBroadcast_ = Clock::now();
    return true;
}

bool CradleServer::Plug(Slot &slot, std::string &error)
{
    // Already listening: a repeated "plug" changes nothing.
    if (slot.ListenFd >= 0)
        return true;
    sockaddr_un addr;
    if (!MakeAddress(slot.Path, addr)) {
        error = slot.Path + ": socket path too long";
        return false;
    }
    // An existing file is either a live server, which is an error, or a stale socket, which is
    // removed.
    if (access(slot.Path.c_str(), F_OK) == 0) {
        if (SocketIsServed(addr)) {
            error = slot.Path + ": already served by another process";
            return false;
        }
        unlink(slot.Path.c_str()); // left behind by a process that died
    }
    // The socket appears under its final name only once it accepts: a
    // client scanning the folder never meets a bound but not listening
    // socket. The temporary name does not end in ".sock", so scans skip it.
    // The temporary name is no longer than the final one.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        config_.Dir + "/.tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    sockaddr_un tempAddr;
    if (!MakeAddress(temp, tempAddr)) {
        error = temp + ": socket path too long";
        return false;
    }
    // Non-blocking, so Accept's loop ends when accept4 reports no more pending clients.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool bound = false;
    // `bound` records whether bind created the temporary file, so cleanup unlinks it only then;
    // errno comes from whichever call failed.
    if (fd < 0 || !(bound = bind(fd, reinterpret_cast<const sockaddr *>(&tempAddr), sizeof(tempAddr)) == 0) ||
        listen(fd, 16) != 0 || rename(temp.c_str(), slot.Path.c_str()) != 0) {
        error = slot.Path + ": " + std::strerror(errno);
        if (bound)
            unlink(temp.c_str());
        if (fd >= 0)
            close(fd);
        return false;
    }
    slot.ListenFd = fd;
    return true;
}

void CradleServer::Unplug(Slot &slot)
{
    // Removing the file after closing stops scanning clients from finding the cradle; a later Plug
    // makes it afresh.
    if (slot.ListenFd >= 0) {
        close(slot.ListenFd);
        slot.ListenFd = -1;
        unlink(slot.Path.c_str());
    }
    // Queued reports of these connections are discarded with them.
    for (Connection &c : slot.Connections)
        close(c.Fd);
    slot.Connections.clear();
}

void CradleServer::Accept(Slot &slot)
{
    // Takes every pending client, since the listening socket is non-blocking. Each connection has
    // its own session and reassembly but shares the slot's cradle.
    for (;;) {
        const int fd = accept4(slot.ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Connection c;
        c.Fd = fd;
        c.Session = std::make_unique<CradleSession>(slot.Cradle);
        slot.Connections.push_back(std::move(c));
    }
}

bool CradleServer::Receive(Slot &slot, Connection &c)
{
    for (;;) {
        // SOCK_SEQPACKET keeps datagram boundaries, so each recv reads one report; a longer
        // datagram is cut to kReportSize.
        uint8_t buf[kReportSize];
        const ssize_t n = recv(c.Fd, buf, sizeof(buf), 0);
        // Zero bytes means the peer closed: the caller drops the connection.
        if (n == 0)
            return false;
        // No more data (EAGAIN or EINTR) keeps the connection; any other error drops it.
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        const Clock::time_point now = Clock::now();
        std::vector<Report> answers;
        // With a delay, only acknowledgements come back in the result and go out at once; the
        // answers collected separately are queued at now + DelayMs. For example, DelayMs 250 sends
        // the acknowledgement now and the answer 250 ms later.
        for (const Report &r :
             c.Session->OnReport(buf, std::size_t(n), slot.DelayMs > 0 ? &answers : nullptr))
            c.Out.push_back({now, r});
        const Clock::time_point due = now + std::chrono::milliseconds(slot.DelayMs);
        for (const Report &r : answers)
            c.Out.push_back({due, r});
    }
}

bool CradleServer::Flush(Connection &c, Clock::time_point now)
{
    // Sends in queue order and stops at the first entry not yet due, so a state report queued
    // behind a delayed answer waits for it.
    while (!c.Out.empty() && c.Out.front().Due <= now) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. EAGAIN leaves the
        // entry queued for POLLOUT; any other error makes the caller close the connection.
        const ssize_t n = send(c.Fd, c.Out.front().Data.data(), kReportSize, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.Out.pop_front();
    }
    return true;
}

void CradleServer::Broadcast(Clock::time_point now)
{
    for (auto &slot : cradles_)
        for (Connection &c : slot->Connections)
            if (c.Out.size() < kMaxQueuedStateReports) // a peer that stopped reading gets no more
                c.Out.push_back({now, slot->Cradle.StateReport()});
}

void CradleServer::Wake()
{
    const uint64_t one = 1;
    // The result is ignored: Run only needs the eventfd to be readable, and it drains the counter
    // after each poll.
    [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof(one));
}

void CradleServer::Stop()
{
    std::lock_guard lock(mutex_);
    // Set under the mutex; Run checks it at the top of each pass, and Wake cuts short the poll it
    // may be in.
    stop_ = true;
    Wake();
}

void CradleServer::Run()
{
    std::vector<pollfd> fds;
    // The mutex is held for the whole loop except the poll wait, so Control and Stop run only
    // between passes or during that wait.
    std::unique_lock lock(mutex_);
    while (!stop_) {
        Clock::time_point now = Clock::now();
        // A period of 0 turns broadcasts off; the loop then wakes at least once a second.
        if (config_.CradlePeriodMs > 0 && now >= nextBroadcast_) {
            Broadcast(now);
            nextBroadcast_ = now + std::chrono::milliseconds(config_.CradlePeriodMs);
        }
        Clock::time_point wakeAt =
            config_.CradlePeriodMs > 0 ? nextBroadcast_ : now + std::chrono::seconds(1);
        fds.clear();
        fds.push_back({wakeFd_, POLLIN, 0});
        for (auto &slot : cradles_) {
            if (slot->ListenFd >= 0)
                fds.push_back({slot->ListenFd, POLLIN, 0});
            for (auto it = slot->Connections.begin(); it != slot->Connections.end();) {
                // Sends what is already due before building the poll set; a connection whose send
                // fails is closed and left out.
                if (!Flush(*it, now)) {
                    close(it->Fd);
                    it = slot->Connections.erase(it);
                    continue;
                }
                short events = POLLIN;
                // A head entry that is due but still queued means send hit a full buffer, so the
                // loop waits for POLLOUT; a later due time shortens the wait.
                if (!it->Out.empty()) {
                    if (it->Out.front().Due <= now)
                        events |= POLLOUT; // the peer's queue is full
                    else
                        wakeAt = std::min(wakeAt, it->Out.front().Due);
                }
                fds.push_back({it->Fd, events, 0});
                ++it;
            }
        }
        // The cast to milliseconds truncates, hence wait + 1: 2.7 ms gives 2, and poll waits 3 ms
        // instead of waking early and spinning. Overdue times clamp to 0 and the wait never
        // exceeds one second.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now).count();
        // Released so Control and Stop can run while Run sleeps in poll.
        lock.unlock();
        poll(fds.data(), fds.size(), int(std::clamp<long long>(wait + 1, 0, 1000)));
        lock.lock();

        uint64_t drained;
        // Clears the eventfd counter so the next poll does not return at once; the eventfd is
        // non-blocking, so this read does not wait when nothing was signalled.
        [[maybe_unused]] ssize_t n = read(wakeFd_, &drained, sizeof(drained));
        // Control() may have unplugged cradles meanwhile: find each ready fd again.
        for (const pollfd &p : fds) {
            if (p.revents == 0 || p.fd == wakeFd_)
                continue;
            for (auto &slot : cradles_) {
                if (p.fd == slot->ListenFd) {
                    Accept(*slot);
                    break;
                }
                for (auto it = slot->Connections.begin(); it != slot->Connections.end(); ++it) {
                    if (it->Fd != p.fd)
                        continue;
                    // Acknowledgements are due at once, so they are sent right after the read
                    // without waiting for the next pass.
                    if (!Receive(*slot, *it) || !Flush(*it, Clock::now())) {
                        close(it->Fd);
                        // erase invalidates the iterator, which is why the loop breaks right
                        // after.
                        slot->Connections.erase(it);
                    }
                    break;
                }
            }
        }
        // Unplug requests raised by the detector's faults (log-unplug, unplug-on) are carried out
        // here, after all ready descriptors have been handled.
        for (auto &slot : cradles_)
            if (slot->Cradle.Detector().TakeUnplugRequest())
                Unplug(*slot);
    }
}

std::string CradleServer::Control(const std::string &line)
{
    std::lock_guard lock(mutex_);
    const std::string result = ApplyControl(line);
    // Wakes Run so a change such as a newly plugged listening socket or a new delay takes effect
    // without waiting for the poll timeout.
    Wake();
    return result;
}

const char *CradleServer::ControlHelp()
{
    return "  unplug CRADLE         remove the socket and close its connections\n"
           "  plug CRADLE           serve the socket again (same detector)\n"
           "  refuse CRADLE CODE    answer CODE with status 1\n"
           "  accept CRADLE CODE    stop refusing CODE\n"
           "  fault CRADLE drop:N   drop the Nth packet the detector sends from now\n"
           "  fault CRADLE crc:N    send the Nth packet from now with a bad CRC\n"
           "  fault CRADLE log-stall:N   stop a datalog download before block N (0: none)\n"
           "  fault CRADLE log-unplug:N  unplug the cradle before datalog block N\n"
           "  fault CRADLE short:CODE    answer CODE with only the first byte of its data\n"
           "  fault CRADLE unplug-on:CODE  unplug the cradle when CODE is asked for\n"
           "  delay CRADLE MS       send answers MS milliseconds after the acknowledgement\n"
           "  charge CRADLE STATE   none | full | charging | fail\n"
           "CRADLE is a label (cradle1, cradle2, ...) or \"all\".\n";
}

std::string CradleServer::ApplyControl(const std::string &line)
{
    std::istringstream in(line);
    std::string verb, target, arg, extra;
    in >> verb >> target >> arg >> extra;
    // A blank line is not an error and returns the empty success result.
    if (verb.empty())
        return {};
    if (!extra.empty())
        return "too many words: " + line;
    // "all" selects every slot; the target is checked before the verb, so "foo nope" reports "no
    // such cradle".
    std::vector<Slot *> slots;
    for (auto &slot : cradles_)
        if (target == "all" || slot->Label == target)
            slots.push_back(slot.get());
    if (slots.empty())
        return "no such cradle: " + target;

    // plug and unplug take no value; every other verb, unknown ones included, needs one, so "foo
    // cradle1" answers "foo needs a value".
    const bool needsArg = verb != "plug" && verb != "unplug";
    if (needsArg == arg.empty())
        return needsArg ? verb + " needs a value" : verb + " takes no value";

    unsigned long value = 0;
    // With "all", an error on one slot returns after the earlier slots have already been changed.
    for (Slot *slot : slots) {
        VirtualDetector &d = slot->Cradle.Detector();
        if (verb == "unplug") {
            Unplug(*slot);
        } else if (verb == "plug") {
            std::string error;
            if (!Plug(*slot, error))
                return error;
        } else if (verb == "refuse" || verb == "accept") {
            if (!ParseUnsigned(arg, 255, value))
                return "not a code: " + arg;
            d.Refuse(uint8_t(value), verb == "refuse");
        } else if (verb == "fault") {
            if (!ApplyFault(d, arg))
                return "not a fault (drop:N, crc:N, log-stall:N, log-unplug:N, short:CODE, "
                       "unplug-on:CODE): " +
                       arg;
        } else if (verb == "delay") {
            if (!ParseUnsigned(arg, 600000, value))
                return "not a delay in milliseconds: " + arg;
            slot->DelayMs = int(value);
        } else if (verb == "charge") {
            uint8_t flags;
            if (!ChargeFlagsOf(arg, flags))
                return "not a charge state: " + arg;
            slot->Cradle.SetChargeFlags(flags);
        } else {
            return "unknown command: " + verb;
        }
    }
    return {};
}

// Bits as in VirtualCradle's flags: 0x01 reported, 0x02 charging, 0x04 charge failed; "full" is
// reported without charging, "fail" sets all three.
bool ChargeFlagsOf(const std::string &state, uint8_t &flags)
{
    if (state == "none")
        flags = 0x00;
    else if (state == "full")
        flags = 0x01;
    else if (state == "charging")
        flags = 0x03;
    else if (state == "fail")
        flags = 0x07;
    else
        return false;
    return true;
}

} // namespace ulk::sim
