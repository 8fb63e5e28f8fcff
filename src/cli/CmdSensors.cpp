// ulkctl sensors: polls a detector's sensor values (code 36), raw sensor
// data (code 32) or battery gauge (code 37) and prints one line per answer.
#include "Catalogue.h"
#include "Command.h"
#include "DeviceSelect.h"
#include "DiagAnswers.h"
#include "LinkAnswers.h"
#include "TextHelpers.h"
#include "ZMlinkUSB.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace ulkctl
{
namespace
{

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Written only by OnInterrupt on SIGINT or SIGTERM, and polled by both loops in RunSensors.
volatile std::sig_atomic_t gInterrupted = 0;

// C linkage to match what std::signal expects. The handler only sets the flag; the loops see it
// and stop, and RunSensors restores the old handlers.
extern "C" void OnInterrupt(int)
{
    gInterrupted = 1;
}

std::string Num(double v)
{
    return ulk::GeneralNumberText(v);
}
// A value that left the detector as a single-precision float: the seven
// significant digits it carries.
std::string Flt(double v)
{
    // %.7g keeps seven significant digits. A float 0.1 widened to double prints as "0.1" instead
    // of "0.100000001".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

// One polling kind: the request code sent, the header line printed first, and the decoder that
// turns each answer into the rest of a line.
struct Mode {
    std::uint8_t Code;
    const char *Head;
    // The line's values after the index and the time; nullopt for an answer
    // too short for its layout.
    std::optional<std::string> (*Line)(const Bytes &);
};

// Five values after the index and time, matching kSensors' head. H2S is left empty rather than
// dropped, so every line keeps the same column count.
std::optional<std::string> SensorsLine(const Bytes &p)
{
    const auto v = ulk::diag::DecodeSensorValues(p.data(), p.size());
    if (!v)
        return std::nullopt;
    return Num(v->CH4) + "," + Num(v->CO2) + "," + Num(v->O2) + "," + Num(v->CO) + "," +
           (v->Extended ? Num(v->H2S) : std::string());
}

// Twelve values, matching kDebug's head. Without the extended fields, H2S, mV.H2S and V.CHEM3 stay
// empty, so the line ends in ",," after V.CO.
std::optional<std::string> DebugLine(const Bytes &p)
{
    const auto v = ulk::diag::DecodeDbgSensorValues(p.data(), p.size());
    if (!v)
        return std::nullopt;
    std::string s = std::to_string(v->Pressure) + "," + Flt(v->Temp) + "," + Num(v->CH4) + "," + Num(v->CO2) +
                    "," + Num(v->O2) + "," + Num(v->CO) + ",";
    s += v->Extended ? Num(v->H2S) : std::string();
    s += "," + Flt(v->VTemp) + "," + Flt(v->VO2) + "," + Flt(v->VCO) + ",";
    if (v->Extended)
        s += Flt(v->mVH2S) + "," + Flt(v->VCHEM3);
    else
        s += ",";
    return s;
}

// The status is printed in hex first, so 10 becomes "0x0A", then as flag letters. Volts get 2
// decimals and the two currents 3.
std::optional<std::string> BatteryLine(const Bytes &p)
{
    const auto b = ulk::diag::DecodeBattDbgInfo(p.data(), p.size());
    if (!b)
        return std::nullopt;
    char status[8];
    std::snprintf(status, sizeof status, "0x%02X", b->Status);
    return std::string(status) + "," + ulk::diag::FlagLetters(b->Status) + "," +
           ulk::diag::ChargeStateName(b->State) + "," + ulk::FloatToStrDot(b->Volt, 2) + "," +
           ulk::FloatToStrDot(b->Curr, 3) + "," + ulk::FloatToStrDot(b->AverCurr, 3) + "," +
           std::to_string(b->Cap) + "," + std::to_string(b->RealCap) + "," + std::to_string(b->WorkTime);
}

const Mode kSensors{ulk::code::ReadSensors, "n,time,CH4,CO2,O2,CO,H2S", SensorsLine};
const Mode kDebug{ulk::code::ReadDebugSensors,
                  "n,time,Press,Temp,CH4,CO2,O2,CO,H2S,V.Temp,V.O2,V.CO,mV.H2S,V.CHEM3", DebugLine};
const Mode kBattery{ulk::code::ReadBattery,
                    "n,time,Status,Flags,State,Volt,Curr,AverCurr,Cap,RealCap,WorkTime", BatteryLine};

// Succeeds only when the whole text is a number from 1 to max. "", "0", "+5", "5ms" and values
// above max all fail.
bool ParsePositive(const std::string &text, long long max, long long &out)
{
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= 1 && out <= max;
}

int RunSensors(const std::vector<std::string> &argsIn)
{
    std::vector<std::string> args = argsIn;
    Selection sel;
    if (!TakeSelectionFor("sensors", args, sel, /*allowAll=*/false, std::cerr))
        return ExitUsage;
    const Mode *mode = &kSensors;
    long long intervalMs = 1000, count = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        // '=' is split only for "--" arguments, so "--debug=x" is cut to "--debug" and the value
        // is ignored. The spaced form takes the next argument only when one exists; otherwise
        // value stays empty and ParsePositive rejects it.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        } else if ((arg == "--interval" || arg == "--count") && i + 1 < args.size()) {
            value = args[++i];
        }
        if (arg == "--debug" || arg == "--battery") {
            // A second --debug or --battery is refused, even when it repeats the first.
            if (mode != &kSensors) {
                std::cerr << "ulkctl sensors: choose one of --debug and --battery\n";
                return ExitUsage;
            }
            mode = arg == "--debug" ? &kDebug : &kBattery;
        } else if (arg == "--interval") {
            if (!ParsePositive(value, 3600000, intervalMs)) {
                std::cerr << "ulkctl sensors: --interval needs milliseconds from 1 to 3600000\n";
                return ExitUsage;
            }
        } else if (arg == "--count") {
            if (!ParsePositive(value, 1000000000, count)) {
                std::cerr << "ulkctl sensors: --count needs a number of answers from 1\n";
                return ExitUsage;
            }
        } else {
            std::cerr << "ulkctl sensors: unknown option '" << args[i] << "'\n";
            return ExitUsage;
        }
    }

    CradleSet cradles;
    std::vector<Cradle *> chosen;
    if (const int rc = cradles.Choose(sel, chosen, std::cerr); rc != ExitOk)
        return rc;
    // Only the first chosen cradle is polled; this command's selection does not allow --all.
    TZMlinkUSB *link = chosen.front()->Link();

    const std::uint8_t code = mode->Code;
    LinkAnswers answers(chosen.front()->Entry, code);
    // Cleared before the handlers go in, so a flag left over from an earlier run cannot end this
    // one.
    gInterrupted = 0;
    // The previous handlers are kept so they can be put back before returning.
    auto oldInt = std::signal(SIGINT, OnInterrupt);
    auto oldTerm = std::signal(SIGTERM, OnInterrupt);

    // A detector that stops answering ends the run rather than hanging it.
    const auto silenceLimit = std::chrono::milliseconds(std::max<long long>(3000, 5 * intervalMs));
    const auto interval = std::chrono::milliseconds(intervalMs);
    // endl flushes each line, so a program reading a pipe sees every answer as it arrives.
    std::cout << mode->Head << std::endl;
    long long printed = 0;
    int rc = ExitOk;
    auto lastAnswer = Clock::now();
    // Each pass sends one request, then drains answers until the interval is over. Answers are not
    // paired with requests, so one interval can print several lines.
    while (!gInterrupted && rc == ExitOk && (count == 0 || printed < count)) {
        answers.SendCommand(code);
        const auto next = Clock::now() + interval;
        while (!gInterrupted && rc == ExitOk && (count == 0 || printed < count) && Clock::now() < next) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
            // Waits at most 50 ms per slice, so an interrupt, a vanished cradle or the silence
            // limit is noticed within about that time.
            for (const Bytes &packet : answers.TakeAll(std::min(left, std::chrono::milliseconds(50)))) {
                const auto line = mode->Line(packet);
                if (!line) {
                    // Not an answer: it does not keep the run alive.
                    std::cerr << "ulkctl sensors: answer of " << packet.size()
                              << " bytes is too short, skipped\n";
                    continue;
                }
                lastAnswer = Clock::now();
                std::cout << printed << "," << ulk::TimeToStrHMS(ulk::LocalNow()) << "," << *line
                          << std::endl;
                // printed counts lines either way, starting from 0. With a count, reaching it
                // leaves the packet loop, drops the rest of this batch, and lets the loop
                // conditions end the run.
                if (count && ++printed >= count)
                    break;
                if (!count)
                    ++printed;
            }
            // Checked after every slice. A gone cradle ends the run with ExitDeviceGone, and
            // silence past the limit ends it with ExitTimeout.
            if (link->DeviceGone()) {
                std::cerr << "ulkctl sensors: the cradle went away\n";
                rc = ExitDeviceGone;
            } else if (Clock::now() - lastAnswer > silenceLimit) {
                std::cerr << "ulkctl sensors: no usable answer from the detector for "
                          << std::chrono::duration_cast<std::chrono::seconds>(silenceLimit).count() << " s\n";
                rc = ExitTimeout;
            }
        }
    }
    // Runs on every way out of the loop, so the process gets its old signal handling back.
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return rc;
}

// Registered with SelectionHelp(false), matching the selection that refuses --all.
const Registrar registrar{Command{
    "sensors", "poll live sensor values, raw sensor data or the battery gauge",
    "usage: ulkctl sensors [--device NUM | --path PATH] [--debug | --battery] [--interval MS] [--count N]\n"
    "\n"
    "Asks the detector for its sensor values every interval and prints one line per\n"
    "answer, comma-separated with a head line: the answer's number, the PC's time and\n"
    "the decoded values (CH4 and CO2 in %vol, O2 in %vol, CO in ppm, H2S in ppm; H2S\n"
    "is empty for detectors without it). Runs until interrupted, or N answers.\n"
    "\n" +
        SelectionHelp(false) +
        "  --debug        raw sensor data instead: pressure (Pa), temperature, readings,\n"
        "                 cell voltages (V, mV.H2S in mV)\n"
        "  --battery      the battery gauge instead: status byte, flags (CASLUP, upper\n"
        "                 case = set), charge state, volts, mA, capacities, work time (min)\n"
        "  --interval MS  time between requests (default 1000)\n"
        "  --count N      stop after N answers\n"
        "\n"
        "Stops with exit code 5 when the detector has not answered for 5 intervals\n"
        "(3 s at least; answers too short to decode do not count), 7 when the cradle\n"
        "goes away.\n"
        "\n"
        "Example: ulkctl sensors --battery --interval 2000 --count 10\n",
    RunSensors}};

} // namespace
} // namespace ulkctl
