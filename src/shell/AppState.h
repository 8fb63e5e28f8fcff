#pragma once
// Start-up state shared by every window: data folders, access level and the
// command-line option flags. Filled once while the main window is created and
// read-only afterwards.
#include <QString>
#include <QStringList>
#include <cstdint>

enum TSoftLevel : std::uint8_t { slUser = 0, slAdmin = 1, slRoot = 2 };

struct TSoftStatus {
    QString LogDir;    // ends with '/'
    QString RepDir;    // ends with '/'
    QString PresetDir; // ends with '/'
    TSoftLevel Level = slRoot;
    // Code of the translation in use ("ENU", "PLK", "RUS"), set when it is installed.
    QString LanguageCode = QStringLiteral("ENU");
};

extern TSoftStatus SoftStatus;

// The option flags of the main window, kept here so that windows below the
// shell read them without depending on the main window class.
struct TAppOptions {
    bool opManufact = true;
    bool opShowCH4 = false;
    bool opShowCO2 = false;
    bool opShowCO = false;
    bool opShowO2 = false;
    bool opShowH2S = false;
};

TAppOptions &AppOptions();

// The option flags from the command-line parameters (without the program
// name). Shared by ulk-tool and `ulkctl log --mode`.
TAppOptions ParseCommandLine(const QStringList &parameters);
