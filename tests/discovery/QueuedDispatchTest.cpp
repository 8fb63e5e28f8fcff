// A window's hold on a cradle without the window: a binding hands the link's
// answers to a QObject's thread, as every window's dispatch does. Built with
// the discovery core, so it also runs under ThreadSanitizer.
//
// Qt is not built with ThreadSanitizer, so the hand-over through its event
// queue is invisible to it and the queued call would be reported as a race
// with the receive thread that made it. A plain receiver added after the
// bindings counts each packet once every binding has posted its call; the
// windows here wait for that count (an acquire) before running a call, which
// shows ThreadSanitizer the order that Qt's queue guarantees.
#include "ConnectInfo.h"
#include "CoreApp.h"
#include "Frames.h"
#include "LinkBinding.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{

constexpr std::uint8_t kAnswerCode = 37;

class QueuedDispatchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ulktest::EnsureCoreApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(link.Open(peer.Path()));
        ASSERT_TRUE(peer.Accept());
        entry.SetLink(&link);
    }
    void TearDown() override
    {
        if (counter)
            entry.Receivers->Remove(counter);
        entry.SetLink(nullptr);
        link.Close();
    }

    // The detector answers with numbered packets from its own thread and
    // takes what the link writes back, so that the line never fills up.
    std::thread Detector(int from, int count)
    {
        return std::thread([this, from, count] {
            for (int i = from; i < from + count; ++i) {
                const std::uint8_t number = std::uint8_t(i);
                const auto packet = ulk::BuildDataPacket(kAnswerCode, &number, 1);
                for (const auto &report : ulk::SegmentPacket(packet))
                    peer.Send(report.data(), report.size());
                peer.Drain();
            }
        });
    }

    // After the bindings: counts the packets every binding has posted.
    void CountPosted()
    {
        counter = entry.Receivers->Add(
            [this](const std::uint8_t *, std::uint16_t) { posted.fetch_add(1, std::memory_order_release); });
    }

    std::atomic<int> posted{0};
    int counter = 0;
    ulktest::TempDir dir;
    ulktest::VirtualCradlePeer peer{dir.Path()};
    TZMlinkUSB link{0};
    TConnectInfo entry;
};

// A window: runs its queued calls once the receive thread is known to have
// posted them.
class Window : public QObject
{
public:
    explicit Window(const std::atomic<int> &posted) : FPosted(posted) {}

    // Every event of this object is a queued call (it has no children or
    // timers); the event is Qt's, so not even its type is read before the
    // acquire.
    bool event(QEvent *e) override
    {
        ++FCalls;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (FPosted.load(std::memory_order_acquire) < FCalls && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        return QObject::event(e);
    }

private:
    const std::atomic<int> &FPosted;
    int FCalls = 0;
};

// Numbers as the handler saw them, on the thread that owns the context.
struct Seen {
    std::vector<int> Numbers;
    bool OffThread = false;
    ulk::TLinkReceivers::Handler To(QObject *context)
    {
        const auto owner = std::this_thread::get_id();
        return ulk::QueuedTo(context, [this, owner](const QByteArray &packet) {
            OffThread |= std::this_thread::get_id() != owner;
            if (packet.size() == 2 && std::uint8_t(packet[0]) == kAnswerCode)
                Numbers.push_back(std::uint8_t(packet[1]));
        });
    }
};

} // namespace

TEST_F(QueuedDispatchTest, AnswersArriveInOrderOnTheOwnersThreadWhileItSends)
{
    Window window(posted);
    Seen seen;
    ulk::TLinkBinding binding(ulk::TOrigin::DetectorWindow);
    ASSERT_TRUE(binding.Attach(&entry, seen.To(&window)));
    CountPosted();

    // The window keeps sending requests (never answered, so the numbered
    // answers reach every receiver) while the answers come in.
    std::thread detector = Detector(0, 150);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(binding.SendCommand(ulk::code::ReadSensors));
    detector.join();

    ASSERT_TRUE(ulktest::WaitFor([&] { return seen.Numbers.size() == 150; }));
    EXPECT_FALSE(seen.OffThread);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(seen.Numbers[std::size_t(i)], i);
}

TEST_F(QueuedDispatchTest, AClosedWindowGetsNothingMoreWhileAnotherKeepsReceiving)
{
    auto window = std::make_unique<Window>(posted);
    Window other(posted);
    Seen closing, staying;
    ulk::TLinkBinding closingBinding(ulk::TOrigin::DetectorWindow);
    ulk::TLinkBinding stayingBinding(ulk::TOrigin::PresetWindow);
    ASSERT_TRUE(closingBinding.Attach(&entry, closing.To(window.get())));
    ASSERT_TRUE(stayingBinding.Attach(&entry, staying.To(&other)));
    CountPosted();

    // Unrequested answers reach both; the window goes while they arrive.
    std::thread detector = Detector(0, 200);
    ASSERT_TRUE(ulktest::WaitFor([&] { return !closing.Numbers.empty(); }));
    closingBinding.Detach();
    window.reset(); // calls already queued for it are dropped
    const std::size_t closedAt = closing.Numbers.size();
    detector.join();

    // The other window has had every answer: nothing is left on the way.
    ASSERT_TRUE(ulktest::WaitFor([&] { return staying.Numbers.size() == 200; }));
    EXPECT_EQ(closing.Numbers.size(), closedAt);
    EXPECT_FALSE(staying.OffThread);
}
