/*
 * Runs a CradleServer on its own thread against a fresh temporary directory and talks to its Unix
 * seqpacket sockets through a small Client. SetUp makes the directory, Serve points the config at
 * it, starts the server and then runs it, and TearDown stops the server, joins the thread and
 * removes the directory. Requests go out as 64-byte reports and answers are put back together into
 * packets, with cradle system reports set apart. Control commands are expected to return an empty
 * string on success and a message on error.
 */
#include "CradleServer.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace ulk;
using namespace ulk::sim;
using namespace simtest;
namespace fs = std::filesystem;

namespace
{

class Client
{
public:
    explicit Client(const std::string &path)
    {
        // The descriptor is kept even when connect fails, so the destructor can always close it.
        fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // addr{} zeroes sun_path, and copying at most size minus one bytes leaves the name
        // terminated.
        path.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    }
    ~Client() { close(fd_); }
    bool Connected() const { return connected_; }

    // Every report must go out whole as one 64-byte datagram; MSG_NOSIGNAL turns a closed peer
    // into an error instead of SIGPIPE.
    void Send(const std::vector<Report> &reports)
    {
        for (const Report &r : reports)
            ASSERT_EQ(send(fd_, r.data(), r.size(), MSG_NOSIGNAL), 64);
    }
    // Next datagram within the time-out: its size, 0 at end of stream, -1 on time-out.
    int Receive(Report &r, int timeoutMs = 2000)
    {
        pollfd p{fd_, POLLIN, 0};
        // poll gives 0 on time-out and -1 on error, and both come back as -1.
        if (poll(&p, 1, timeoutMs) <= 0)
            return -1;
        // recv returns 0 once the server has closed the connection, so an unplugged cradle shows
        // up as end of stream.
        return int(recv(fd_, r.data(), r.size(), 0));
    }
    // Link packets until `count` are complete; cradle reports are collected apart.
    std::vector<Received> Packets(std::size_t count, std::vector<Report> *cradleReports = nullptr)
    {
        std::vector<Report> segments;
        std::vector<Received> out;
        Report r;
        // Stops at a time-out, at end of stream or at any datagram that is not 64 bytes, so the
        // result may hold fewer than count packets.
        while (out.size() < count && Receive(r) == 64) {
            if (r[0] == kCradleSysReportId) {
                if (cradleReports)
                    cradleReports->push_back(r);
                continue;
            }
            segments.push_back(r);
            // Reassembling every segment collected so far gives the full list of completed packets
            // each time, so out.size() counts packets and not reports.
            out = Reassemble(segments);
        }
        return out;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class CradleServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
        std::string pattern = (fs::temp_directory_path() / "ulk-sim-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // server_ is set only when Serve ran. Stop comes before join because the thread is inside
        // Run.
        if (server_) {
            server_->Stop();
            thread_.join();
            server_.reset();
        }
        fs::remove_all(dir_);
    }
    void Serve(ServerConfig config)
    {
        // Each test's sockets land in its own directory, whatever the caller set.
        config.Dir = dir_;
        server_ = std::make_unique<CradleServer>(config);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        // If Start fails, the assertion returns first, so no thread is started and TearDown only
        // finds a server to stop.
        thread_ = std::thread([this] { server_->Run(); });
    }

    std::string dir_;
    std::unique_ptr<CradleServer> server_;
    std::thread thread_;
};

} // namespace

TEST_F(CradleServerTest, AnswersTheSettingsRequestOnEachConnection)
{
    ServerConfig config;
    config.Count = 2;
    config.Detector.DeviceNum = 41;
    config.Detector.Extended = false;
    config.CradlePeriodMs = 0;
    Serve(config);
    // Socket names count cradles from 1, while SocketPath takes an index from 0.
    ASSERT_TRUE(fs::exists(dir_ + "/0483_5754_0100_cradle1.sock"));
    ASSERT_TRUE(fs::exists(dir_ + "/0483_5754_0100_cradle2.sock"));

    {
        // This connection closes without sending anything, and the two clients after it must still
        // be answered.
        Client probe(server_->SocketPath(1));
    } // enumeration connects and closes
    Client a(server_->SocketPath(1)), b(server_->SocketPath(1));
    ASSERT_TRUE(a.Connected() && b.Connected());
    for (Client *c : {&a, &b}) {
        c->Send(RequestReports(ReadAllSettingsRequest()));
        const auto got = c->Packets(2);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].IsAck());
        const Bytes d = got[1].Data();
        ASSERT_EQ(d.size(), 201u);
        // The configured number is 41, so cradle index 1 is expected to report 42 at byte 27 of
        // the settings data.
        EXPECT_EQ(d[27], 42) << "second cradle, next device number";
    }
}

TEST_F(CradleServerTest, CradleReportsGoToEveryConnection)
{
    ServerConfig config;
    // A 50 ms period makes unrequested cradle reports (id 0x04) reach every open connection, with
    // the charge flags 0x07 at byte 18.
    config.CradlePeriodMs = 50;
    config.ChargeFlags = 0x07;
    Serve(config);
    Client a(server_->SocketPath(0)), b(server_->SocketPath(0));
    for (Client *c : {&a, &b}) {
        Report r;
        ASSERT_EQ(c->Receive(r), 64);
        EXPECT_EQ(r[0], 0x04);
        EXPECT_EQ(r[1], 1);
        EXPECT_EQ(r[18], 0x07);
    }
    EXPECT_EQ(server_->Control("charge cradle1 none"), "");
    // Only known charge words are accepted, so "sideways" yields an error message.
    EXPECT_NE(server_->Control("charge cradle1 sideways"), "");
}

TEST_F(CradleServerTest, DelayedAnswerFollowsTheAcknowledgement)
{
    ServerConfig config;
    config.CradlePeriodMs = 0;
    Serve(config);
    // 300 ms delay: the acknowledgement must come within 150 ms, then nothing for the next 100 ms,
    // and the answer comes later within the usual 2 s wait.
    ASSERT_EQ(server_->Control("delay cradle1 300"), "");
    Client a(server_->SocketPath(0));
    a.Send(RequestReports(WriteLogPeriodRequest(20)));
    Report r;
    ASSERT_EQ(a.Receive(r, 150), 64);
    EXPECT_EQ(Reassemble({r}).at(0).IsAck(), true);
    EXPECT_EQ(a.Receive(r, 100), -1) << "the answer waits";
    const auto got = a.Packets(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Data(), (Bytes{35, 0}));
}

TEST_F(CradleServerTest, UnplugRemovesTheSocketAndClosesConnections)
{
    ServerConfig config;
    config.Count = 2;
    config.CradlePeriodMs = 0;
    Serve(config);
    Client a(server_->SocketPath(1));
    a.Send(RequestReports(ReadAllSettingsRequest()));
    ASSERT_EQ(a.Packets(2).size(), 2u) << "connection accepted";
    ASSERT_EQ(server_->Control("unplug cradle2"), "");
    EXPECT_FALSE(fs::exists(server_->SocketPath(1)));
    EXPECT_TRUE(fs::exists(server_->SocketPath(0)));
    Report r;
    // Unplugging closes the open connection, so Receive sees 0 and not a time-out.
    EXPECT_EQ(a.Receive(r), 0) << "end of stream";
    // The socket file is gone, so a new connect fails.
    EXPECT_FALSE(Client(server_->SocketPath(1)).Connected());

    // Plugged again: the same detector, writes kept.
    ASSERT_EQ(server_->Control("plug cradle2"), "");
    Client b(server_->SocketPath(1));
    ASSERT_TRUE(b.Connected());
    b.Send(RequestReports(ReadAllSettingsRequest()));
    EXPECT_EQ(b.Packets(2).size(), 2u);

    // With Count 2 there is no cradle9. A non-numeric refuse value and drop:0 are rejected, while
    // "all" is accepted as a target.
    EXPECT_NE(server_->Control("unplug cradle9"), "");
    EXPECT_NE(server_->Control("refuse cradle1 x"), "");
    EXPECT_EQ(server_->Control("refuse all 20"), "");
    EXPECT_NE(server_->Control("fault cradle1 drop:0"), "");
}

// A scanning client must never meet a socket that is bound but not yet
// listening: the final name appears by a rename, and no temporary is left.
TEST_F(CradleServerTest, SocketNameAppearsOnlyOnceListening)
{
    // The watch is added before Serve so that the events from Start are recorded too.
    const int in = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(inotify_add_watch(in, dir_.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    ServerConfig config;
    config.Count = 2;
    config.CradlePeriodMs = 0;
    Serve(config);
    ASSERT_EQ(server_->Control("unplug cradle1"), "");
    ASSERT_EQ(server_->Control("plug cradle1"), "");

    std::vector<std::string> createdSockets, movedSockets;
    alignas(inotify_event) char buffer[4096];
    // The descriptor is non-blocking, so the loop drains the queued events and ends when read
    // returns -1.
    for (ssize_t n; (n = read(in, buffer, sizeof(buffer))) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            const std::string name = e->len ? e->name : "";
            if (name.ends_with(".sock"))
                ((e->mask & IN_MOVED_TO) ? movedSockets : createdSockets).push_back(name);
            // Each event is its header followed by len bytes of name, padding included.
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(in);
    // The streamed message is built only when the check fails, that is when the vector has an
    // entry.
    EXPECT_TRUE(createdSockets.empty()) << createdSockets.front();
    // Expected renames: one for each of the two cradles at start, and one more for the re-plug.
    EXPECT_EQ(movedSockets.size(), 3u);

    // Only the two final socket names may remain, so no temporary file is left behind.
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{fs::path(server_->SocketPath(0)).filename().string(),
                                               fs::path(server_->SocketPath(1)).filename().string()}));
    EXPECT_TRUE(Client(server_->SocketPath(0)).Connected());
}
