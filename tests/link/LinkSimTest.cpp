// The link and HID channel against the ulk-sim program's virtual cradles.
#include "HidBackend.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using ulktest::TempDir;
using ulktest::WaitFor;

namespace
{

// Runs ulk-sim until destroyed; Start returns once it printed "ready".
class SimProcess
{
public:
    bool Start(const std::vector<std::string> &args)
    {
        int out[2];
        if (::pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string exe = std::string(ULK_BINARY_DIR) + "/src/sim/ulk-sim";
        std::vector<char *> argv{const_cast<char *>(exe.c_str())};
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            pid_ = -1;
            return false;
        }
        FILE *f = ::fdopen(out[0], "r");
        char line[512];
        bool ready = false;
        while (!ready && std::fgets(line, sizeof line, f))
            ready = std::string(line).rfind("ready", 0) == 0;
        std::fclose(f);
        return ready;
    }
    void Stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~SimProcess() { Stop(); }

private:
    pid_t pid_ = -1;
};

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

TEST(LinkSim, SettingsAnswerAndCradleStateOfBothGenerations)
{
    struct Case {
        const char *generation;
        std::uint16_t dataSize; // response code + settings record
    };
    for (const Case &c : {Case{"extended", 411}, Case{"basic", 201}}) {
        SCOPED_TRACE(c.generation);
        TempDir dir;
        SimProcess sim;
        ASSERT_TRUE(sim.Start({"--dir", dir.Path(), "--generation", c.generation}));
        ::setenv("ULK_VIRTUAL_HID_DIR", dir.Path().c_str(), 1);
        const auto found = ulk::VirtualHidBackend().Scan();
        ::unsetenv("ULK_VIRTUAL_HID_DIR");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].vendorId, 0x0483);
        EXPECT_EQ(found[0].productId, 0x5754);

        TZMlinkUSB link(3);
        Answers answers;
        link.SetOnDataReceiveEvent([&](TZMlinkUSB *, int, const std::uint8_t *p, std::uint16_t n) {
            std::lock_guard<std::mutex> l(answers.m);
            answers.data.emplace_back(p, p + n);
        });
        link.SetOnCradleSysHookEvent([&](TZMlinkUSB *, int, const std::uint8_t *p) {
            std::lock_guard<std::mutex> l(answers.m);
            answers.cradle.emplace_back(p, p + 63);
        });
        ASSERT_TRUE(link.Open(found[0].path));
        ASSERT_TRUE(link.SendCommand(18));
        ASSERT_TRUE(link.SendCradleCommand(1));
        ASSERT_TRUE(WaitFor([&] { return answers.DataCount() >= 1 && answers.CradleCount() >= 1; }, 5000));
        {
            std::lock_guard<std::mutex> l(answers.m);
            EXPECT_EQ(answers.data[0][0], 18);
            EXPECT_EQ(answers.data[0].size(), c.dataSize);
            EXPECT_EQ(answers.cradle[0][0], 1); // cradle state event
        }
        sim.Stop();
        EXPECT_TRUE(WaitFor([&] { return link.DeviceGone(); }));
        EXPECT_FALSE(link.SendCommand(18));
    }
}
