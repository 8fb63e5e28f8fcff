// ulkctl program: writes a preset into one detector, or into every attached
// detector at once, exactly as the manufacturing window's "Start" does: the
// read-out sets units, options and the CHEM3 table, the preset's numbers go
// in clamped to the limits of those units, then the steps run one per answer.
#include "CliValues.h"
#include "Command.h"
#include "ConnectInfo.h"
#include "DeviceSelect.h"
#include "DiscoveryTexts.h"
#include "GasSettingsMessage.h"
#include "LinkAnswers.h"
#include "Options.h"
#include "PresetDocument.h"
#include "ProgramEvents.h"
#include "ProgramSequence.h"
#include "UserLocale.h"
#include "ZMlinkUSB.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

namespace ulkctl
{
namespace
{

// Everything the command line sets apart from the detector selection. Num and ProductionDate stay
// empty when not given, so DeviceNum keeps what the read-out put there and ManufDate falls back to
// the run's start time.
struct Options {
    std::string PresetFile;
    std::optional<int> Num;
    bool AutoIncrement = false;
    std::optional<ulk::LocalTime> ProductionDate;
    bool Battery1850 = false;
    // Filled only through the ChoiceOption table. A field nobody set stays empty, and ApplyChoices
    // gets it that way.
    ulk::TPresetChoices Choices;
    // One entry per --default-o2/-co/-h2s, in command-line order and with repeats kept. Each is
    // applied after the preset.
    std::vector<ulk::TDefaultCoefSet> DefaultSets;
};

// Names compared without case, blanks and '%' ("% LEL", "lel").
std::string Folded(std::string_view text)
{
    // Bytes are cast to unsigned char before tolower, because tolower needs a value in that range.
    // Folding "O2 - A3" gives "o2-a3".
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '%')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns the index of the first entry whose folded form equals the folded text. For entries
// {"VOL", "LEL"} the text " lel" yields 1. No match gives nullopt.
template <std::size_t N>
std::optional<int> ItemOf(const std::array<std::string_view, N> &items, const std::string &text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (Folded(items[i]) == Folded(text))
            return int(i);
    return std::nullopt;
}

// Joins the entries with ", " for error messages, so {"a", "b"} gives "a, b". An empty array gives
// an empty string.
template <std::size_t N> std::string ItemList(const std::array<std::string_view, N> &items)
{
    std::string out;
    for (std::string_view item : items)
        out += (out.empty() ? "" : ", ") + std::string(item);
    return out;
}

// Matches after folding, so "ON" and "Yes" are accepted too. Any other text is nullopt, which
// makes the option's Take fail.
std::optional<bool> OnOff(const std::string &text)
{
    const std::string t = Folded(text);
    if (t == "on" || t == "yes" || t == "true" || t == "1")
        return true;
    if (t == "off" || t == "no" || t == "false" || t == "0")
        return false;
    return std::nullopt;
}

// The mg/m3 entry of the unit lists, also typed as "mg/m3" or "mg".
std::optional<int> PpmUnitOf(const std::string &text)
{
    const std::string t = Folded(text);
    if (t == "mg" || t == "mg/m3")
        return ulk::kUnitMg;
    return ItemOf(ulk::kPpmUnitItems, text);
}

// Names and sets pair up by position: the name found at index i selects the set at index i of the
// matching array, so both arrays must keep the same order. ZM+4DT is in both the CO and H2S name
// lists and picks a different set in each.
constexpr std::array<std::string_view, 3> kDefaultO2Names{"4OXV", "O2-A3", "S+4OX"};
constexpr std::array<std::string_view, 3> kDefaultCONames{"COAF", "ZM+4CO", "ZM+4DT"};
constexpr std::array<std::string_view, 1> kDefaultH2SNames{"ZM+4DT"};
constexpr std::array<ulk::TDefaultCoefSet, 3> kDefaultO2Sets{
    ulk::TDefaultCoefSet::O2_4OXV, ulk::TDefaultCoefSet::O2_O2A3, ulk::TDefaultCoefSet::O2_S4OX};
constexpr std::array<ulk::TDefaultCoefSet, 3> kDefaultCOSets{
    ulk::TDefaultCoefSet::CO_COAF, ulk::TDefaultCoefSet::CO_ZM4CO, ulk::TDefaultCoefSet::CO_ZM4DT};

// One operator choice of the window: a list (by its entries) or a box (on/off).
struct ChoiceOption {
    // Compared exactly, so case matters, against the argument's text before any '='.
    const char *Name;
    // Stores the parsed value and returns true. Otherwise it returns false and leaves Options
    // untouched.
    std::function<bool(Options &, const std::string &)> Take;
    std::string Accepts; // for the error message
};

// A choice whose text `parse` reads into a field of the window's choices.
template <class T, class Parse>
ChoiceOption FieldOption(const char *name, std::optional<T> ulk::TPresetChoices::*field, Parse parse,
                         std::string accepts)
{
    // The lambda copies the member pointer and the parser. Using the same option twice overwrites
    // the field, so the last value wins.
    return {name,
            [field, parse](Options &o, const std::string &v) {
                const auto value = parse(v);
                if (value)
                    o.Choices.*field = *value;
                return value.has_value();
            },
            std::move(accepts)};
}

// The lambda holds a reference to items, so items must outlive the returned option.
template <std::size_t N>
ChoiceOption ListOption(const char *name, std::optional<int> ulk::TPresetChoices::*field,
                        const std::array<std::string_view, N> &items)
{
    return FieldOption(
        name, field, [&items](const std::string &v) { return ItemOf(items, v); }, ItemList(items));
}

// Box values go through OnOff, so yes/no, true/false and 1/0 also work, though the error text
// lists only on and off.
ChoiceOption BoxOption(const char *name, std::optional<bool> ulk::TPresetChoices::*field)
{
    return FieldOption(name, field, OnOff, "on, off");
}

// Units go through PpmUnitOf, which adds the mg short forms to the list's own entries.
ChoiceOption UnitOption(const char *name, std::optional<int> ulk::TPresetChoices::*field)
{
    return FieldOption(name, field, PpmUnitOf, "ppm, mg");
}

// Unlike the field options, each accepted name appends a set instead of overwriting one, so
// --default-co given twice applies both sets in order. The lambda keeps references to names and
// sets, which must outlive the option.
template <std::size_t N>
ChoiceOption DefaultSetOption(const char *name, const std::array<std::string_view, N> &names,
                              const std::array<ulk::TDefaultCoefSet, N> &sets)
{
    return {name,
            [&names, &sets](Options &o, const std::string &v) {
                const auto i = ItemOf(names, v);
                if (i)
                    o.DefaultSets.push_back(sets[std::size_t(*i)]);
                return i.has_value();
            },
            ItemList(names)};
}

// Built once, on the first call, and kept for the whole run. That lifetime is what the
// reference-holding lambdas inside need.
const std::vector<ChoiceOption> &ChoiceOptions()
{
    using C = ulk::TPresetChoices;
    // Static so the reference that DefaultSetOption keeps stays valid after this function returns.
    // A local array would dangle.
    static const std::array<ulk::TDefaultCoefSet, 1> h2sSets{ulk::TDefaultCoefSet::H2S_ZM4DT};
    static const std::vector<ChoiceOption> options{
        ListOption("--ch4-type", &C::CH4Type, ulk::kPresetCH4TypeItems),
        ListOption("--ch4-unit", &C::CH4Dimension, ulk::kPresetCH4UnitItems),
        ListOption("--sensor-type", &C::CO2SensorType, ulk::kPresetSensorTypeItems),
        ListOption("--chem3-amp", &C::CHEM3SensorAMP, ulk::kAmplifierItems),
        ListOption("--chem3-bias", &C::CHEM3Bias, ulk::kBiasItems),
        BoxOption("--chem3-bias-negative", &C::Chem3BiasNegative),
        UnitOption("--co-unit", &C::CODimension),
        ListOption("--co-title", &C::COTitle, ulk::kPresetCOTitleItems),
        ListOption("--h2s-amp", &C::H2SSensorAMP, ulk::kAmplifierItems),
        UnitOption("--h2s-unit", &C::H2SDimension),
        ListOption("--h2s-bias", &C::H2SBias, ulk::kBiasItems),
        BoxOption("--h2s-bias-negative", &C::H2SBiasNegative),
        BoxOption("--display-model2", &C::DisplayModel2),
        BoxOption("--co-h2s-sensor", &C::COComboSensor),
        BoxOption("--sensor-auto-zero", &C::SensAutoZero),
        DefaultSetOption("--default-o2", kDefaultO2Names, kDefaultO2Sets),
        DefaultSetOption("--default-co", kDefaultCONames, kDefaultCOSets),
        DefaultSetOption("--default-h2s", kDefaultH2SNames, h2sSets),
    };
    return options;
}

// Exact, case-sensitive match on the option name. Returns nullptr for anything that is not a
// choice.
const ChoiceOption *FindChoice(const std::string &name)
{
    for (const ChoiceOption &c : ChoiceOptions())
        if (name == c.Name)
            return &c;
    return nullptr;
}

// Fills sel and o from args. On the first problem it sets error and returns false, leaving o
// partly filled.
bool ParseOptions(std::vector<std::string> args, Selection &sel, Options &o, std::string &error)
{
    // Selection options are handled first. The loop below reads args as TakeSelection leaves them.
    if (!TakeSelection(args, sel, error, /*allowAll=*/true))
        return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        // bare is the text before '=', or the whole argument when there is none, so "--num=7" and
        // "--num 7" both find --num.
        const std::string bare = a.substr(0, a.find('='));
        const ChoiceOption *choice = FindChoice(bare);
        // Only these options take a value. A flag such as --autoinc never consumes the next
        // argument.
        const bool takesValue = bare == "--num" || bare == "--production-date" || choice;
        if (takesValue) {
            if (const auto eq = a.find('='); eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
            } else if (i + 1 < args.size()) {
                // Without '=', the next argument is taken as the value even if it starts with '-'.
                // So "--num --autoinc" reads "--autoinc" as a number and fails.
                value = args[++i];
            } else {
                error = a + " needs a value";
                return false;
            }
        }
        if (choice) {
            if (!choice->Take(o, value)) {
                error = a + " takes one of: " + choice->Accepts;
                return false;
            }
        } else if (a == "--num") {
            // ParseDeviceNum already yields a 16-bit number, so only the upper bound
            // kMaxProgramNum is checked here. The message gives the range as 0 to 65000.
            const std::optional<std::uint16_t> n = ParseDeviceNum(value);
            if (!n || *n > kMaxProgramNum) {
                error = "--num takes a device number from 0 to 65000";
                return false;
            }
            o.Num = *n;
        } else if (a == "--production-date") {
            o.ProductionDate = ParseProductionDate(value, error);
            if (!o.ProductionDate) {
                error = "--production-date: " + error;
                return false;
            }
        } else if (a == "--autoinc") {
            // Flags take no value. "--autoinc=1" keeps its '=' part in a, matches nothing and ends
            // up as an unexpected argument.
            o.AutoIncrement = true;
        } else if (a == "--battery-1850") {
            o.Battery1850 = true;
        } else if (a.rfind("-", 0) == 0 || !o.PresetFile.empty()) {
            // Any other dash argument is unknown. Of the plain arguments only the first is the
            // preset file; a second one is refused here.
            error = "unexpected argument '" + a + "'";
            return false;
        } else {
            o.PresetFile = a;
        }
    }
    if (o.PresetFile.empty()) {
        error = "no preset file given";
        return false;
    }
    // With --all, counting up needs a starting number. A fixed --num would give several detectors
    // the same number, while --all alone lets each detector keep its own.
    if (sel.All && o.AutoIncrement && !o.Num) {
        error = "--all --autoinc needs --num N (the first detector's number)";
        return false;
    }
    if (sel.All && o.Num && !o.AutoIncrement) {
        error = "--all with a fixed --num would give every detector the same number; add --autoinc";
        return false;
    }
    return true;
}

// One detector's run, on its own thread: answers come from the link's
// receive thread through a small queue.
struct Job {
    // Set for every job, including jobs that never run, because Line prints its path.
    Cradle *Target = nullptr;
    ulk::TDetectorRef Detector; // taken on the main thread
    QString PresetFile;
    QByteArray PresetBytes;
    ulk::TPresetState State;
    // A copy of the cradle's settings record. This copy, not the cradle's, is what
    // RunProgramSequence is given.
    ulk::TAllInfo EE{};
    bool Extended = false;
    ulk::TProgramReport Report;
    // True when the cradle was found gone. It picks the exit code and wording for NoAnswer and
    // SendFailed.
    bool Gone = false;
    std::string Error; // set before the run: nothing was sent

    // Runs on a worker thread. io lets the sequence send each step and wait for its answer through
    // LinkAnswers. The start is published before the first send, and the report with EndText as
    // its wording after the sequence ends.
    void Run()
    {
        TZMlinkUSB *link = Target->Link();
        // An answer carries its code and the status byte.
        LinkAnswers answers(Target->Entry, std::nullopt, /*minSize=*/2);
        ulk::TProgramIo io;
        io.Send = [&](const ulk::Request &r) { return answers.Send(r); };
        io.WaitAnswer = [&](std::chrono::milliseconds timeout) { return answers.Next(timeout, Gone); };
        ulk::PublishProgrammingStart(Detector, ulk::TOrigin::Ulkctl, PresetFile, PresetBytes,
                                     State.DeviceNum.Value);
        Report = ulk::RunProgramSequence(State, EE, Extended, io);
        // A failed send counts as the cradle going away only when the link reports the device
        // gone. Otherwise it stays a plain send failure.
        if (Report.Outcome == ulk::TProgramOutcome::SendFailed && link->DeviceGone())
            Gone = true;
        ulk::PublishProgramReport(Detector, Report, QString::fromStdString(EndText()));
    }

    // What stopped the run, as the report line says it.
    std::string EndText() const
    {
        // Gone picks between the two wordings for NoAnswer and SendFailed. An outcome outside the
        // cases listed gives an empty text.
        switch (Report.Outcome) {
        case ulk::TProgramOutcome::Done:
            return ulk::StepCaption(ulk::ssSendDone).toStdString();
        case ulk::TProgramOutcome::Refused:
            return ulk::StepErrorText().toStdString();
        case ulk::TProgramOutcome::ConversionFailed:
            return ulk::ConversionErrorText().toStdString();
        case ulk::TProgramOutcome::NoAnswer:
            return Gone ? "the cradle went away" : "no answer";
        case ulk::TProgramOutcome::SendFailed:
            return Gone ? "the cradle went away" : "could not send";
        }
        return {};
    }

    // A job with Error never ran, so it fails before any outcome is read. SendFailed always maps
    // to ExitDeviceGone, while NoAnswer maps to ExitTimeout unless the cradle was seen to go away.
    int ExitCode() const
    {
        if (!Error.empty())
            return ExitFailure;
        switch (Report.Outcome) {
        case ulk::TProgramOutcome::Done:
            return ExitOk;
        case ulk::TProgramOutcome::NoAnswer:
            return Gone ? ExitDeviceGone : ExitTimeout;
        case ulk::TProgramOutcome::SendFailed:
            return ExitDeviceGone;
        case ulk::TProgramOutcome::Refused:
        case ulk::TProgramOutcome::ConversionFailed:
            break;
        }
        return ExitFailure;
    }

    // Builds "PATH (current) -> planned: step, step" and adds ": reason" when the run did not
    // finish with Done. programmed is the number the caller read before the run. A job with Error
    // prints only the path, the cradle's number and the error.
    std::string Line(std::uint16_t programmed) const
    {
        std::ostringstream out;
        out << Target->Path << " (" << Target->DeviceNumText() << ")";
        if (!Error.empty()) {
            out << ": " << Error;
            return out.str();
        }
        out << " -> " << ulk::DeviceNumText(programmed).toStdString() << ":";
        const char *sep = " ";
        for (ulk::TSendSteps s : Report.Steps) {
            out << sep << ulk::StepCaption(s).toStdString();
            sep = ", ";
        }
        if (Report.Steps.empty()) // refused before anything was sent
            out << " nothing written, " << ulk::StepCaption(Report.LastStep).toStdString();
        if (Report.Outcome != ulk::TProgramOutcome::Done)
            out << ": " << EndText();
        return out.str();
    }
};

// Parses the arguments, loads and checks the preset, chooses the cradles and plans the numbers. It
// then builds every job's state on this thread, runs the runnable jobs in parallel, and prints one
// line per job. Parsing and numbering problems give ExitUsage; preset problems give ExitFailure.
int RunProgram(const std::vector<std::string> &args)
{
    Selection sel;
    Options o;
    std::string error;
    if (!ParseOptions(args, sel, o, error)) {
        std::cerr << "ulkctl program: " << error << "\n";
        return ExitUsage;
    }
    // The same separator goes to LoadPresetFile and to each ShowReadout, so the preset's numbers
    // and the read-out's values use the same decimal separator.
    const char sep = ulk::UserDecimalSeparator();
    const ulk::TPresetReadResult preset =
        ulk::LoadPresetFile(QString::fromStdString(o.PresetFile), QLatin1Char(sep));
    if (!preset.Ok) {
        std::cerr << "ulkctl program: " << o.PresetFile << ": " << preset.Error.toStdString() << "\n";
        return ExitFailure;
    }
    // Any well-formed document reads; one that sets nothing is not a preset.
    if (!preset.Doc.SetsAnything()) {
        std::cerr << "ulkctl program: " << o.PresetFile
                  << ": sets none of a preset's values (CoefO2, CoefCO, CoefH2S, Gas, Misc); nothing was "
                     "written\n";
        return ExitFailure;
    }

    CradleSet cradles;
    std::vector<Cradle *> chosen;
    // When no cradle was picked, Choose's code is returned as it is. When some were picked, that
    // code seeds rc below.
    const int selected = cradles.Choose(sel, chosen, std::cerr);
    if (chosen.empty())
        return selected;
    // One optional number per chosen cradle; an empty entry leaves that detector's number as read.
    // A plan that cannot be made is a usage error.
    const auto numbers = PlanDeviceNumbers(o.Num, o.AutoIncrement, chosen.size(), error);
    if (!numbers) {
        std::cerr << "ulkctl program: " << error << "\n";
        return ExitUsage;
    }

    // One timestamp for every job. Each state is created with it, and it is the production date
    // when none was given.
    const ulk::LocalTime now = ulk::LocalNow();
    std::vector<Job> jobs(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        Job &j = jobs[i];
        // The detector identity is taken here, on the main thread. A cradle without Entry gets a
        // reference holding only its path.
        j.Detector =
            chosen[i]->Entry ? chosen[i]->Entry->Detector() : ulk::TDetectorRef{chosen[i]->Path, 0, {}};
        j.PresetFile = QString::fromStdString(o.PresetFile);
        j.PresetBytes = preset.Bytes;
        j.Target = chosen[i];
        // Without a read-out there is no state to start from. The job keeps this Error and is
        // never started.
        if (!j.Target->Settings) {
            j.Error = "no settings read-out";
            continue;
        }
        j.EE = j.Target->Settings->Info;
        j.Extended = j.Target->Settings->Extended;
        // The window's order: read-out, the operator's picks (units before
        // the preset, whose alarms are read in the units shown), the preset,
        // then the default-set buttons.
        j.State = ulk::TPresetState::Created(now);
        j.State.ShowReadout(j.EE, j.Extended, sep);
        // An exception from the choices, the preset or the default sets marks only this job. It
        // gets the same text as a conversion failure during the run.
        try {
            j.State.ApplyChoices(o.Choices);
            j.State.ApplyPreset(preset.Doc, j.Extended);
            for (ulk::TDefaultCoefSet set : o.DefaultSets)
                j.State.ApplyDefaultSet(set);
            // Set after the preset and the default sets, so the planned number is the final one.
            if ((*numbers)[i])
                j.State.DeviceNum.Set(*(*numbers)[i]);
            j.State.AutoIncrement = o.AutoIncrement;
            j.State.BattCapacity1850 = o.Battery1850;
            j.State.ManufDate = o.ProductionDate ? *o.ProductionDate : now;
            // Checked once every value is in. A state that fails AlarmOrderValid gets
            // kAlarmOrderMessage as its Error, so nothing is sent to that detector.
            if (!j.State.AlarmOrderValid())
                j.Error = ulk::kAlarmOrderMessage;
        } catch (const std::exception &) {
            j.Error = ulk::ConversionErrorText().toStdString();
        }
    }

    // Numbers are read before any thread starts. Jobs with Error report the number their state
    // holds too.
    std::vector<std::uint16_t> programmed(jobs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        programmed[i] = std::uint16_t(jobs[i].State.DeviceNum.Value);
        // Each thread holds a reference into jobs. The vector is not resized from here on, so the
        // references stay valid until the joins.
        if (jobs[i].Error.empty())
            threads.emplace_back([&job = jobs[i]] { job.Run(); });
    }
    // Every thread is joined before any line is printed, so the output follows job order, not
    // finishing order.
    for (std::thread &t : threads)
        t.join();

    int rc = selected;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Lines for jobs that ended with ExitOk go to stdout; the others go to stderr.
        const int jobRc = jobs[i].ExitCode();
        (jobRc == ExitOk ? std::cout : std::cerr) << jobs[i].Line(programmed[i]) << "\n";
        // Only the first non-OK code is kept, starting from Choose's code. A non-OK code from
        // Choose outranks any job's code.
        if (rc == ExitOk)
            rc = jobRc;
    }
    if (o.AutoIncrement && rc == ExitOk) {
        // The window keeps 65000 after the last number; a next detector
        // would repeat it, so none is offered.
        const int next = programmed.back() + 1;
        if (next <= kMaxProgramNum)
            std::cout << "next number: " << ulk::DeviceNumText(std::uint16_t(next)).toStdString() << "\n";
        else
            std::cout << "next number: none, " << ulk::DeviceNumText(programmed.back()).toStdString()
                      << " is the highest\n";
    }
    return rc;
}

// Registers the command as this file's static objects are initialised. The help uses
// SelectionHelp(true) because --all is allowed here.
const Registrar registrar{
    Command{"program", "write a preset into one detector or every attached detector",
            "usage: ulkctl program PRESET.prs [--device NUM | --path PATH | --all] [--num N] [--autoinc]\n"
            "                      [--production-date DATE] [--battery-1850] [CHOICES]\n"
            "\n"
            "Does what \"Start\" of the manufacturing window does: reads the detector's settings,\n"
            "puts the preset's values in (in the units the detector shows, clamped to their\n"
            "limits), then writes log period, language, production date, device number, gas\n"
            "settings, the O2, CO, H2S and CHEM3 coefficients and the clock, and erases the\n"
            "datalog. Prints one line per detector with its steps and result; exits non-zero\n"
            "when any detector failed. With --all the detectors are programmed in parallel.\n" +
                SelectionHelp(true) +
                "  --num N              device number to program, 0 to 65000 (default: the\n"
                "                       detector's own); with --all only together with --autoinc\n"
                "  --autoinc            count the number up: with --all each detector gets the\n"
                "                       next one (N, N+1, ...); the next free number is printed.\n"
                "                       A run whose numbers would pass 65000 is refused\n"
                "  --production-date D  YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], 1970-01-01 to\n"
                "                       2106-02-07T06:28:15 (default: now)\n"
                "  --battery-1850       \"Set Battery Capacity 1850mAh\"\n"
                "\n"
                "CHOICES are the window's controls a preset does not carry. Without them each\n"
                "detector gets what the window shows after its read-out (its own amplifiers,\n"
                "biases, sensor type, units, ...). Names are matched without case:\n"
                "  --ch4-type CH4|C3H8|C2H6        --ch4-unit VOL|LEL\n"
                "  --sensor-type CO2|NO|NO2|SO2    (the custom channel)\n"
                "  --chem3-amp AMP, --h2s-amp AMP  2.75k, 3.5k, 7k, 14k, 35k, 120k, 350k, External\n"
                "  --chem3-bias B, --h2s-bias B    0, 1, 2, 4, 6, ... 24\n"
                "  --chem3-bias-negative on|off, --h2s-bias-negative on|off\n"
                "  --co-unit ppm|mg, --h2s-unit ppm|mg   --co-title CO|NO|NO2|SO2\n"
                "  --display-model2 on|off, --co-h2s-sensor on|off, --sensor-auto-zero on|off\n"
                "  --default-o2 4OXV|O2-A3|S+4OX, --default-co COAF|ZM+4CO|ZM+4DT,\n"
                "  --default-h2s ZM+4DT            fill a coefficient table with a default set\n"
                "                                  (after the preset's tables)\n"
                "Units are picked before the preset is read: its alarms count in those units.\n"
                "Every value is checked before the first write; a preset that sets none of its\n"
                "elements is refused.\n"
                "\n"
                "example: ulkctl program line1.prs --all --num 100 --autoinc\n",
            RunProgram}};

} // namespace
} // namespace ulkctl
