/*
 * Derives the log, report and preset folder paths from the data location and creates the presets
 * folder.
 */
#include "DataFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace ulk
{

QString GetLocalAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void SetupDataFolders(TSoftStatus &status, const QString &localAppData, const QString &executableFolder)
{
    // Without a data location the folders sit directly in the executable's folder, so /opt/ulk
    // gives /opt/ulk/logs/.
    QString base = localAppData.isEmpty() ? executableFolder : localAppData + QStringLiteral("/UlkTool");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    status.LogDir = base + QStringLiteral("logs/");
    status.RepDir = base + QStringLiteral("reports/");
    status.PresetDir = base + QStringLiteral("presets/");
    QDir().mkpath(status.PresetDir);
}

} // namespace ulk
