/*
 * Runs the ulk-sim program as a child process for one test and gives the test its cradle folder.
 * The constructor makes a fresh folder under /tmp and points ULK_VIRTUAL_HID_DIR at it for the
 * whole process. Start spawns the simulator with its standard output on a pipe and reports success
 * only after the simulator prints a line beginning with "ready". Control writes lines to the
 * control FIFO, and Stop ends the child. The destructor calls Stop and then removes the folder.
 */
#pragma once
// Runs the ulk-sim program with its cradles in a fresh temporary folder,
// which becomes ULK_VIRTUAL_HID_DIR of this process, until destroyed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace ulktest
{

class SimProcess
{
public:
    SimProcess()
    {
        char tmpl[] = "/tmp/ulk-sim-XXXXXX";
        // The name is reused for the socket folder, the control FIFO and the environment variable,
        // so all three agree.
        if (::mkdtemp(tmpl))
            dir_ = tmpl;
        ::setenv("ULK_VIRTUAL_HID_DIR", dir_.c_str(), 1);
    }
    ~SimProcess()
    {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    const std::string &Dir() const { return dir_; }
    std::string Path(const std::string &label) const
    {
        // The label goes last; for example, Path("cradle1") is
        // "virtual:DIR/0483_5754_0100_cradle1.sock".
        return "virtual:" + dir_ + "/0483_5754_0100_" + label + ".sock";
    }

    // Starts `ulk-sim --dir DIR --control FIFO args...`; true once it is ready.
    bool Start(const std::vector<std::string> &args)
    {
        fifo_ = dir_ + "/control";
        // The simulator's arguments come first and the caller's args follow them. A later Control
        // writes to the FIFO named in this list.
        std::vector<std::string> all{std::string(ULK_BINARY_DIR) + "/src/sim/ulk-sim",
                                     "--dir",
                                     dir_,
                                     "--control",
                                     fifo_,
                                     "--exit-with-parent"};
        all.insert(all.end(), args.begin(), args.end());
        int out[2];
        if (::pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end. The child does not need the
        // read end, so it closes it.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char *> argv;
        for (auto &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent closed its write end first. That way fgets reaches end of file once the child
        // closes its output, rather than waiting forever.
        if (rc != 0) {
            ::close(out[0]);
            pid_ = -1;
            return false;
        }
        FILE *f = ::fdopen(out[0], "r");
        char line[512];
        bool ready = false;
        // Lines are read until one starts with "ready". If the output ends first, Start returns
        // false, but pid_ still names the child so that Stop can reap it.
        while (!ready && std::fgets(line, sizeof line, f))
            ready = std::string(line).rfind("ready", 0) == 0;
        std::fclose(f);
        return ready;
    }

    // One control line ("unplug cradle1", "charge cradle2 fail", ...).
    void Control(const std::string &line) { std::ofstream(fifo_) << line << "\n"; }

    void Stop()
    {
        // Stop kills and reaps at most once: setting pid_ to -1 makes a second call, such as the
        // destructor's after an explicit Stop, do nothing.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    std::string dir_;
    std::string fifo_;
    pid_t pid_ = -1;
};

} // namespace ulktest
