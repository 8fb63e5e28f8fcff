#pragma once
// Choosing cradles for the ulkctl commands that talk to a detector.
//
// A command takes the selection options out of its arguments, discovers the
// attached cradles (real and virtual, with the same entry list and links as
// the discovery window: each link is opened and asked for the settings) and
// picks its cradle(s):
//
//     ulkctl::Selection sel;
//     if (!ulkctl::TakeSelectionFor("download", args, sel, /*allowAll=*/false, std::cerr))
//         return ulkctl::ExitUsage;
//     ulkctl::CradleSet cradles;
//     std::vector<ulkctl::Cradle *> chosen;
//     if (int rc = cradles.Choose(sel, chosen, std::cerr); rc != ulkctl::ExitOk)
//         return rc;
//     TZMlinkUSB *link = chosen[0]->Link(); // valid while `cradles` lives
//
// The links belong to the CradleSet. A command receives answers through a
// binding on the cradle's entry (LinkAnswers, ulk::TLinkBinding) that goes
// before the set; the link's slots belong to the set. Handlers run on the link's receive
// thread. A QCoreApplication must exist (ulkctl's main creates it).
#include "Command.h"
#include "SettingsJson.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class TConnectInfo;
class TCradleList;
class TZMlinkUSB;

namespace ulkctl
{

// How long a detector gets to answer the settings request.
constexpr std::chrono::milliseconds kSettingsTimeout{2000};

// One attached cradle after discovery.
struct Cradle {
    TConnectInfo *Entry = nullptr;
    std::string Path;                            // interface path ("virtual:..." for virtual cradles)
    bool Open = false;                           // its link opened
    bool Answered = false;                       // the detector answered the settings request in time
    std::uint16_t DeviceNum = 0;                 // valid when Answered
    bool StateReported = false;                  // a cradle state report came in time
    std::uint8_t CradleState = 0;                // its flags
    std::optional<ulk::SettingsAnswer> Settings; // the last settings answer, when decodable

    TZMlinkUSB *Link() const;
    std::string DeviceNumText() const; // "012.345", empty without an answer
};

// The cradle(s) asked for on the command line.
struct Selection {
    std::optional<std::uint16_t> DeviceNum; // --device NUM
    std::string Path;                       // --path PATH
    bool All = false;                       // --all
};

// Takes --device NUM ("012.345" or a plain number), --path PATH and, when
// allowAll, --all out of args (also in the --opt=value form). False with a
// message when a value is missing or not a device number, or when more than
// one of them is given.
bool TakeSelection(std::vector<std::string> &args, Selection &sel, std::string &error, bool allowAll = true);

// TakeSelection for the command `command`: a bad selection is written to
// err as "ulkctl <command>: <reason>" and gives false.
bool TakeSelectionFor(const std::string &command, std::vector<std::string> &args, Selection &sel,
                      bool allowAll, std::ostream &err);

// "012.345" or "12345" (at most 65535); nullopt for anything else.
std::optional<std::uint16_t> ParseDeviceNum(const std::string &text);

// Help text lines for the selection options, for a command's --help.
std::string SelectionHelp(bool allowAll);

class CradleSet
{
public:
    CradleSet();
    ~CradleSet();
    CradleSet(const CradleSet &) = delete;
    CradleSet &operator=(const CradleSet &) = delete;

    // Lists every attached cradle, opens its link and asks for the settings
    // (and the cradle state); returns when every open cradle has answered
    // (and, with waitForState, reported its state) or the time-out passed.
    void Discover(std::chrono::milliseconds timeout = kSettingsTimeout, bool waitForState = false);

    std::vector<Cradle> &Cradles() { return FCradles; }
    // Interface paths of cradles listed at the start that went away before
    // discovery ended.
    const std::vector<std::string> &GoneDuringDiscovery() const { return FGone; }

    // Cradles the system lists that cannot be opened: one line each with the
    // reason and the udev rules file to install. Nothing when there are none.
    void ReportUnopenable(std::ostream &err) const;
    bool HasUnopenable() const;

    // Picks the cradles of `sel` and checks that each answered and runs a
    // supported firmware. Without --device/--path/--all the one attached
    // cradle is taken. Errors are written to err ("ulkctl: ..."). Returns:
    //   ExitOk          chosen holds the cradle(s);
    //   ExitNoCradle    none attached, or none with that number / path;
    //   ExitAmbiguous   several attached and none chosen (or a number twice);
    //   ExitTimeout     the chosen detector did not answer in time;
    //   ExitUnsupported its firmware is not supported;
    //   ExitFailure     the chosen cradle could not be opened.
    // With --all, chosen holds every usable cradle and the result is the code
    // of the first unusable one (ExitOk when all are usable); a cradle that
    // was listed but went away during discovery is reported and counts as
    // unusable (ExitDeviceGone).
    int Select(const Selection &sel, std::vector<Cradle *> &chosen, std::ostream &err);

    // Discover() with the default time-out, then Select().
    int Choose(const Selection &sel, std::vector<Cradle *> &chosen, std::ostream &err);

    TCradleList &List() { return *FList; }

private:
    int Check(Cradle &cradle, std::ostream &err) const;

    std::unique_ptr<TCradleList> FList;
    std::vector<Cradle> FCradles;
    std::vector<std::string> FGone;
};

} // namespace ulkctl
