#pragma once
// The user-interface language: a code ("ENU", "PLK", "RUS") stored under
// Locales/<executable path> and applied by the next start of the program.
#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

namespace ulk
{

// The settings key of the language code of this executable.
QString LanguageKey(const QString &executablePath);

// Writes the code into the settings file; false when it cannot be written.
bool WriteLanguageCode(const QString &settingsFile, const QString &executablePath, const QString &code);
// The stored code, or "ENU" when none is stored.
QString ReadLanguageCode(const QString &settingsFile, const QString &executablePath);

// Installs the translation of the code ("ENU" and unknown codes keep the
// built-in English texts). Returns whether a translation was installed.
bool InstallTranslation(QCoreApplication &app, const QString &code);

// How the program starts itself again after a language change.
struct TRestartRequest {
    QString Program;
    QStringList Arguments; // the command-line parameters, passed on unchanged
    // The parameters as one text, each preceded by a space.
    QString ParameterText() const;
};
using TRestarter = std::function<bool(const TRestartRequest &)>;
// Starts the program detached; false when it could not be started.
bool StartDetached(const TRestartRequest &request);

} // namespace ulk
