// ulkctl log: decodes a datalog file into the CSV the viewer's Export writes.
#include "CliValues.h"
#include "Command.h"

#include "AppState.h"
#include "LogCsv.h"
#include "LogStore.h"
#include "LogView.h"
#include "UserLocale.h"

#include <QStringList>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

using namespace ulkctl;
using namespace ulk::datalog;

namespace
{

const char kHelp[] =
    "usage: ulkctl log FILE.ulk [--csv OUT] [--mode PARAM]... [--filter BOXES] [--hide GASES]\n"
    "\n"
    "Decodes a datalog file and writes the viewer's CSV export of it (all columns).\n"
    "  --csv OUT       write to OUT (\".csv\" appended when OUT has no extension),\n"
    "                  whole or not at all (a failed write keeps the old OUT);\n"
    "                  without it the CSV goes to standard output\n"
    "  --mode PARAM    a command-line parameter of the tool, e.g. /manufacturing or\n"
    "                  /MODE:acd; gases not named there are left out (may repeat;\n"
    "                  none given = no parameters = no gas columns)\n"
    "  --filter BOXES  switch the filter on with these boxes checked, comma-separated:\n"
    "                  Measurement, Charge, PowerONOFF, BatteryEmpty, Unlock, Flashlight,\n"
    "                  InvalidPassword, SettingMenu, ChangingPassword, ChangingAlarms,\n"
    "                  ChangingRange, SetTime, Calibration, ConnectingPC, ChangePC\n"
    "                  (any case; blanks around the names and a trailing comma\n"
    "                  are fine; '' = filter on with no box)\n"
    "  --hide GASES    clear the Show boxes of these gases: CH4,CO2,CO,O2,H2S\n"
    "\n"
    "example: ulkctl log ULK1234_1700000000.ulk --mode /MODE:acd --filter Measurement --csv out.csv\n";

// Case-insensitive: the name is uppercased and compared with the table, whose index is cast to
// TGas, so "co2" gives 1.
std::optional<TGas> GasByName(std::string name)
{
    for (auto &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char *const names[kGasCount] = {"CH4", "CO2", "CO", "O2", "H2S"};
    for (int g = 0; g < kGasCount; ++g)
        if (name == names[g])
            return static_cast<TGas>(g);
    return std::nullopt;
}

int Usage(const std::string &message)
{
    // Every usage error prints its reason, then the whole help, and exits with ExitUsage.
    std::cerr << "ulkctl log: " << message << "\n" << kHelp;
    return ExitUsage;
}

int RunLog(const std::vector<std::string> &args)
{
    std::string file, csv;
    bool toFile = false, filterOn = false;
    QStringList modes;
    TFilterMask boxes = 0;
    std::vector<TGas> hidden;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // value() advances i past the value it takes, so the loop's ++i then moves to the next
        // option.
        auto value = [&]() -> const std::string * { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--csv" || a == "--mode" || a == "--filter" || a == "--hide") {
            const std::string *v = value();
            if (!v)
                return Usage(a + " needs a value");
            if (a == "--csv") {
                csv = *v;
                toFile = true;
            } else if (a == "--mode") {
                // Repeated --mode values accumulate and are later parsed together as one command
                // line.
                modes << QString::fromStdString(*v);
            } else if (a == "--filter") {
                // The filter is switched on even when no box is named, so --filter '' filters with
                // an empty mask.
                filterOn = true;
                for (const std::string &name : SplitNames(*v)) {
                    const auto box = FilterBoxByShortName(name);
                    if (!box)
                        return Usage("unknown filter box '" + name + "'");
                    // Each named box sets its bit in the mask, so naming a box twice changes
                    // nothing.
                    boxes |= FilterBit(*box);
                }
            } else {
                for (const std::string &name : SplitNames(*v)) {
                    const auto gas = GasByName(name);
                    if (!gas)
                        return Usage("unknown gas '" + name + "'");
                    hidden.push_back(*gas);
                }
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return Usage("unknown option '" + a + "'");
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("more than one datalog file given");
        }
    }
    if (file.empty())
        return Usage("no datalog file given");
    // An empty --csv value is accepted during parsing and refused here, once all the options are
    // known.
    if (toFile && csv.empty())
        return Usage("--csv needs a file name");

    TLogData data;
    const TLoadResult loaded = TLogLoader::LoadFile(file, data);
    if (!loaded.Ok()) {
        std::cerr << file << ": " << loaded.Message << "\n";
        return ExitFailure;
    }
    // The columns come from the --mode parameters; --hide then clears Show boxes on top of them.
    TLogColumnOptions columns = TLogColumnOptions::From(ParseCommandLine(modes), slRoot);
    for (TGas g : hidden)
        columns.ShowBox[g] = false;
    const TLogRowDecoder decoder(data.Log_UserAll, data.Log_Version, TLogTexts::Current(),
                                 ulk::UserDecimalSeparator());
    // The filter mask is applied only when --filter was given.
    const TLogRowList rows = BuildRowList(data.Log_UserAll, filterOn, boxes);

    if (toFile) {
        // The name gets ".csv" when it has no extension; an empty returned string means the export
        // succeeded.
        const std::string error = ExportCSVLog(CsvFileName(csv), decoder, rows, columns, file);
        if (!error.empty()) {
            std::cerr << error << "\n";
            return ExitFailure;
        }
        return ExitOk;
    }
    // The writer callback reports a short fwrite as a failure.
    const bool ok = WriteLogCsv(decoder, rows, columns, [](const char *d, std::size_t n) {
        return std::fwrite(d, 1, n, stdout) == n;
    });
    // fflush also catches a write error still held in stdio's buffer, which the per-chunk fwrite
    // checks would not see.
    if (std::fflush(stdout) != 0 || !ok) {
        std::cerr << "ulkctl log: cannot write to standard output\n";
        return ExitFailure;
    }
    return ExitOk;
}

// Registered at static initialization with the same help text that Usage prints.
const Registrar kRegistrar({"log", "decode a datalog file (.ulk) into the viewer's CSV", kHelp, RunLog});

} // namespace
