/*
 * Drives the Qt main window and its helpers inside a running application. It covers menus and
 * actions, placement of MDI children and the Window menu. It also covers data folders and
 * command-line options, saving and restoring the window placement, switching language with a
 * restart, opening a datalog through a file dialog, and loading translations. Each test runs on
 * its own temporary settings file and data folder, chosen through the XDG variables before the
 * store is created. Modal dialogs are answered by OnNextModal, which must be armed before the
 * action that opens them, since that action blocks until the dialog closes.
 */
#include "MainForm.h"
#include "AppState.h"
#include "BusyWork.h"
#include "DataFolders.h"
#include "Language.h"
#include "MdiHost.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// Runs `handle` on the next modal dialog of type T once it is shown.
template <typename T> void OnNextModal(std::function<void(T *)> handle)
{
    // The timer polls every 10 ms because the call that opens the dialog does not return while the
    // dialog runs. It has no parent and deletes itself only after finding a matching dialog, so
    // each armed call must be followed by such a dialog being shown.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        // Only from the dialog's own event loop: a dialog closed while its
        // show() still processes events never leaves exec() afterwards.
        if (QThread::currentThread()->loopLevel() < 1)
            return;
        // qobject_cast gives null for a dialog of another type, so the timer keeps polling.
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handle(dialog);
        }
    });
    timer->start();
}

// Each test gets its own settings file and data folder.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Closing a main window must not end the test's later event loops.
        QApplication::setQuitOnLastWindowClosed(false);
        // The previous values are kept so that TearDown can put them back for the next test.
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedData = qgetenv("XDG_DATA_HOME");
        // The settings file path and the data folders are derived from these variables, so they
        // are set before the store is created.
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
        // The store is global, and every test starts with one on a fresh file.
        ulk::SetSettingsStore(ulk::CreateSettingsStore(ulk::SettingsFilePath()));
        ASSERT_NE(ulk::SettingsStore(), nullptr);
    }
    void TearDown() override
    {
        // Clearing the global store and the datalog opener drops anything that still captures this
        // test's locals.
        ulk::SetSettingsStore(nullptr);
        ulk::SetDatalogOpener(nullptr);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("XDG_DATA_HOME", savedData);
    }
    // Reads the INI file directly, to check what was written rather than what the store holds.
    QSettings File() const { return QSettings(ulk::SettingsFilePath(), QSettings::IniFormat); }

    // QTemporaryDir removes its folder when the fixture is destroyed.
    QTemporaryDir dir;
    QByteArray savedConfig, savedData;
};

TEST_F(ShellTest, MainWindowHasItsCaptionMenusAndActions)
{
    TMainForm form({});
    // TMainForm takes the command-line parameters; an empty list gives the default options.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ULKVazu5 1.4.11"));
    EXPECT_EQ(ulk::MdiArea(), form.MdiArea());
    form.show();
    // After show(), the area fills the client below the menu bar at 970 by 501.
    EXPECT_EQ(form.MdiArea()->size(), QSize(970, 501)); // the client area below the menu bar

    const struct {
        const char *name, *text, *category, *shortcut;
    } actions[] = {
        {"ActionFile", "&File", "File", ""},
        {"ActionOpen", "&Open", "File", "Ctrl+O"},
        {"ActionExit", "&Exit", "File", "Ctrl+Q"},
        {"ActionWindow", "&Window", "Window", ""},
        {"ActionCascade", "&Cascade", "Window", ""},
        {"ActionTile", "&Tile", "Window", ""},
        {"ActionNextWindow", "Ne&xt", "Window", "Ctrl+Tab"},
        {"ActionPreviousWindow", "Pre&vious", "Window", "Ctrl+Shift+Backtab"},
        {"ActionCloseWindow", "C&lose", "Window", "Ctrl+W"},
        {"ActionCloseAll", "Close &All", "Window", ""},
        {"ActionLang", "&Language", "Language", ""},
        {"ActionSetLangEN", "&English", "Language", ""},
        {"ActionSetLangPL", "&Polski", "Language", ""},
        {"ActionSetLangRU", "&Русский", "Language", ""},
    };
    for (const auto &a : actions) {
        auto *action = form.findChild<QAction *>(QLatin1String(a.name));
        ASSERT_NE(action, nullptr) << a.name;
        EXPECT_EQ(action->text().toStdString(), a.text);
        // Each action carries a Category property that names its menu.
        EXPECT_EQ(action->property("Category").toString().toStdString(), a.category) << a.name;
        EXPECT_EQ(action->shortcut().toString().toStdString(), a.shortcut) << a.name;
    }

    const QList<QAction *> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0], form.ActionFile);
    EXPECT_EQ(bar[1], form.ActionWindow);
    EXPECT_EQ(bar[2], form.ActionLang);
    const QList<QAction *> file = form.ActionFile->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0], form.ActionOpen);
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[2], form.ActionExit);
    EXPECT_EQ(form.ActionLang->menu()->actions(),
              (QList<QAction *>{form.ActionSetLangEN, form.ActionSetLangPL, form.ActionSetLangRU}));
    // Nothing stored yet: English.
    EXPECT_TRUE(form.ActionSetLangEN->isChecked());
    EXPECT_FALSE(form.ActionSetLangPL->isChecked() || form.ActionSetLangRU->isChecked());
}

// A child of `size` added to the main window's area.
QMdiSubWindow *AddChild(const QString &title, QSize size)
{
    auto *w = new QWidget;
    w->setWindowTitle(title);
    w->resize(size);
    return ulk::ShowMdiChild(w);
}

TEST_F(ShellTest, ChildrenOpenInsideTheVisibleArea)
{
    TMainForm form({});
    form.show();
    const QRect visible = form.MdiArea()->viewport()->rect();
    for (int i = 0; i < 5; ++i) {
        // Five 500 by 300 children in a row must each stay inside the viewport, whatever offset
        // each one gets.
        QMdiSubWindow *sub = AddChild(QStringLiteral("W%1").arg(i), QSize(500, 300));
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(visible.contains(sub->geometry())) << i;
    }
    // A tall child brings a vertical scroll bar: the next one keeps clear of it.
    ulk::MdiArea()->closeAllSubWindows();
    // 534 rows exceed the 501-row area, so a vertical scroll bar appears and narrows the viewport
    // for the next child.
    AddChild(QStringLiteral("Tall"), QSize(388, 534));
    QMdiSubWindow *wide = AddChild(QStringLiteral("Wide"), QSize(700, 300));
    // processEvents lets the scroll bar and the viewport size settle before the check.
    QApplication::processEvents();
    EXPECT_TRUE(form.MdiArea()->viewport()->rect().contains(wide->geometry()));

    // Larger than the area: the caption at the top left, scroll bars for the rest.
    QMdiSubWindow *big = AddChild(QStringLiteral("Big"), QSize(1400, 900));
    // A child bigger than the area goes to the top left, so its caption stays reachable.
    EXPECT_EQ(big->pos(), QPoint(0, 0));
    QApplication::processEvents();
    EXPECT_TRUE(form.MdiArea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form.MdiArea()->verticalScrollBar()->isVisible());
}

TEST_F(ShellTest, ChildShownBeforeTheMainWindowIsPlacedInsideToo)
{
    TMainForm form({});
    // This child is added before show(), while the area has no final size yet, and the placement
    // must still hold once the window is shown.
    QMdiSubWindow *sub = AddChild(QStringLiteral("Early"), QSize(388, 534));
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.MdiArea()->viewport()->rect().contains(sub->geometry().topLeft()));
    EXPECT_EQ(sub->geometry().top(), 0); // taller than the area: its caption stays visible
}

TEST_F(ShellTest, WindowMenuListsArrangesAndClosesChildren)
{
    TMainForm form({});
    form.show();
    QMenu *menu = form.ActionWindow->menu();
    // aboutToShow is emitted directly, which runs the rebuild without opening the menu. With no
    // children, the arrange and close actions are disabled.
    emit menu->aboutToShow();
    EXPECT_FALSE(form.ActionCascade->isEnabled());
    EXPECT_FALSE(form.ActionCloseWindow->isEnabled());

    QMdiSubWindow *a = AddChild(QStringLiteral("Detector & cradle"), QSize(300, 200));
    QMdiSubWindow *b = AddChild(QStringLiteral("Viewer"), QSize(300, 200));
    form.MdiArea()->setActiveSubWindow(b);
    emit menu->aboutToShow();
    EXPECT_TRUE(form.ActionCascade->isEnabled());
    QStringList listed, checked;
    const QList<QAction *> entries = menu->actions();
    // The window list starts two entries after Close All, past a separator. Each title gets a
    // number mnemonic, a literal & is doubled so it is not taken as one, and the active window is
    // checked.
    for (qsizetype i = entries.indexOf(form.ActionCloseAll) + 2; i < entries.size(); ++i) {
        listed << entries[i]->text();
        if (entries[i]->isChecked())
            checked << entries[i]->text();
    }
    EXPECT_EQ(listed, (QStringList{"&1 Detector && cradle", "&2 Viewer"}));
    EXPECT_EQ(checked, QStringList{"&2 Viewer"});

    // Choosing an entry activates its window; the list is rebuilt, not appended.
    entries.last()->trigger();
    entries[entries.size() - 2]->trigger();
    EXPECT_EQ(form.MdiArea()->activeSubWindow(), a);
    emit menu->aboutToShow();
    // Rebuilding leaves the same number of entries rather than appending a second list.
    EXPECT_EQ(menu->actions().size(), entries.size());

    form.ActionTile->trigger();
    // Tiling two windows puts them on one row, and cascading shifts the second one to the right.
    EXPECT_EQ(a->y(), b->y()); // side by side
    form.ActionCascade->trigger();
    EXPECT_LT(a->x(), b->x());

    // From a, Next activates b. Closing the active window then leaves only a once pending events
    // are processed.
    form.ActionNextWindow->trigger();
    EXPECT_EQ(form.MdiArea()->activeSubWindow(), b);
    form.ActionCloseWindow->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form.MdiArea()->subWindowList(), QList<QMdiSubWindow *>{a});
    AddChild(QStringLiteral("Third"), QSize(300, 200));
    form.ActionCloseAll->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

TEST_F(ShellTest, CreatingTheWindowSetsFoldersAndOptions)
{
    // /MODE:cde is expected to turn on the manufacturing option and show only CO, O2 and H2S. The
    // data folders sit under the XDG data folder, and only the preset folder is made right away.
    TMainForm form({QStringLiteral("/MODE:cde")});
    const QString base = dir.filePath("data") + QStringLiteral("/UlkTool/");
    EXPECT_EQ(SoftStatus.LogDir, base + "logs/");
    EXPECT_EQ(SoftStatus.RepDir, base + "reports/");
    EXPECT_EQ(SoftStatus.PresetDir, base + "presets/");
    EXPECT_TRUE(QDir(SoftStatus.PresetDir).exists());
    EXPECT_FALSE(QDir(SoftStatus.LogDir).exists());
    EXPECT_FALSE(QDir(SoftStatus.RepDir).exists());
    EXPECT_TRUE(AppOptions().opManufact);
    EXPECT_TRUE(AppOptions().opShowCO && AppOptions().opShowO2 && AppOptions().opShowH2S);
    EXPECT_FALSE(AppOptions().opShowCH4 || AppOptions().opShowCO2);
}

TEST_F(ShellTest, DataFoldersFallBackToTheExecutableFolder)
{
    TSoftStatus status;
    // An empty data location puts the folders under the given executable folder.
    ulk::SetupDataFolders(status, QString(), dir.filePath("bin"));
    EXPECT_EQ(status.PresetDir, dir.filePath("bin") + "/presets/");
    EXPECT_EQ(status.LogDir, dir.filePath("bin") + "/logs/");
    EXPECT_TRUE(QDir(status.PresetDir).exists());
}

TEST_F(ShellTest, PlacementRoundTripKeepsStateAndNormalGeometry)
{
    // The stored state codes are 0 for normal, 1 for maximized and 2 for minimized. Each case uses
    // a different geometry, so a value left over from an earlier case would fail.
    const struct {
        Qt::WindowState state;
        int code;
    } cases[] = {{Qt::WindowNoState, 0}, {Qt::WindowMaximized, 1}, {Qt::WindowMinimized, 2}};
    for (const auto &c : cases) {
        const QRect normal(40 + c.code, 60, 700 + c.code, 400);
        {
            TMainForm form({});
            form.show();
            form.setGeometry(normal);
            form.setWindowState(c.state);
            form.close();
        }
        // The normal geometry is stored even when the window is maximized or minimized.
        QSettings file = File();
        EXPECT_EQ(file.value("MainForm/MainFormState").toInt(), c.code);
        EXPECT_EQ(file.value("MainForm/MainFormLeft").toInt(), normal.x()) << c.code;
        EXPECT_EQ(file.value("MainForm/MainFormWidth").toInt(), normal.width()) << c.code;

        TMainForm again({});
        EXPECT_EQ(again.windowState(), c.state) << c.code;
        // The stored state is restored first; returning to normal then shows the stored normal
        // geometry.
        again.setWindowState(Qt::WindowNoState);
        again.show();
        EXPECT_EQ(again.geometry(), normal) << c.code;
    }
}

TEST_F(ShellTest, PlacementFailsWithoutStoreOrState)
{
    QWidget w;
    w.setGeometry(10, 20, 300, 200);
    EXPECT_FALSE(ulk::LoadFormPlacement("MainForm", &w)); // nothing stored yet

    {
        QSettings file = File();
        file.setValue("MainForm/MainFormLeft", 5);
    }
    EXPECT_FALSE(ulk::LoadFormPlacement("MainForm", &w)); // no state value
    // A failed load leaves the geometry as it was.
    EXPECT_EQ(w.geometry(), QRect(10, 20, 300, 200));

    // An unreadable value stops the restore; what came before it stays.
    {
        QSettings file = File();
        file.setValue("MainForm/MainFormState", 1);
        file.setValue("MainForm/MainFormTop", 7);
        file.setValue("MainForm/MainFormWidth", "wide");
    }
    EXPECT_FALSE(ulk::LoadFormPlacement("MainForm", &w));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // The left of 5 written earlier and the top of 7 have both taken effect.
    EXPECT_EQ(w.geometry().topLeft(), QPoint(5, 7));

    // Without a store, both saving and loading report failure.
    ulk::SetSettingsStore(nullptr);
    EXPECT_FALSE(ulk::SaveFormPlacement("MainForm", &w));
    EXPECT_FALSE(ulk::LoadFormPlacement("MainForm", &w));
}

TEST_F(ShellTest, StoreIsAbsentWhenItsFolderCannotBeMade)
{
    // A plain file named blocker sits where the folder should be, so no folder can be made under
    // it.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(ulk::CreateSettingsStore(dir.filePath("blocker/ulk-tool.conf")), nullptr);
}

TEST_F(ShellTest, LanguageChangeStoresTheCodeAndRestartsWithTheSameParameters)
{
    const QStringList parameters{QStringLiteral("/MODE:ab"), QStringLiteral("/manufacturing")};
    TMainForm form(parameters);
    form.show();
    std::vector<ulk::TRestartRequest> restarts;
    // The restarter is replaced so the request is recorded instead of a process being started.
    // Returning true reports a successful start.
    form.SetRestarter([&](const ulk::TRestartRequest &r) {
        restarts.push_back(r);
        return true;
    });
    bool closed = false;
    QObject::connect(&form, &TMainForm::Closed, [&] { closed = true; });

    form.ActionSetLangPL->trigger();

    // The language code is stored under a key built from the program path. PLK is read back both
    // through QSettings and through ReadLanguageCode.
    EXPECT_EQ(File().value(ulk::LanguageKey(QCoreApplication::applicationFilePath())).toString(), "PLK");
    EXPECT_EQ(ulk::ReadLanguageCode(ulk::SettingsFilePath(), QCoreApplication::applicationFilePath()), "PLK");
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].Program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(restarts[0].Arguments, parameters);
    // ParameterText puts a space before each argument.
    EXPECT_EQ(restarts[0].ParameterText(), QStringLiteral(" /MODE:ab /manufacturing"));
    // After a successful restart the form closes itself and emits Closed.
    EXPECT_TRUE(closed);
    EXPECT_EQ(File().value("MainForm/MainFormState").toInt(), 0); // placement stored before the restart
}

TEST_F(ShellTest, LanguageChangeFailuresKeepTheProgramRunning)
{
    TMainForm form({});
    form.show();
    int restarts = 0;
    bool closed = false;
    QObject::connect(&form, &TMainForm::Closed, [&] { closed = true; });

    // The new process cannot be started: say so and carry on.
    form.SetRestarter([&](const ulk::TRestartRequest &) { return ++restarts, false; });
    QString text;
    OnNextModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        box->reject();
    });
    form.ActionSetLangRU->trigger();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(text.startsWith("Unable to start")) << text.toStdString();
    EXPECT_FALSE(closed);

    // The settings file cannot be written: the message, no restart.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Pointing the config folder under the blocking file makes writing the language code fail;
    // TearDown restores the variable.
    qputenv("XDG_CONFIG_HOME", dir.filePath("blocker/config").toLocal8Bit());
    QMessageBox::StandardButtons buttons;
    OnNextModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        buttons = box->standardButtons();
        box->reject();
    });
    form.ActionSetLangEN->trigger();
    EXPECT_EQ(text, QStringLiteral("Unable to create registry key Software\\Embarcadero\\Locales"));
    // The box offers Ok and Cancel, and the restarter is not called again.
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(closed);
}

TEST_F(ShellTest, LanguageChangeAsksFirstWhileWorkIsRunning)
{
    TMainForm form({});
    form.show();
    int restarts = 0;
    form.SetRestarter([&](const ulk::TRestartRequest &) { return ++restarts, true; });
    bool running = true;
    {
        QObject window;
        // The probe is tied to window's lifetime. While it reports true, a language change asks
        // for confirmation first.
        ulk::RegisterBusyProbe(&window, [&] { return running; });

        // Declined: nothing stored, no restart, the check mark stays.
        QString text;
        OnNextModal<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            box->button(QMessageBox::No)->click();
        });
        form.ActionSetLangRU->trigger();
        EXPECT_TRUE(text.startsWith("A download or a programming run is in progress")) << text.toStdString();
        EXPECT_EQ(restarts, 0);
        // Declining stores nothing, so the code read back is still ENU.
        EXPECT_EQ(ulk::ReadLanguageCode(ulk::SettingsFilePath(), QCoreApplication::applicationFilePath()),
                  "ENU");
        EXPECT_TRUE(form.ActionSetLangEN->isChecked());
        EXPECT_FALSE(form.ActionSetLangRU->isChecked());

        // Confirmed: the change goes ahead.
        OnNextModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        form.ActionSetLangRU->trigger();
        EXPECT_EQ(restarts, 1);
        EXPECT_TRUE(form.ActionSetLangRU->isChecked());
    }
    // The window that reported the work is gone: no question.
    form.ActionSetLangPL->trigger();
    // window was destroyed at the end of the block, so its probe is no longer asked and the change
    // goes straight ahead.
    EXPECT_EQ(restarts, 2);

    // A new form reads the stored PLK and checks that menu entry.
    TMainForm again({});
    EXPECT_TRUE(again.ActionSetLangPL->isChecked());
}

TEST_F(ShellTest, OpenShowsTheDatalogDialogAndOpensTheChosenFile)
{
    TMainForm form({});
    form.show();
    // The log folder is not made at start-up, so it is created here before a datalog is put in it.
    QDir().mkpath(SoftStatus.LogDir);
    const QString path = SoftStatus.LogDir + "012.345.ulk";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList opened;
    // The opener receives the chosen path instead of opening a viewer; TearDown clears it again.
    ulk::SetDatalogOpener([&](const QString &p) { opened << p; });

    OnNextModal<QFileDialog>([&](QFileDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("LogOpenDialog"));
        EXPECT_EQ(d->nameFilters(), (QStringList{"ULK datalog (*.ulk)", "All files (*)"}));
        EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("ULK datalog (*.ulk)"));
        EXPECT_EQ(d->defaultSuffix(), QStringLiteral("ulk"));
        EXPECT_EQ(QDir(d->directory()).absolutePath() + "/", SoftStatus.LogDir);
        // Typed as a user would: selectFile() leaves the focused name field
        // alone and selects in the file list only once the dialog's
        // background scan has listed the file.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(name);
        if (name)
            name->setText(QFileInfo(path).fileName());
        EXPECT_EQ(d->selectedFiles(), QStringList{path});
        // The qualified call runs QDialog's accept, which ends exec() with Accepted without going
        // through QFileDialog's own accept.
        d->QDialog::accept();
    });
    form.ActionOpen->trigger();
    EXPECT_EQ(opened, QStringList{path});

    OnNextModal<QFileDialog>([](QFileDialog *d) { d->reject(); });
    // A rejected dialog opens nothing, so the list keeps its one path.
    form.ActionOpen->trigger();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ShellTest, WithoutViewerOpeningADatalogSaysSo)
{
    TMainForm form({});
    form.show();
    QString text;
    OnNextModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        box->accept();
    });
    // With no opener set, OpenDatalog reports that it cannot open the file and names it.
    ulk::OpenDatalog("x.ulk");
    EXPECT_TRUE(text.contains("x.ulk"));

    // The stand-in discovery window keeps its client area inside the MDI frame.
    QWidget *discovery = ulk::CreateDiscoveryWindow();
    EXPECT_EQ(discovery->windowTitle(), QStringLiteral("Device Discovery"));
    QMdiSubWindow *sub = ulk::ShowMdiChild(discovery);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), form.MdiArea());
    // The window keeps its 388 by 534 size once wrapped in a sub-window.
    EXPECT_EQ(discovery->size(), QSize(388, 534));
}

TEST_F(ShellTest, StoredLanguageSelectsTheTranslation)
{
    // ENU needs no translation and XYZ has none, so neither call installs one.
    EXPECT_FALSE(ulk::InstallTranslation(*qApp, "ENU"));
    EXPECT_FALSE(ulk::InstallTranslation(*qApp, "XYZ"));
    const struct {
        const char *code, *file;
    } cases[] = {{"PLK", "&Plik"}, {"RUS", "&Файл"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(ulk::InstallTranslation(*qApp, c.code));
        {
            TMainForm form({});
            // The File menu caption shows which translation is in effect.
            EXPECT_EQ(form.ActionFile->text(), QString::fromUtf8(c.file));
        }
        // The translators are children of the application. Removing and deleting them returns to
        // English before the next case.
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}

// ULK_SCREENSHOT_DIR set: the main window with children and each menu open is
// saved there in every language, as pictures to look at.
TEST_F(ShellTest, Snapshots)
{
    const QByteArray dir = qgetenv("ULK_SCREENSHOT_DIR");
    // The test is skipped unless an output folder is given.
    if (dir.isEmpty())
        GTEST_SKIP() << "ULK_SCREENSHOT_DIR not set";
    for (const char *code : {"ENU", "PLK", "RUS"}) {
        ulk::InstallTranslation(*qApp, code);
        ASSERT_TRUE(
            ulk::WriteLanguageCode(ulk::SettingsFilePath(), QCoreApplication::applicationFilePath(), code));
        {
            TMainForm form({});
            form.show();
            AddChild(QStringLiteral("Device Discovery"), QSize(388, 534));
            AddChild(QStringLiteral("Detector 12345"), QSize(700, 450));
            QApplication::processEvents();
            const QString base = QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(code);
            form.grab().save(base + "-main.png");
            for (QAction *title : {form.ActionFile, form.ActionWindow, form.ActionLang}) {
                QMenu *menu = title->menu();
                // Each menu pops up under its title in the menu bar and is grabbed before it is
                // hidden.
                menu->popup(form.mapToGlobal(form.menuBar()->actionGeometry(title).bottomLeft()));
                QApplication::processEvents();
                menu->grab().save(base + "-" + title->objectName() + ".png");
                menu->hide();
            }
        }
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}

} // namespace
