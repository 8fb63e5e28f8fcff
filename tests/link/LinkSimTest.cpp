// The link and HID channel against the ulk-sim program's virtual cradles.
#include "HidBackend.h"
#include "SimProcess.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

using ulktest::WaitFor;

namespace
{

// Collects answers from the link's receive callbacks. The mutex guards both lists, because the
// test thread reads them while the callbacks add to them.
struct Answers {
    std::mutex m;
    std::vector<std::vector<std::uint8_t>> data;
    std::vector<std::vector<std::uint8_t>> cradle;
    std::size_t DataCount()
    {
        std::lock_guard<std::mutex> l(m);
        return data.size();
    }
    std::size_t CradleCount()
    {
        std::lock_guard<std::mutex> l(m);
        return cradle.size();
    }
};

} // namespace

// Runs once for each simulator generation. The length of the settings answer is what tells the two
// apart.
TEST(LinkSim, SettingsAnswerAndCradleStateOfBothGenerations)
{
    struct Case {
        const char *generation;
        std::uint16_t dataSize; // response code + settings record
    };
    for (const Case &c : {Case{"extended", 411}, Case{"basic", 201}}) {
        SCOPED_TRACE(c.generation);
        ulktest::SimProcess sim; // its folder is ULK_VIRTUAL_HID_DIR while it lives
        ASSERT_TRUE(sim.Start({"--generation", c.generation}));
        // Scanning the simulator's folder must find exactly one virtual cradle with the listed USB
        // IDs.
        const auto found = ulk::VirtualHidBackend().Scan();
        ::unsetenv("ULK_VIRTUAL_HID_DIR");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].vendorId, 0x0483);
        EXPECT_EQ(found[0].productId, 0x5754);

        // The number passed here is the ID that the link passes back to every callback.
        TZMlinkUSB link(3);
        Answers answers;
        link.SetOnDataReceiveEvent([&](TZMlinkUSB *, int, const std::uint8_t *p, std::uint16_t n) {
            std::lock_guard<std::mutex> l(answers.m);
            answers.data.emplace_back(p, p + n);
        });
        link.SetOnCradleSysHookEvent([&](TZMlinkUSB *, int, const std::uint8_t *p) {
            std::lock_guard<std::mutex> l(answers.m);
            // The cradle callback gets 63 bytes: the report without its ID byte.
            answers.cradle.emplace_back(p, p + 63);
        });
        ASSERT_TRUE(link.Open(found[0].path));
        ASSERT_TRUE(link.SendCommand(18));
        ASSERT_TRUE(link.SendCradleCommand(1));
        // Command 18 must bring back a data answer starting with code 18, and cradle command 1
        // must bring back a cradle report. The test waits up to 5 seconds for both.
        ASSERT_TRUE(WaitFor([&] { return answers.DataCount() >= 1 && answers.CradleCount() >= 1; }, 5000));
        {
            std::lock_guard<std::mutex> l(answers.m);
            EXPECT_EQ(answers.data[0][0], 18);
            EXPECT_EQ(answers.data[0].size(), c.dataSize);
            EXPECT_EQ(answers.cradle[0][0], 1); // cradle state event
        }
        sim.Stop();
        // Once the simulator stops, the link must notice the device is gone and refuse further
        // sends.
        EXPECT_TRUE(WaitFor([&] { return link.DeviceGone(); }));
        EXPECT_FALSE(link.SendCommand(18));
    }
}
