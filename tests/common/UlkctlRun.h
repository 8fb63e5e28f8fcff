#pragma once
// Runs the ulkctl program as a user runs it, against a SimProcess's cradles.
#include "SimProcess.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace ulktest
{

struct UlkctlResult {
    int code = -1; // exit code; -1 when it did not run or exit normally
    std::string out;
    std::string err;
};

// `ulkctl args` in the cradle folder (files it writes by default land there).
inline UlkctlResult RunUlkctl(const SimProcess &sim, const std::string &args)
{
    const std::string errFile = sim.Dir() + "/stderr.txt";
    const std::string cmd = "cd '" + sim.Dir() + "' && " + std::string(ULK_BINARY_DIR) + "/src/cli/ulkctl " +
                            args + " 2>" + errFile;
    UlkctlResult run;
    FILE *p = ::popen(cmd.c_str(), "r");
    if (!p)
        return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        run.out.append(buf, n);
    const int status = ::pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream ss;
    ss << std::ifstream(errFile).rdbuf();
    run.err = ss.str();
    return run;
}

} // namespace ulktest
