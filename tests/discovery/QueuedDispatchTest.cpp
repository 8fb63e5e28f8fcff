// A window's hold on a cradle without the window: a binding hands the link's
// answers to a QObject's thread, as every window's dispatch does. Built with
// the discovery core, so it also runs under ThreadSanitizer.
#include "ConnectInfo.h"
#include "CoreApp.h"
#include "Frames.h"
#include "LinkBinding.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <QByteArray>
#include <QObject>
#include <gtest/gtest.h>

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

    ulktest::TempDir dir;
    ulktest::VirtualCradlePeer peer{dir.Path()};
    TZMlinkUSB link{0};
    TConnectInfo entry;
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
    QObject window;
    Seen seen;
    ulk::TLinkBinding binding(ulk::TOrigin::DetectorWindow);
    ASSERT_TRUE(binding.Attach(&entry, seen.To(&window)));

    std::thread detector = Detector(0, 150);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(binding.SendCommand(kAnswerCode));
    detector.join();

    ASSERT_TRUE(ulktest::WaitFor([&] { return seen.Numbers.size() == 150; }));
    EXPECT_FALSE(seen.OffThread);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(seen.Numbers[std::size_t(i)], i);
}

TEST_F(QueuedDispatchTest, AClosedWindowGetsNothingMoreWhileAnotherKeepsReceiving)
{
    auto window = std::make_unique<QObject>();
    QObject other;
    Seen closing, staying;
    ulk::TLinkBinding closingBinding(ulk::TOrigin::DetectorWindow);
    ulk::TLinkBinding stayingBinding(ulk::TOrigin::PresetWindow);
    ASSERT_TRUE(closingBinding.Attach(&entry, closing.To(window.get())));
    ASSERT_TRUE(stayingBinding.Attach(&entry, staying.To(&other)));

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
