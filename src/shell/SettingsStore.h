#pragma once
// The per-user settings store (an INI file, ~/.config/ulk-tool.conf): the main
// window's placement under the group of the window's name and the language
// code under Locales/<executable path>.
#include <QSettings>
#include <QString>

#include <memory>

class QWidget;

namespace ulk
{

// $XDG_CONFIG_HOME/ulk-tool.conf (~/.config/ulk-tool.conf).
QString SettingsFilePath();

// The store on that file, or null when the file cannot be written (its
// folder cannot be made, or the file or folder is read-only).
std::unique_ptr<QSettings> CreateSettingsStore(const QString &filePath);

// The store created at start-up and shared by the placement functions; null
// when it could not be created (placement is then neither saved nor restored).
QSettings *SettingsStore();
void SetSettingsStore(std::unique_ptr<QSettings> store);

// Window state codes as stored.
enum TPlacementState { psNormal = 0, psMaximized = 1, psMinimized = 2 };

// Stores state, position and size of the window under group `name` as
// <name>State, <name>Left, <name>Top, <name>Width, <name>Height.
bool SaveFormPlacement(const QString &name, QWidget *window);
// Restores them: state first, then position, then width and height. Returns
// false when the store, the group or <name>State is missing, or when a value
// is not a number; what was applied before that stays applied.
bool LoadFormPlacement(const QString &name, QWidget *window);

} // namespace ulk
