#pragma once
// The per-user data folders: logs, reports and presets under
// <local application data>/UlkTool/ (the executable's folder when the
// platform names no such folder).
#include "AppState.h"

#include <QString>

namespace ulk
{

// The user's local application-data folder; empty when unknown.
QString GetLocalAppDataFolder();

// Fills LogDir, RepDir and PresetDir (each ending with '/') and creates the
// presets folder with its parents. A folder that cannot be created is not
// reported here: whoever writes into it reports its own file error.
void SetupDataFolders(TSoftStatus &status, const QString &localAppData, const QString &executableFolder);

} // namespace ulk
