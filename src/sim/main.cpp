// ulk-sim: virtual cradles for demos and tests.
#include "SimCommandLine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ulk::sim;

namespace
{

// Opens the control FIFO, creating it when missing. Opened read-write so
// that it never reports end of file while no writer is attached.
int OpenControl(const std::string &path, bool &created)
{
    created = false;
    if (mkfifo(path.c_str(), 0600) == 0)
        created = true;
    else if (errno != EEXIST)
        return -1;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
        return -1;
    return open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

int main(int argc, char **argv)
{
    SimOptions options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "ulk-sim: " << error << "\n\n" << UsageText();
        return 2;
    }
    if (options.Help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.Version) {
        std::cout << "ulk-sim " << ULK_VERSION << "\n";
        return 0;
    }
    const pid_t parent = getppid();

    // Signals are taken synchronously by this thread; the server thread never sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int sigFd = signalfd(-1, &signals, SFD_CLOEXEC);
    // A test that dies without stopping its simulator must not leave it
    // serving (and holding the test's output open) for ever.
    if (options.ExitWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            return 0;
    }

    CradleServer server(options.Server);
    if (!server.Start(error)) {
        std::cerr << "ulk-sim: " << error << "\n";
        return 1;
    }
    bool fifoCreated = false;
    int controlFd = -1;
    if (!options.ControlFifo.empty()) {
        controlFd = OpenControl(options.ControlFifo, fifoCreated);
        if (controlFd < 0) {
            std::cerr << "ulk-sim: " << options.ControlFifo
                      << ": cannot open as a FIFO: " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    for (int k = 0; k < server.Count(); ++k)
        std::cout << "cradle" << (k + 1) << " " << server.SocketPath(k) << "\n";
    std::cout << "ready" << std::endl;

    std::thread serving([&server] { server.Run(); });
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{sigFd, POLLIN, 0}, {controlFd, POLLIN, 0}};
        if (poll(fds, controlFd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (read(sigFd, &info, sizeof(info)) == sizeof(info) && info.ssi_signo != SIGPIPE)
                break;
        }
        if (controlFd >= 0 && (fds[1].revents & POLLIN)) {
            char buf[512];
            const ssize_t n = read(controlFd, buf, sizeof(buf));
            if (n > 0)
                pending.append(buf, std::size_t(n));
            for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
                const std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                const std::string result = server.Control(line);
                if (!result.empty())
                    std::cerr << "ulk-sim: " << result << "\n";
            }
            if (pending.size() > 4096)
                pending.clear(); // not a line-based writer
        }
    }
    server.Stop();
    serving.join();
    if (controlFd >= 0)
        close(controlFd);
    if (fifoCreated)
        unlink(options.ControlFifo.c_str());
    return 0; // the server's destructor removes the sockets
}
