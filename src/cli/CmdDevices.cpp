// ulkctl devices: every attached cradle with its detector's number and the
// cradle's charge state.
#include "Command.h"
#include "CradleList.h"
#include "DeviceSelect.h"
#include "DiscoveryTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <iostream>

namespace ulkctl
{
namespace
{

// Parses the options, discovers the cradles, then prints either a JSON list or an aligned table to
// standard output. Unopenable interfaces are appended to the JSON list, and they are also reported
// on standard error in both modes.
int RunDevices(const std::vector<std::string> &args)
{
    bool json = false;
    for (const std::string &arg : args) {
        if (arg == "--json") {
            json = true;
        } else {
            std::cerr << "ulkctl devices: unknown option '" << arg << "'\n";
            return ExitUsage;
        }
    }

    CradleSet cradles;
    // Waits up to kSettingsTimeout for each detector's settings and charge state, so device
    // numbers and states are filled in before anything is printed.
    cradles.Discover(kSettingsTimeout, /*waitForState=*/true);
    // A reference into the set's list; it is used after both printing branches, so the set must
    // stay alive until the function returns.
    const auto &unopenable = cradles.List().Unopenable();

    if (json) {
        QJsonArray list;
        for (const Cradle &c : cradles.Cradles())
            list.append(QJsonObject{{"path", QString::fromStdString(c.Path)},
                                    {"deviceNum", QString::fromStdString(c.DeviceNumText())},
                                    {"established", c.Answered},
                                    {"state", ulk::CradleStateText(c.CradleState)}});
        // Listed by the system but not openable: shown with the reason.
        for (const TQXHIDUnopenable &u : unopenable)
            list.append(QJsonObject{{"path", u.Info.UID},
                                    {"deviceNum", QString()},
                                    {"established", false},
                                    {"state", QString()},
                                    {"error", ulk::UnopenableText(u.Info.UID, u.Reason)}});
        std::cout << QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString();
    } else {
        // The width is the longest path, but at least 4 for the "PATH" header; two blanks follow
        // the column. Paths of 10 and 6 characters give width 10, so the header is padded with 8
        // blanks.
        std::size_t width = 4;
        for (const Cradle &c : cradles.Cradles())
            width = std::max(width, c.Path.size());
        if (!cradles.Cradles().empty())
            std::cout << "PATH" << std::string(width - 4 + 2, ' ') << "DEVICE   STATE\n";
        for (const Cradle &c : cradles.Cradles()) {
            std::string num = c.DeviceNumText();
            // Padded or cut to 7 characters so that, with the two blanks after it, STATE starts
            // under the header's "DEVICE   " (6 letters + 3 blanks = 7 + 2).
            num.resize(7, ' ');
            std::cout << c.Path << std::string(width - c.Path.size() + 2, ' ') << num << "  "
                      << ulk::CradleStateText(c.CradleState).toStdString() << "\n";
        }
    }
    // Goes to standard error, so the JSON on standard output stays parseable.
    cradles.ReportUnopenable(std::cerr);
    // Only when neither an openable nor an unopenable interface was found; an unopenable interface
    // alone still ends with ExitOk.
    if (cradles.Cradles().empty() && unopenable.isEmpty()) {
        std::cerr << "ulkctl: no cradle attached\n";
        return ExitNoCradle;
    }
    return ExitOk;
}

// A namespace-scope object, so the command is registered during static initialization with its
// name, summary, help and runner.
const Registrar registrar{
    Command{"devices", "list the attached cradles with device numbers and charge states",
            "usage: ulkctl devices [--json]\n"
            "\n"
            "Lists every attached cradle (real and virtual) after asking each detector\n"
            "for its settings (2 s at most): interface path, device number (empty when\n"
            "the detector did not answer) and charge state.\n"
            "\n"
            "  --json   a JSON list of {\"path\", \"deviceNum\", \"established\", \"state\"};\n"
            "           a cradle that cannot be opened also carries \"error\"\n"
            "\n"
            "Exit code 3 when no cradle is attached.\n"
            "Example: ulkctl devices --json\n",
            RunDevices}};

} // namespace
} // namespace ulkctl
