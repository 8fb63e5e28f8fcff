#pragma once
// "Save preset" of the detector window: what the window shows, written as a
// preset (no H2S elements, no H2S table), through the presets' save dialog.
#include "PresetDocument.h"

class TDeviceForm;

namespace ulk
{

// The preset the detector window writes. Throws ConversionError when an
// alarm edit holds no number.
TPresetDoc DeviceFormPreset(const TDeviceForm &form);

// The handler of ActionSaveToPreset: dialog, then the file; failures reach
// the user as a message.
void SaveDeviceFormPreset(TDeviceForm &form);

// Makes SaveDeviceFormPreset the detector windows' "Save preset" (windows
// created from now on enable the action). Safe to call more than once.
void InstallDevicePresetSaver();

} // namespace ulk
