/*
 * Turns the ulk-sim argument list into SimOptions and builds the usage text, which ends with the
 * server's control-line help. Flags stand alone; every other option takes the next argument as its
 * value, which is range-checked with the same rules the control lines use for faults, codes and
 * charge states. Later options override earlier ones, except --fault and --refuse, which
 * accumulate.
 */
#include "SimCommandLine.h"

namespace ulk::sim
{

namespace
{

// Digits only and at most 9 of them, so stol cannot overflow; signs and empty text are refused
// before the range check.
bool ParseNumber(const std::string &text, long min, long max, long &value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stol(text);
    return value >= min && value <= max;
}

// "2.26" -> 2, 26
bool ParseVersion(const std::string &text, uint8_t &major, uint8_t &minor)
{
    // Needs exactly one dot with a number from 0 to 255 on each side: "2" fails for lack of a dot,
    // "2.3.4" because "3.4" is not all digits, "1.256" because 256 is out of range.
    const auto dot = text.find('.');
    long h, l;
    if (dot == std::string::npos || !ParseNumber(text.substr(0, dot), 0, 255, h) ||
        !ParseNumber(text.substr(dot + 1), 0, 255, l))
        return false;
    major = uint8_t(h);
    minor = uint8_t(l);
    return true;
}

} // namespace

std::string UsageText()
{
    return std::string(
               "Usage: ulk-sim --dir DIR [options]\n"
               "Serves virtual cradles, each with a virtual detector, as sockets\n"
               "DIR/0483_5754_0100_cradleK.sock until SIGINT or SIGTERM.\n\n"
               "  --dir DIR               folder of the sockets (ULK_VIRTUAL_HID_DIR of the tool)\n"
               "  --count N               number of cradles, cradle1 to cradleN (default 1)\n"
               "  --generation G          basic | extended (default extended)\n"
               "  --device-num N          device number of cradle1's detector; the next count up (default "
               "1)\n"
               "  --firmware X.Y          firmware version (default 2.26)\n"
               "  --hardware X.Y          hardware version (default 1.4)\n"
               "  --delay-ms MS           send answers MS ms after their acknowledgement\n"
               "  --fault drop:N|crc:N    drop, or corrupt the CRC of, the Nth packet each detector\n"
               "                          sends (acknowledgements count; repeatable)\n"
               "  --fault log-stall:N|log-unplug:N\n"
               "                          stop a datalog download, or unplug the cradle, before\n"
               "                          block N (log-stall:0: no block at all)\n"
               "  --fault short:CODE|unplug-on:CODE\n"
               "                          answer CODE with only the first byte of its data, or\n"
               "                          unplug the cradle when CODE is asked for\n"
               "  --refuse CODE           answer CODE with status 1 (repeatable)\n"
               "  --charge STATE          none | full | charging | fail (default charging)\n"
               "  --cradle-period-ms MS   interval of the cradle state reports (default 1000, 0 = off)\n"
               "  --control FIFO          read control lines from FIFO (created if missing), e.g.\n"
               "                          echo \"unplug cradle2\" > FIFO\n"
               "  --exit-with-parent      stop (and remove the sockets) when the starting process ends\n"
               "  --help                  this text\n"
               "  --version               print the version\n\n"
               "Control lines:\n") +
           CradleServer::ControlHelp();
}

bool ParseCommandLine(const std::vector<std::string> &args, SimOptions &o, std::string &error)
{
    ServerConfig &s = o.Server;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &name = args[i];
        if (name == "--help" || name == "-h") {
            o.Help = true;
            continue;
        }
        if (name == "--version") {
            o.Version = true;
            continue;
        }
        if (name == "--exit-with-parent") {
            o.ExitWithParent = true;
            continue;
        }
        // The last argument cannot be an option that takes a value: a trailing "--count" needs a
        // value, while a trailing bare word is unexpected. A bare word elsewhere takes the next
        // argument as its value and then fails as an unknown option.
        if (i + 1 >= args.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument: " + name;
            return false;
        }
        // The value is taken whatever it looks like: "--dir --count" sets the folder to "--count".
        const std::string &v = args[++i];
        long n = 0;
        bool ok = true;
        if (name == "--dir") {
            s.Dir = v;
        } else if (name == "--count") {
            ok = ParseNumber(v, 1, 64, n);
            s.Count = int(n);
        } else if (name == "--generation") {
            // Any other generation name is refused; only "extended" sets Extended.
            ok = v == "basic" || v == "extended";
            s.Detector.Extended = v == "extended";
        } else if (name == "--device-num") {
            ok = ParseNumber(v, 0, 65535, n);
            s.Detector.DeviceNum = uint16_t(n);
        } else if (name == "--firmware") {
            ok = ParseVersion(v, s.Detector.SWversionH, s.Detector.SWversionL);
        } else if (name == "--hardware") {
            ok = ParseVersion(v, s.Detector.HWversionH, s.Detector.HWversionL);
        } else if (name == "--delay-ms") {
            ok = ParseNumber(v, 0, 600000, n);
            s.DelayMs = int(n);
        } else if (name == "--cradle-period-ms") {
            ok = ParseNumber(v, 0, 3600000, n);
            s.CradlePeriodMs = int(n);
        } else if (name == "--fault") {
            // Tried on a throwaway detector so that a bad fault is refused at start-up; the server
            // applies the text to each cradle's detector later.
            VirtualDetector probe(DetectorConfig{});
            ok = ApplyFault(probe, v);
            s.Faults.push_back(v);
        } else if (name == "--refuse") {
            ok = ParseNumber(v, 0, 255, n);
            // A set, so repeating a code has no further effect.
            s.Refused.insert(uint8_t(n));
        } else if (name == "--charge") {
            // Writes straight into the configuration, so the last valid --charge wins.
            ok = ChargeFlagsOf(v, s.ChargeFlags);
        } else if (name == "--control") {
            o.ControlFifo = v;
        } else {
            error = "unknown option: " + name;
            return false;
        }
        if (!ok) {
            error = "invalid value for " + name + ": " + v;
            return false;
        }
    }
    // --dir may be left out only when help or the version is asked for, since nothing is served
    // then.
    if (!o.Help && !o.Version && s.Dir.empty()) {
        error = "--dir is required";
        return false;
    }
    return true;
}

} // namespace ulk::sim
