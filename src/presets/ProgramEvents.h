#pragma once
// Programming runs as published events, shared by the preset window (step by
// step) and ulkctl program (from the run's report).
#include "AppEvents.h"
#include "ProgramSequence.h"

#include <QString>

namespace ulk
{

// A run begins: the preset file (empty when the values were typed) and its
// bytes, the device number given (-1 when none).
void PublishProgrammingStart(const TDetectorRef &detector, TOrigin origin, const QString &presetFile,
                             const QByteArray &presetBytes, int deviceNum);
// One step's result: "OK", "Error", "no answer", ...
void PublishProgrammingStep(const TDetectorRef &detector, TSendSteps step, bool ok, const QString &result);
// The run's end: Done, or what stopped it.
void PublishProgrammingEnd(const TDetectorRef &detector, bool done, const QString &result);
// Every step of a finished run and its end.
void PublishProgramReport(const TDetectorRef &detector, const TProgramReport &report, const QString &endText);

} // namespace ulk
