// ulkctl settings: one detector's settings record, decoded.
#include "Command.h"
#include "DeviceSelect.h"
#include "SettingsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

namespace ulkctl
{
namespace
{

// "key: value" lines, nested objects as "outer.inner".
void PrintFlat(const QJsonObject &o, const std::string &prefix)
{
    // Recurses into objects with "outer." as the prefix, so {"a":{"b":1}} prints "a.b: 1". Other
    // values print one per line, in the object's iteration order.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string key = prefix + it.key().toStdString();
        const QJsonValue v = it.value();
        if (v.isObject()) {
            PrintFlat(v.toObject(), key + ".");
            continue;
        }
        // Anything that is not a string, bool or null is wrapped in a one-element array, because
        // QJsonDocument serialises only objects and arrays. Cutting the outer brackets leaves the
        // value itself, so 1.5 prints as "1.5" and an array prints as its compact JSON.
        std::string text;
        if (v.isString())
            text = v.toString().toStdString();
        else if (v.isBool())
            text = v.toBool() ? "true" : "false";
        else if (v.isNull())
            text = "null";
        else // a number, written as JSON writes it
            text =
                QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1).toStdString();
        std::cout << key << ": " << text << "\n";
    }
}

int RunSettings(const std::vector<std::string> &argsIn)
{
    std::vector<std::string> args = argsIn;
    Selection sel;
    if (!TakeSelectionFor("settings", args, sel, /*allowAll=*/false, std::cerr))
        return ExitUsage;
    // After the selection options only --json is accepted; any other argument is a usage error.
    bool json = false;
    for (const std::string &arg : args) {
        if (arg == "--json") {
            json = true;
        } else {
            std::cerr << "ulkctl settings: unknown option '" << arg << "'\n";
            return ExitUsage;
        }
    }

    CradleSet cradles;
    std::vector<Cradle *> chosen;
    if (const int rc = cradles.Choose(sel, chosen, std::cerr); rc != ExitOk)
        return rc;

    // The first chosen cradle's settings are converted once and printed either as indented JSON or
    // as flat "key: value" lines.
    const QJsonObject settings = ulk::SettingsJson(*chosen.front()->Settings);
    if (json)
        std::cout << QJsonDocument(settings).toJson(QJsonDocument::Indented).toStdString();
    else
        PrintFlat(settings, "");
    return ExitOk;
}

// Registered with SelectionHelp(false), since this command reads one detector only.
const Registrar registrar{
    Command{"settings", "read one detector's settings",
            "usage: ulkctl settings [--device NUM | --path PATH] [--json]\n"
            "\n"
            "Asks the detector for its settings (2 s at most) and prints them decoded:\n"
            "versions, clock, thresholds in the detector's units (CH4 and CO2 in 0.01 %vol,\n"
            "O2 in 0.1 %vol, CO in ppm, H2S in 0.1 ppm), flags, option bytes and\n"
            "calibration coefficients. Times are local wall-clock time.\n"
            "\n" +
                SelectionHelp(false) +
                "  --json         a JSON object keyed by the record's field names, plus\n"
                "                 \"generation\": \"basic\" or \"extended\"; a coefficient that is\n"
                "                 not a number (erased flash) is the string \"NaN\", \"Infinity\"\n"
                "                 or \"-Infinity\"\n"
                "\n"
                "Example: ulkctl settings --device 012.345 --json\n",
            RunSettings}};

} // namespace
} // namespace ulkctl
