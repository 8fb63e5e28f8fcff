/*
 * Builds the application's main window: an MDI area registered for other windows through
 * SetMdiArea, and the File, Window and Language menus whose actions drive it. Start-up runs
 * through FormCreate, which prepares the data folders, restores the saved placement and parses the
 * command-line options. Closing saves the placement and emits Closed. A language change stores the
 * new code, saves the placement and starts a new process through FRestarter before this window
 * closes.
 */
#include "MainForm.h"

#include "AppState.h"
#include "BusyWork.h"
#include "DataFolders.h"
#include "MdiHost.h"
#include "SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>

namespace
{
// The key under which the window placement is loaded and saved; it is also the window's object
// name.
const QString FormName = QStringLiteral("MainForm");
}

TMainForm::TMainForm(const QStringList &parameters, QWidget *parent)
    : QMainWindow(parent), FParameters(parameters)
{
    setObjectName(FormName);
    setWindowTitle(tr("ULKVazu5 1.4.11"));
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(FMdiArea);
    // Registers this area globally; the destructor unregisters it only while it is still the
    // registered one.
    ulk::SetMdiArea(FMdiArea);
    CreateMenus();
    // The client area below the menu bar has its designed size.
    resize(970, 501 + menuBar()->sizeHint().height());
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Another area may have been registered in the meantime; that one is left in place.
    if (ulk::MdiArea() == FMdiArea)
        ulk::SetMdiArea(nullptr);
}

QAction *TMainForm::NewAction(const QString &name, const QString &text, const QString &category)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    // Each action carries a Category property holding its menu's translated title.
    action->setProperty("Category", category);
    return action;
}

QMenu *TMainForm::NewMenu(QAction *&title, const QString &name, const QString &text, const QString &category)
{
    // The menu titles are actions of their own, as the entries are.
    auto *menu = new QMenu(this);
    // The title is the QMenu's own menuAction, so it belongs to the menu and is not created here.
    title = menu->menuAction();
    title->setText(text);
    title->setObjectName(name);
    title->setProperty("Category", category);
    return menu;
}

void TMainForm::CreateMenus()
{
    const QString file = tr("File");
    const QString window = tr("Window");
    const QString language = tr("Language");

    QMenu *fileMenu = NewMenu(ActionFile, QStringLiteral("ActionFile"), tr("&File"), file);
    ActionOpen = NewAction(QStringLiteral("ActionOpen"), tr("&Open"), file);
    ActionOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ActionExit = NewAction(QStringLiteral("ActionExit"), tr("&Exit"), file);
    ActionExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    fileMenu->addAction(ActionOpen);
    fileMenu->addSeparator();
    fileMenu->addAction(ActionExit);

    QMenu *langMenu = NewMenu(ActionLang, QStringLiteral("ActionLang"), tr("&Language"), language);
    // Each language under its own name, whatever the language of the window.
    ActionSetLangEN = NewAction(QStringLiteral("ActionSetLangEN"), QStringLiteral("&English"), language);
    ActionSetLangPL = NewAction(QStringLiteral("ActionSetLangPL"), QStringLiteral("&Polski"), language);
    ActionSetLangRU = NewAction(QStringLiteral("ActionSetLangRU"),
                                QStringLiteral("&\u0420\u0443\u0441\u0441\u043a\u0438\u0439"), language);
    // The group makes the three language entries exclusive, so checking one unchecks the others.
    auto *langGroup = new QActionGroup(this);
    for (QAction *a : {ActionSetLangEN, ActionSetLangPL, ActionSetLangRU}) {
        a->setCheckable(true);
        langGroup->addAction(a);
        langMenu->addAction(a);
    }
    // The check marks show the stored code, which applies from the next start and is not
    // necessarily the running translation.
    CheckCurrentLanguage();

    QMenu *windowMenu = NewMenu(ActionWindow, QStringLiteral("ActionWindow"), tr("&Window"), window);
    ActionCascade = NewAction(QStringLiteral("ActionCascade"), tr("&Cascade"), window);
    ActionTile = NewAction(QStringLiteral("ActionTile"), tr("&Tile"), window);
    ActionNextWindow = NewAction(QStringLiteral("ActionNextWindow"), tr("Ne&xt"), window);
    ActionNextWindow->setShortcut(QKeySequence::NextChild);
    ActionPreviousWindow = NewAction(QStringLiteral("ActionPreviousWindow"), tr("Pre&vious"), window);
    ActionPreviousWindow->setShortcut(QKeySequence::PreviousChild);
    ActionCloseWindow = NewAction(QStringLiteral("ActionCloseWindow"), tr("C&lose"), window);
    ActionCloseWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    ActionCloseAll = NewAction(QStringLiteral("ActionCloseAll"), tr("Close &All"), window);
    windowMenu->addActions({ActionCascade, ActionTile});
    windowMenu->addSeparator();
    windowMenu->addActions({ActionNextWindow, ActionPreviousWindow});
    windowMenu->addSeparator();
    windowMenu->addActions({ActionCloseWindow, ActionCloseAll});
    // Marks where the open-window list starts; ActionWindowExecute adds its entries after it and
    // hides it while no window is open.
    FWindowListSeparator = windowMenu->addSeparator();
    FWindowListGroup = new QActionGroup(this);

    menuBar()->addMenu(fileMenu);
    menuBar()->addMenu(windowMenu);
    menuBar()->addMenu(langMenu);
    // Shortcuts work while the menus are closed.
    addActions({ActionOpen, ActionExit, ActionNextWindow, ActionPreviousWindow, ActionCloseWindow});

    connect(fileMenu, &QMenu::aboutToShow, this, &TMainForm::ActionFileExecute);
    connect(langMenu, &QMenu::aboutToShow, this, &TMainForm::ActionLangExecute);
    connect(windowMenu, &QMenu::aboutToShow, this, &TMainForm::ActionWindowExecute);
    connect(ActionOpen, &QAction::triggered, this, &TMainForm::ActionOpenExecute);
    connect(ActionExit, &QAction::triggered, this, &TMainForm::ActionExitExecute);
    connect(ActionSetLangEN, &QAction::triggered, this, &TMainForm::ActionSetLangENExecute);
    connect(ActionSetLangPL, &QAction::triggered, this, &TMainForm::ActionSetLangPLExecute);
    connect(ActionSetLangRU, &QAction::triggered, this, &TMainForm::ActionSetLangRUExecute);
    connect(ActionCascade, &QAction::triggered, FMdiArea, &QMdiArea::cascadeSubWindows);
    connect(ActionTile, &QAction::triggered, FMdiArea, &QMdiArea::tileSubWindows);
    connect(ActionNextWindow, &QAction::triggered, FMdiArea, &QMdiArea::activateNextSubWindow);
    connect(ActionPreviousWindow, &QAction::triggered, FMdiArea, &QMdiArea::activatePreviousSubWindow);
    connect(ActionCloseWindow, &QAction::triggered, FMdiArea, &QMdiArea::closeActiveSubWindow);
    connect(ActionCloseAll, &QAction::triggered, FMdiArea, &QMdiArea::closeAllSubWindows);
    // Refreshed whenever the active sub-window changes; the Window menu also refreshes them each
    // time it opens.
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateWindowActions);
    UpdateWindowActions();
}

void TMainForm::CheckCurrentLanguage()
{
    const QString code =
        ulk::ReadLanguageCode(ulk::SettingsFilePath(), QCoreApplication::applicationFilePath());
    // Any code other than PLK and RUS, including the "ENU" returned when none is stored, checks
    // English.
    ActionSetLangEN->setChecked(code != QLatin1String("PLK") && code != QLatin1String("RUS"));
    ActionSetLangPL->setChecked(code == QLatin1String("PLK"));
    ActionSetLangRU->setChecked(code == QLatin1String("RUS"));
}

void TMainForm::UpdateWindowActions()
{
    const QList<QMdiSubWindow *> windows = FMdiArea->subWindowList();
    const bool any = !windows.isEmpty();
    for (QAction *a : {ActionCascade, ActionTile, ActionCloseAll})
        a->setEnabled(any);
    ActionCloseWindow->setEnabled(FMdiArea->activeSubWindow() != nullptr);
    // Next and Previous need at least two windows. Close needs an active one, which can be missing
    // even while windows are open.
    ActionNextWindow->setEnabled(windows.size() > 1);
    ActionPreviousWindow->setEnabled(windows.size() > 1);
}

void TMainForm::ActionWindowExecute()
{
    UpdateWindowActions();
    QMenu *menu = ActionWindow->menu();
    // Deleting the previous list's actions also removes them from the menu, so the list is rebuilt
    // on every opening.
    for (QAction *a : FWindowListGroup->actions())
        delete a;
    const QList<QMdiSubWindow *> windows = FMdiArea->subWindowList();
    FWindowListSeparator->setVisible(!windows.isEmpty());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows[i];
        QString title = sub->windowTitle();
        // Doubling '&' keeps it literal: "A&B" as the first window becomes "&1 A&&B", shown as "1
        // A&B" with 1 as the mnemonic. From the tenth window on, no mnemonic is added.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                   : QStringLiteral("%1 %2").arg(i + 1).arg(title);
        auto *a = new QAction(text, FWindowListGroup);
        a->setCheckable(true);
        a->setChecked(sub == FMdiArea->activeSubWindow());
        // The QPointer becomes null once the sub-window is destroyed, so a stale entry does
        // nothing.
        connect(a, &QAction::triggered, FMdiArea, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                FMdiArea->setActiveSubWindow(sub);
        });
        menu->addAction(a);
    }
}

void TMainForm::FormCreate()
{
    // The options are filled from the same parameters that are kept for a restart.
    ulk::SetupDataFolders(SoftStatus, ulk::GetLocalAppDataFolder(), QCoreApplication::applicationDirPath());
    ulk::LoadFormPlacement(FormName, this);
    AppOptions() = ParseCommandLine(FParameters);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    ulk::SaveFormPlacement(FormName, this);
    // Always accepts, so closing the main window is never refused here.
    event->accept();
    emit Closed();
}

void TMainForm::ActionExitExecute()
{
    close();
}

void TMainForm::ActionOpenExecute()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("LogOpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("ULK datalog (*.ulk)"), tr("All files (*)")});
    dialog.selectNameFilter(dialog.nameFilters().first());
    dialog.setDefaultSuffix(QStringLiteral("ulk"));
    // Opens in the log folder prepared by SetupDataFolders.
    dialog.setDirectory(SoftStatus.LogDir);
    // Cancel or an empty selection opens nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ulk::OpenDatalog(dialog.selectedFiles().first());
}

void TMainForm::PresetLang(const QString &lang)
{
    // The check marks follow the stored language, whatever happens below.
    const auto recheck = qScopeGuard([this] { CheckCurrentLanguage(); });
    // The restart would cut a download or a programming run short.
    if (ulk::AnyWorkRunning() &&
        QMessageBox::question(this, windowTitle(),
                              tr("A download or a programming run is in progress. Changing the "
                                 "language restarts the program and stops it.\n"
                                 "Change the language now?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString program = QCoreApplication::applicationFilePath();
    // On a write failure nothing restarts and the previous code stays stored.
    if (!ulk::WriteLanguageCode(ulk::SettingsFilePath(), program, lang)) {
        QMessageBox::critical(this, windowTitle(),
                              tr("Unable to create registry key Software\\Embarcadero\\Locales"),
                              QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    // The new process reads the placement at once: store it before starting it.
    ulk::SaveFormPlacement(FormName, this);
    const ulk::TRestartRequest request{program, FParameters};
    // On success this window closes and the new process starts with the stored code; on failure
    // this window stays open.
    if (!FRestarter(request)) {
        // Quitting now would leave the user without the program.
        QMessageBox::critical(this, windowTitle(),
                              tr("Unable to start %1%2 again.\nThe new language applies at the next start.")
                                  .arg(request.Program, request.ParameterText()));
        return;
    }
    // Closing runs closeEvent, which saves the placement again and emits Closed.
    close();
}
