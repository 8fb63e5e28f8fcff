/*
 * Turns programming-run milestones into observer events, converting Qt strings and bytes to
 * standard types before publishing each through AppEvents(). PublishProgramReport replays a
 * finished run as step events followed by one end event.
 */
#include "ProgramEvents.h"

#include <QByteArray>

namespace ulk
{

void PublishProgrammingStart(const TDetectorRef &detector, TOrigin origin, const QString &presetFile,
                             const QByteArray &presetBytes, int deviceNum)
{
    TProgrammingStartEvent e;
    e.Detector = detector;
    e.Origin = origin;
    e.PresetFile = presetFile.toStdString();
    e.Preset.assign(presetBytes.begin(), presetBytes.end());
    e.DeviceNum = deviceNum;
    AppEvents().Publish([&](IAppObserver &o) { o.ProgrammingStarted(e); });
}

void PublishProgrammingStep(const TDetectorRef &detector, TSendSteps step, bool ok, const QString &result)
{
    const TProgrammingStepEvent e{detector, StepCaption(step).toStdString(), ok, result.toStdString()};
    AppEvents().Publish([&](IAppObserver &o) { o.ProgrammingStep(e); });
}

void PublishProgrammingEnd(const TDetectorRef &detector, bool done, const QString &result)
{
    const TProgrammingEndEvent e{detector, done, result.toStdString()};
    AppEvents().Publish([&](IAppObserver &o) { o.ProgrammingFinished(e); });
}

void PublishProgramReport(const TDetectorRef &detector, const TProgramReport &report, const QString &endText)
{
    const bool done = report.Outcome == TProgramOutcome::Done;
    // Every step is reported OK except the last one of a run that did not finish, which carries
    // endText. E.g. three steps that end in failure give OK, OK and then endText; an empty report
    // publishes only the end event.
    for (std::size_t i = 0; i < report.Steps.size(); ++i) {
        const bool last = i + 1 == report.Steps.size();
        if (last && !done)
            PublishProgrammingStep(detector, report.Steps[i], false, endText);
        else
            PublishProgrammingStep(detector, report.Steps[i], true, QStringLiteral("OK"));
    }
    PublishProgrammingEnd(detector, done, done ? StepCaption(ssSendDone) : endText);
}

} // namespace ulk
