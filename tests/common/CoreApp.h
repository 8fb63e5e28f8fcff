#pragma once
// For test executables without a GoogleTest main of their own: the one
// QCoreApplication that event loops and queued calls need, made on first use
// and kept for the rest of the run.
#include <QCoreApplication>

namespace ulktest
{

inline void EnsureCoreApp()
{
    static int argc = 1;
    static char name[] = "ulk-test";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace ulktest
