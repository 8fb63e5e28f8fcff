// ulkctl: the headless front-end of the tool.
#include "Command.h"
#include "UserLocale.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <iostream>

using namespace ulkctl;

// Sorts a copy of the registry, so the registration order that main searches stays unchanged.
static void PrintUsage(std::ostream &out)
{
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(), [](auto &a, auto &b) { return a.name < b.name; });
    out << "usage: ulkctl <command> [options]\n\ncommands:\n";
    for (const auto &c : commands)
        out << "  " << c.name << std::string(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ') << c.summary
            << "\n";
    out << "\n`ulkctl <command> --help` describes a command's options.\n"
           "\nexit codes:\n"
           "  0 done, 1 operation failed, 2 bad command line, 3 no cradle, 4 several cradles and\n"
           "  none chosen, 5 no answer in time, 6 unsupported firmware, 7 cradle went away\n";
}

// Without arguments, usage goes to stderr with ExitUsage, while an explicit help request prints it
// to stdout with ExitOk. The first registered command whose name matches runs. A "--help" anywhere
// in its arguments shows its help instead, even when it sits where an option value belongs, as in
// "--path --help".
int main(int argc, char **argv)
{
    // Created before any command runs, because cradle discovery runs a Qt event loop and needs the
    // application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ulkctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ULK_VERSION));
    ulk::UseCNumbersInTheCLibrary();
    if (argc < 2) {
        PrintUsage(std::cerr);
        return ExitUsage;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage(std::cout);
        return ExitOk;
    }
    if (first == "--version") {
        std::cout << "ulkctl " << ULK_VERSION << "\n";
        return ExitOk;
    }
    for (const auto &c : Commands()) {
        if (c.name != first)
            continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        if (std::find(args.begin(), args.end(), "--help") != args.end()) {
            std::cout << c.help;
            return ExitOk;
        }
        return c.run(args);
    }
    std::cerr << "ulkctl: unknown command '" << first << "'\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}
