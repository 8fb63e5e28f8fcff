/*
 * Keeps one shared per-user INI settings store and saves or restores a window's state, position
 * and size in it. The store is created from a path by CreateSettingsStore, installed with
 * SetSettingsStore and read back by SettingsStore. Both placement functions use that shared store
 * and do nothing when it is null. A window's values live in a group named after the window, and
 * each key repeats that name as a prefix.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace ulk
{

namespace
{
std::unique_ptr<QSettings> &Store()
{
    // Function-local static, so the store exists before its first use; replacing it through
    // SetSettingsStore destroys the previous one.
    static std::unique_ptr<QSettings> store;
    return store;
}

bool ReadInt(QSettings &s, const QString &key, int &value)
{
    const QVariant v = s.value(key);
    bool ok = false;
    // toInt leaves ok false for text that is not a whole number, such as "abc".
    value = v.toInt(&ok);
    // An absent key gives an invalid QVariant, so a missing value also reports failure and is not
    // read as 0.
    return v.isValid() && ok;
}
} // namespace

QString SettingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ulk-tool.conf");
}

std::unique_ptr<QSettings> CreateSettingsStore(const QString &filePath)
{
    const QFileInfo file(filePath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(file.absolutePath()))
        return nullptr;
    // An existing file must itself be writable; a new file only needs a writable folder to be
    // created in.
    if (file.exists() ? !file.isWritable() : !QFileInfo(file.absolutePath()).isWritable())
        return nullptr;
    auto store = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // A file that exists but cannot be parsed gives a non-NoError status, so no store is returned
    // for it.
    if (store->status() != QSettings::NoError)
        return nullptr;
    return store;
}

QSettings *SettingsStore()
{
    return Store().get();
}

void SetSettingsStore(std::unique_ptr<QSettings> store)
{
    Store() = std::move(store);
}

bool SaveFormPlacement(const QString &name, QWidget *window)
{
    QSettings *s = SettingsStore();
    if (!s)
        return false;
    const Qt::WindowStates state = window->windowState();
    // Minimised is tested first, so a window flagged both minimised and maximised is stored as
    // minimised.
    const int code = (state & Qt::WindowMinimized)   ? psMinimized
                     : (state & Qt::WindowMaximized) ? psMaximized
                                                     : psNormal;
    // A maximised or minimised window keeps the place it returns to.
    const QRect r = code == psNormal ? window->geometry() : window->normalGeometry();
    // With name "MainForm" the keys become "MainForm/MainFormState", "MainForm/MainFormLeft" and
    // so on.
    s->beginGroup(name);
    s->setValue(name + QStringLiteral("State"), code);
    s->setValue(name + QStringLiteral("Left"), r.x());
    s->setValue(name + QStringLiteral("Top"), r.y());
    s->setValue(name + QStringLiteral("Width"), r.width());
    s->setValue(name + QStringLiteral("Height"), r.height());
    s->endGroup();
    // sync writes the file now, so the status below reports a failed write instead of it being
    // lost at exit.
    s->sync();
    return s->status() == QSettings::NoError;
}

bool LoadFormPlacement(const QString &name, QWidget *window)
{
    QSettings *s = SettingsStore();
    if (!s || !s->childGroups().contains(name))
        return false;
    // Ends the group on every return that follows beginGroup, including the early ones.
    struct GroupScope {
        QSettings *s;
        ~GroupScope() { s->endGroup(); }
    } scope{s};
    s->beginGroup(name);

    int code = 0;
    if (!s->contains(name + QStringLiteral("State")) || !ReadInt(*s, name + QStringLiteral("State"), code))
        return false;
    // Geometry goes in before the state: resizing a window drops its
    // maximised state. A value that cannot be read ends the restore; the
    // values before it and the state still apply.
    int left = 0, top = 0, width = 0, height = 0;
    QRect r = window->geometry();
    bool ok =
        ReadInt(*s, name + QStringLiteral("Left"), left) && ReadInt(*s, name + QStringLiteral("Top"), top);
    if (ok) {
        r.moveTo(left, top);
        ok = ReadInt(*s, name + QStringLiteral("Width"), width);
    }
    if (ok) {
        r.setWidth(width);
        ok = ReadInt(*s, name + QStringLiteral("Height"), height);
    }
    if (ok)
        r.setHeight(height);
    window->setGeometry(r);

    // Keeps the other state flags and clears only minimised and maximised, which the stored code
    // then sets again.
    const Qt::WindowStates rest = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (code) {
    case psNormal:
        window->setWindowState(rest);
        break;
    case psMaximized:
        window->setWindowState(rest | Qt::WindowMaximized);
        break;
    case psMinimized:
        window->setWindowState(rest | Qt::WindowMinimized);
        break;
    // A code other than 0, 1 or 2 leaves the window state as it is, but the geometry above stays
    // applied.
    default:
        break;
    }
    // For example, if Left and Top read but Width is missing, the window is moved, keeps its size,
    // gets its state, and false is returned.
    return ok;
}

} // namespace ulk
