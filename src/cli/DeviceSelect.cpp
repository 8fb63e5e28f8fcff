/*
 * Turns the selection options into a Selection, finds the attached cradles and picks the ones a
 * command will use. TakeSelection removes its options from the argument list, Discover lists every
 * cradle through the owned TCradleList and runs a local event loop until each open cradle has sent
 * its settings or the time-out passes, and then copies each entry into a Cradle. Select works only
 * on those copies and the list of cradles that went away, and Check decides whether a picked
 * cradle is usable. Choose runs Discover and then Select. Each Discover clears FCradles, so Cradle
 * pointers from an earlier Select no longer point at anything.
 */
#include "DeviceSelect.h"

#include "Catalogue.h"
#include "Conversions.h"
#include "CradleList.h"
#include "DiscoveryTexts.h"
#include "ZMlinkUSB.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <map>

namespace ulkctl
{

// Null when this Cradle was never filled by Discover, because Entry is then still null.
TZMlinkUSB *Cradle::Link() const
{
    return Entry ? Entry->Link : nullptr;
}

// Gives empty text unless Answered, so a DeviceNum copied from a detector that never answered is
// never shown.
std::string Cradle::DeviceNumText() const
{
    return Answered ? ulk::DeviceNumText(DeviceNum).toStdString() : std::string();
}

// Traced: "012.345" gives 12345, "1.005" gives 1005, "12345" gives 12345, while "65536", ".345",
// "12.34" and "1234567" all give nullopt.
std::optional<std::uint16_t> ParseDeviceNum(const std::string &text)
{
    std::string digits;
    const auto point = text.find('.');
    if (point != std::string::npos) {
        // The shown form: up to three digits, a point, three digits.
        if (point == 0 || point > 3 || text.size() - point - 1 != 3)
            return std::nullopt;
        // Dropping the point joins both halves, so the digits before it keep their value:
        // "012.345" becomes "012345".
        digits = text.substr(0, point) + text.substr(point + 1);
    } else {
        digits = text;
    }
    // The six-digit cap and the digit check keep std::stoul from throwing or overflowing. Leading
    // zeros are accepted, so "00042" gives 42.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long value = std::stoul(digits);
    // Six digits can still exceed 16 bits: "999.999" reads as 999999 and is refused.
    if (value > 65535)
        return std::nullopt;
    return std::uint16_t(value);
}

// Copies every argument it does not take into rest and replaces args only on success, so a failed
// call leaves args as given. sel may still have been partly written.
bool TakeSelection(std::vector<std::string> &args, Selection &sel, std::string &error, bool allowAll)
{
    std::vector<std::string> rest;
    int given = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        // Only arguments that start with "--" and contain '=' are split. "--path=/dev/x" becomes
        // arg "--path" with value "/dev/x". Any other argument keeps its text and hasValue stays
        // false.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        if (arg == "--device" || arg == "--path") {
            if (!hasValue) {
                // In the separate form the next argument is taken as the value whatever it looks
                // like, so "--path --all" uses "--all" as the path.
                if (i + 1 >= args.size()) {
                    error = arg + " needs a value";
                    return false;
                }
                // The ++i skips the consumed value, so it never lands in rest.
                value = args[++i];
            }
            if (arg == "--device") {
                sel.DeviceNum = ParseDeviceNum(value);
                if (!sel.DeviceNum) {
                    error = "'" + value + "' is not a device number (012.345 or 12345)";
                    return false;
                }
            } else {
                if (value.empty()) {
                    error = "--path needs a value";
                    return false;
                }
                sel.Path = value;
            }
            ++given;
        } else if (allowAll && arg == "--all" && !hasValue) {
            sel.All = true;
            ++given;
        } else {
            // The untouched original is pushed, not the arg that may have been cut at '='.
            rest.push_back(args[i]);
        }
    }
    // Counting happens after the whole scan, so repeating one option ("--device 1 --device 2")
    // fails here just like mixing two options does.
    if (given > 1) {
        error =
            allowAll ? "give only one of --device, --path and --all" : "give only one of --device and --path";
        return false;
    }
    args = std::move(rest);
    return true;
}

// Only prefixes the reason with the command name. The caller maps false to its own exit code.
bool TakeSelectionFor(const std::string &command, std::vector<std::string> &args, Selection &sel,
                      bool allowAll, std::ostream &err)
{
    std::string error;
    if (TakeSelection(args, sel, error, allowAll))
        return true;
    err << "ulkctl " << command << ": " << error << "\n";
    return false;
}

std::string SelectionHelp(bool allowAll)
{
    std::string help =
        "  --device NUM   the detector with this device number (012.345 or 12345)\n"
        "  --path PATH    the cradle with this interface path (as `ulkctl devices` lists it)\n";
    if (allowAll)
        help += "  --all          every attached cradle\n";
    help += "Without them the one attached cradle is used.\n";
    return help;
}

CradleSet::CradleSet() : FList(std::make_unique<TCradleList>()) {}

CradleSet::~CradleSet() = default;

// done() counts only entries whose link opened, so a cradle that cannot be opened never holds the
// loop. With no open entries it is true at once. The connections and the single-shot timer use the
// local loop as context, so Qt removes them when the loop is destroyed at return, before the
// captured locals go.
void CradleSet::Discover(std::chrono::milliseconds timeout, bool waitForState)
{
    std::map<TConnectInfo *, QByteArray> answers;
    std::map<TConnectInfo *, bool> states;
    QEventLoop loop;
    auto done = [&] {
        for (TConnectInfo *entry : FList->Entries()) {
            if (!entry->Open)
                continue;
            // An open entry that has no settings answer yet, or no state report yet when
            // waitForState is set, keeps the loop waiting until the time-out.
            if (!answers.count(entry) || (waitForState && !states.count(entry)))
                return false;
        }
        return true;
    };
    auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(FList.get(), &TCradleList::SettingsReceived, &loop,
                     [&](TConnectInfo *entry, const QByteArray &packet) {
                         answers[entry] = packet;
                         check();
                     });
    QObject::connect(FList.get(), &TCradleList::CradleStateReceived, &loop, [&](TConnectInfo *entry) {
        states[entry] = true;
        check();
    });
    // Every cradle listed on the way, so that one that goes away again is
    // still reported.
    std::vector<std::string> listed;
    auto noteListed = [&] {
        for (TConnectInfo *entry : FList->Entries())
            if (std::find(listed.begin(), listed.end(), entry->UID.toStdString()) == listed.end())
                listed.push_back(entry->UID.toStdString());
    };
    QObject::connect(FList.get(), &TCradleList::EntriesAdded, &loop, noteListed);
    // The timer is armed before Enumerate, so the time-out counts from the start of listing.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    FList->Enumerate();
    // Records the entries Enumerate produced directly. Entries added later arrive through the
    // EntriesAdded connection while the loop runs.
    noteListed();
    // exec is skipped when everything has already answered. Otherwise the loop ends on done() or
    // on the timer, whichever comes first.
    if (!done())
        loop.exec();

    FCradles.clear();
    for (TConnectInfo *entry : FList->Entries()) {
        Cradle c;
        c.Entry = entry;
        c.Path = entry->UID.toStdString();
        c.Open = entry->Open;
        // Answered follows the entry's Established flag, while Settings comes only from a packet
        // caught during this call. The two can therefore differ, and Check tests them separately.
        c.Answered = entry->Established;
        c.DeviceNum = entry->DeviceNum;
        c.StateReported = states.count(entry) > 0;
        c.CradleState = entry->CradleState;
        // Settings stays empty when no packet came. The decode result is stored as it is, and
        // Check reads an empty one as an unknown layout.
        if (const auto it = answers.find(entry); it != answers.end())
            c.Settings =
                ulk::DecodeSettingsAnswer(reinterpret_cast<const std::uint8_t *>(it->second.constData()),
                                          std::size_t(it->second.size()));
        FCradles.push_back(std::move(c));
    }
    // A path counts as gone when it was listed at any time during this call but the list no longer
    // finds it after the wait.
    FGone.clear();
    for (const std::string &path : listed)
        if (!FList->FindByUID(QString::fromStdString(path)))
            FGone.push_back(path);
}

bool CradleSet::HasUnopenable() const
{
    return !FList->Unopenable().isEmpty();
}

void CradleSet::ReportUnopenable(std::ostream &err) const
{
    for (const TQXHIDUnopenable &u : FList->Unopenable())
        err << "ulkctl: " << ulk::UnopenableText(u.Info.UID, u.Reason).toStdString() << "\n";
}

// The order of the tests decides the code. An unopened cradle gives ExitFailure even though it
// also never answered, and firmware is looked at only once decodable settings exist.
int CradleSet::Check(Cradle &cradle, std::ostream &err) const
{
    if (!cradle.Open) {
        err << "ulkctl: the cradle " << cradle.Path << " could not be opened\n";
        return ExitFailure;
    }
    if (!cradle.Answered) {
        err << "ulkctl: the detector in " << cradle.Path << " did not answer within "
            << kSettingsTimeout.count() / 1000 << " s\n";
        return ExitTimeout;
    }
    if (!cradle.Settings) {
        err << "ulkctl: the detector in " << cradle.Path << " sent settings of an unknown layout\n";
        return ExitFailure;
    }
    if (!ulk::IsSupportedFirmware(cradle.Settings->Info)) {
        err << "ulkctl: " << cradle.DeviceNumText() << " (" << cradle.Path
            << "): " << ulk::kUnsupportedFirmwareMessage << "\n";
        return ExitUnsupported;
    }
    return ExitOk;
}

int CradleSet::Select(const Selection &sel, std::vector<Cradle *> &chosen, std::ostream &err)
{
    chosen.clear();
    // With --all, a set whose cradles have all gone away is not reported as "no cradle". It falls
    // through so that each gone path is reported with ExitDeviceGone.
    if (FCradles.empty() && !(sel.All && !FGone.empty())) {
        err << "ulkctl: no cradle attached\n";
        ReportUnopenable(err);
        return ExitNoCradle;
    }

    // Cradles that went away set the result before any attached cradle is checked, so they win.
    // Example: one gone and one unsupported gives ExitDeviceGone. Both messages are written, and
    // the usable cradles are still in chosen.
    if (sel.All) {
        int result = ExitOk;
        for (const std::string &path : FGone) {
            err << "ulkctl: the cradle " << path << " went away\n";
            result = ExitDeviceGone;
        }
        for (Cradle &c : FCradles) {
            const int rc = Check(c, err);
            if (rc == ExitOk)
                chosen.push_back(&c);
            else if (result == ExitOk)
                result = rc;
        }
        ReportUnopenable(err);
        return result;
    }

    Cradle *pick = nullptr;
    // The loop keeps the last cradle with that path.
    if (!sel.Path.empty()) {
        for (Cradle &c : FCradles)
            if (c.Path == sel.Path)
                pick = &c;
        if (!pick) {
            err << "ulkctl: no cradle at " << sel.Path << "\n";
            ReportUnopenable(err);
            return ExitNoCradle;
        }
    } else if (sel.DeviceNum) {
        const std::string wanted = ulk::DeviceNumText(*sel.DeviceNum).toStdString();
        std::vector<Cradle *> matches;
        bool silent = false;
        for (Cradle &c : FCradles) {
            if (c.Answered && c.DeviceNum == *sel.DeviceNum)
                matches.push_back(&c);
            silent = silent || (c.Open && !c.Answered);
        }
        // A number held twice is reported before a missing one is considered.
        if (matches.size() > 1) {
            err << "ulkctl: several detectors have the number " << wanted << "; choose one with --path:\n";
            for (const Cradle *c : matches)
                err << "  " << c->Path << "\n";
            return ExitAmbiguous;
        }
        if (matches.empty()) {
            err << "ulkctl: no detector with the number " << wanted;
            if (silent) {
                err << " answered within " << kSettingsTimeout.count() / 1000 << " s\n";
                return ExitTimeout;
            }
            err << "\n";
            return ExitNoCradle;
        }
        pick = matches.front();
    } else if (FCradles.size() == 1) {
        pick = &FCradles.front();
    } else {
        err << "ulkctl: " << FCradles.size() << " cradles attached; choose one with --device or --path:\n";
        for (const Cradle &c : FCradles)
            err << "  " << c.Path << (c.Answered ? "  " + c.DeviceNumText() : std::string()) << "\n";
        return ExitAmbiguous;
    }

    // Every single pick, by path, by number or as the only cradle, goes through the same Check.
    const int rc = Check(*pick, err);
    if (rc == ExitOk)
        chosen.push_back(pick);
    return rc;
}

// Always discovers again, with the default time-out and without waiting for state reports, and so
// invalidates any earlier Cradle pointers.
int CradleSet::Choose(const Selection &sel, std::vector<Cradle *> &chosen, std::ostream &err)
{
    Discover();
    return Select(sel, chosen, err);
}

} // namespace ulkctl
