// ulkctl program: writes a preset into one detector, or into every attached
// detector at once, exactly as the manufacturing window's "Start" does: the
// read-out sets units, options and the CHEM3 table, the preset's numbers go
// in clamped to the limits of those units, then the steps run one per answer.
#include "Command.h"
#include "DeviceSelect.h"
#include "DiscoveryTexts.h"
#include "GasSettingsMessage.h"
#include "LinkAnswers.h"
#include "PresetDocument.h"
#include "ProgramSequence.h"
#include "UserLocale.h"
#include "ZMlinkUSB.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <thread>

namespace ulkctl
{
namespace
{

struct Options {
    std::string PresetFile;
    std::optional<int> Num;
    bool AutoIncrement = false;
    std::optional<ulk::LocalTime> ProductionDate;
    bool Battery1850 = false;
};

std::optional<ulk::LocalTime> ParseIsoDate(const std::string &text)
{
    const QString t = QString::fromStdString(text);
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        dt = QDateTime(d, QTime(0, 0));
    }
    // A wall-clock reading, kept without a time zone.
    const QDateTime wall(dt.date(), dt.time(), Qt::UTC);
    return ulk::LocalTime{std::chrono::milliseconds(wall.toMSecsSinceEpoch())};
}

bool ParseOptions(std::vector<std::string> args, Selection &sel, Options &o, std::string &error)
{
    if (!TakeSelection(args, sel, error, /*allowAll=*/true))
        return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        const bool takesValue = a.rfind("--num", 0) == 0 || a.rfind("--production-date", 0) == 0;
        if (takesValue) {
            if (const auto eq = a.find('='); eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = a + " needs a value";
                return false;
            }
        }
        if (a == "--num") {
            const std::optional<std::uint16_t> n = ParseDeviceNum(value);
            if (!n || *n > 65000) {
                error = "--num takes a device number from 0 to 65000";
                return false;
            }
            o.Num = *n;
        } else if (a == "--production-date") {
            o.ProductionDate = ParseIsoDate(value);
            if (!o.ProductionDate) {
                error = "--production-date takes an ISO date, e.g. 2024-05-31 or 2024-05-31T08:00:00";
                return false;
            }
        } else if (a == "--autoinc") {
            o.AutoIncrement = true;
        } else if (a == "--battery-1850") {
            o.Battery1850 = true;
        } else if (a.rfind("-", 0) == 0 || !o.PresetFile.empty()) {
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
    if (sel.All && o.AutoIncrement && !o.Num) {
        error = "--all --autoinc needs --num N (the first detector's number)";
        return false;
    }
    return true;
}

// One detector's run, on its own thread: answers come from the link's
// receive thread through a small queue.
struct Job {
    Cradle *Target = nullptr;
    ulk::TPresetState State;
    ulk::TAllInfo EE{};
    bool Extended = false;
    ulk::TProgramReport Report;
    bool Gone = false;
    std::string Error; // set before the run: nothing was sent

    void Run()
    {
        TZMlinkUSB *link = Target->Link();
        LinkAnswers answers(link);
        ulk::TProgramIo io;
        io.Send = [&](const ulk::Request &r) {
            return link->SendPacket(r.Code, r.Payload.empty() ? nullptr : r.Payload.data(),
                                    std::uint16_t(r.Payload.size()));
        };
        io.WaitAnswer = [&](std::chrono::milliseconds timeout) { return answers.Next(timeout, Gone); };
        Report = ulk::RunProgramSequence(State, EE, Extended, io);
    }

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
        switch (Report.Outcome) {
        case ulk::TProgramOutcome::Done:
            break;
        case ulk::TProgramOutcome::Refused:
            out << ": " << ulk::StepErrorText().toStdString();
            break;
        case ulk::TProgramOutcome::ConversionFailed:
            out << ": " << ulk::ConversionErrorText().toStdString();
            break;
        case ulk::TProgramOutcome::NoAnswer:
            out << (Gone ? ": the cradle went away" : ": no answer");
            break;
        case ulk::TProgramOutcome::SendFailed:
            out << ": could not send";
            break;
        }
        return out.str();
    }
};

int RunProgram(const std::vector<std::string> &args)
{
    Selection sel;
    Options o;
    std::string error;
    if (!ParseOptions(args, sel, o, error)) {
        std::cerr << "ulkctl program: " << error << "\n";
        return ExitUsage;
    }
    const char sep = ulk::UserDecimalSeparator();
    const ulk::TPresetReadResult preset =
        ulk::LoadPresetFile(QString::fromStdString(o.PresetFile), QLatin1Char(sep));
    if (!preset.Ok) {
        std::cerr << "ulkctl program: " << o.PresetFile << ": " << preset.Error.toStdString() << "\n";
        return ExitFailure;
    }

    CradleSet cradles;
    std::vector<Cradle *> chosen;
    const int selected = cradles.Choose(sel, chosen, std::cerr);
    if (chosen.empty())
        return selected;

    const ulk::LocalTime now = ulk::LocalNow();
    std::vector<Job> jobs(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        Job &j = jobs[i];
        j.Target = chosen[i];
        if (!j.Target->Settings) {
            j.Error = "no settings read-out";
            continue;
        }
        j.EE = j.Target->Settings->Info;
        j.Extended = j.Target->Settings->Extended;
        j.State = ulk::TPresetState::Created(now);
        j.State.ShowReadout(j.EE, j.Extended, sep);
        j.State.ApplyPreset(preset.Doc, j.Extended);
        if (o.Num)
            j.State.DeviceNum.Set(*o.Num + (o.AutoIncrement ? int(i) : 0));
        j.State.AutoIncrement = o.AutoIncrement;
        j.State.BattCapacity1850 = o.Battery1850;
        j.State.ManufDate = o.ProductionDate ? *o.ProductionDate : now;
        try {
            if (!j.State.AlarmOrderValid())
                j.Error = ulk::kAlarmOrderMessage;
        } catch (const std::exception &) {
            j.Error = ulk::ConversionErrorText().toStdString();
        }
    }

    std::vector<std::uint16_t> programmed(jobs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        programmed[i] = std::uint16_t(jobs[i].State.DeviceNum.Value);
        if (jobs[i].Error.empty())
            threads.emplace_back([&job = jobs[i]] { job.Run(); });
    }
    for (std::thread &t : threads)
        t.join();

    int rc = selected;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const int jobRc = jobs[i].ExitCode();
        (jobRc == ExitOk ? std::cout : std::cerr) << jobs[i].Line(programmed[i]) << "\n";
        if (rc == ExitOk)
            rc = jobRc;
    }
    if (o.AutoIncrement && !jobs.empty() && rc == ExitOk)
        std::cout << "next number: "
                  << ulk::DeviceNumText(std::uint16_t(jobs.back().State.DeviceNum.Value)).toStdString()
                  << "\n";
    return rc;
}

const Registrar registrar{
    Command{"program", "write a preset into one detector or every attached detector",
            "usage: ulkctl program PRESET.prs [--device NUM | --path PATH | --all] [--num N] [--autoinc]\n"
            "                      [--production-date DATE] [--battery-1850]\n"
            "\n"
            "Does what \"Start\" of the manufacturing window does: reads the detector's settings,\n"
            "puts the preset's values in (in the units the detector shows, clamped to their\n"
            "limits), then writes log period, language, production date, device number, gas\n"
            "settings, the O2, CO, H2S and CHEM3 coefficients and the clock, and erases the\n"
            "datalog. Prints one line per detector with its steps and result; exits non-zero\n"
            "when any detector failed. With --all the detectors are programmed in parallel.\n" +
                SelectionHelp(true) +
                "  --num N              device number to program (default: the detector's own)\n"
                "  --autoinc            count the number up: with --all each detector gets the\n"
                "                       next one (N, N+1, ...); the next free number is printed\n"
                "  --production-date D  ISO date or date-time (default: now)\n"
                "  --battery-1850       \"Set Battery Capacity 1850mAh\"\n"
                "\n"
                "example: ulkctl program line1.prs --all --num 100 --autoinc\n",
            RunProgram}};

} // namespace
} // namespace ulkctl
