/*
 * Stores and reads the interface language code in an INI settings file, keyed per executable path.
 * It installs the matching Qt translators and starts a detached copy of the program for a restart.
 */
#include "Language.h"
#include "AppState.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QSettings>
#include <QTranslator>

namespace ulk
{

QString LanguageKey(const QString &executablePath)
{
    return QStringLiteral("Locales/") + executablePath;
}

bool WriteLanguageCode(const QString &settingsFile, const QString &executablePath, const QString &code)
{
    QSettings s(settingsFile, QSettings::IniFormat);
    s.setValue(LanguageKey(executablePath), code);
    s.sync();
    // sync() writes at once, so a write failure shows in status() before returning.
    return s.status() == QSettings::NoError;
}

QString ReadLanguageCode(const QString &settingsFile, const QString &executablePath)
{
    QSettings s(settingsFile, QSettings::IniFormat);
    return s.value(LanguageKey(executablePath), QStringLiteral("ENU")).toString();
}

bool InstallTranslation(QCoreApplication &app, const QString &code)
{
    // Reset first, so an unknown code or a failed load leaves "ENU".
    SoftStatus.LanguageCode = QStringLiteral("ENU");
    QString suffix;
    if (code == QLatin1String("PLK"))
        suffix = QStringLiteral("pl");
    else if (code == QLatin1String("RUS"))
        suffix = QStringLiteral("ru");
    else
        return false;

    // Parented to the application, which deletes it later; on a failed load it is deleted here
    // instead.
    auto *own = new QTranslator(&app);
    if (!own->load(QStringLiteral(":/i18n/ulk_") + suffix)) {
        delete own;
        return false;
    }
    app.installTranslator(own);
    SoftStatus.LanguageCode = code;
    // Qt's own texts (dialog buttons, file dialog) when Debian's translations are installed.
    auto *qt = new QTranslator(&app);
    // A missing Qt base translation does not change the result.
    if (qt->load(QStringLiteral("qtbase_") + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
    return true;
}

QString TRestartRequest::ParameterText() const
{
    // Arguments {"/manufacturing", "/MODE:a"} give " /manufacturing /MODE:a".
    QString text;
    for (const QString &p : Arguments)
        text += QLatin1Char(' ') + p;
    return text;
}

bool StartDetached(const TRestartRequest &request)
{
    return QProcess::startDetached(request.Program, request.Arguments);
}

} // namespace ulk
