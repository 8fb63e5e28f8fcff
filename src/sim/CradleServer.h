#pragma once
// Serves virtual cradles on Unix SOCK_SEQPACKET sockets named
// <dir>/0483_5754_0100_cradleK.sock; every datagram is one 64-byte report.
// One thread runs Run(); Stop() and Control() may be called from any other.
#include "VirtualCradle.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ulk::sim
{

struct ServerConfig {
    std::string Dir;
    int Count = 1;
    DetectorConfig Detector; // DeviceNum of cradle1; the others count up
    int DelayMs = 0;         // answers (not acknowledgements) sent this much later
    int CradlePeriodMs = 1000;
    uint8_t ChargeFlags = 0x03;
    std::set<uint8_t> Refused;
    std::vector<std::string> Faults; // "drop:N", "crc:N", applied to every cradle
};

class CradleServer
{
public:
    explicit CradleServer(ServerConfig config);
    ~CradleServer(); // removes the sockets
    CradleServer(const CradleServer &) = delete;
    CradleServer &operator=(const CradleServer &) = delete;

    // Creates every cradle's listening socket. False with a reason on failure.
    bool Start(std::string &error);
    // Serves until Stop().
    void Run();
    void Stop();

    // One control line, e.g. "unplug cradle2"; empty on success, otherwise
    // what is wrong with it. The commands are listed by ControlHelp().
    std::string Control(const std::string &line);
    static const char *ControlHelp();

    std::string SocketPath(int index) const; // index from 0
    int Count() const { return int(cradles_.size()); }
    // Access for in-process tests; lock the server while touching a cradle.
    VirtualCradle &Cradle(int index) { return cradles_.at(index)->Cradle; }
    std::mutex &Mutex() { return mutex_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point Due;
        Report Data;
    };
    struct Connection {
        int Fd = -1;
        std::unique_ptr<CradleSession> Session;
        std::deque<Pending> Out;
    };
    struct Slot {
        explicit Slot(const DetectorConfig &c) : Cradle(c) {}
        VirtualCradle Cradle;
        std::string Label, Path;
        int ListenFd = -1;
        int DelayMs = 0;
        std::vector<Connection> Connections;
    };

    bool Plug(Slot &slot, std::string &error);
    void Unplug(Slot &slot);
    void Accept(Slot &slot);
    bool Receive(Slot &slot, Connection &c);
    bool Flush(Connection &c, Clock::time_point now);
    void Broadcast(Clock::time_point now);
    void Wake();
    std::string ApplyControl(const std::string &line);

    ServerConfig config_;
    std::vector<std::unique_ptr<Slot>> cradles_;
    std::mutex mutex_;
    int wakeFd_ = -1;
    bool stop_ = false;
    Clock::time_point nextBroadcast_;
};

// Applies one "drop:N" or "crc:N" fault to a detector; false when the text is not one.
bool ApplyFault(VirtualDetector &detector, const std::string &fault);
// Charge-state flags of "none", "full", "charging", "fail".
bool ChargeFlagsOf(const std::string &state, uint8_t &flags);

} // namespace ulk::sim
