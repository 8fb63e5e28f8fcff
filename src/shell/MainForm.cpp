#include "MainForm.h"

#include "AppState.h"
#include "DataFolders.h"
#include "MdiHost.h"
#include "SettingsStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace
{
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
    ulk::SetMdiArea(FMdiArea);
    CreateMenus();
    resize(970, 501);
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (ulk::MdiArea() == FMdiArea)
        ulk::SetMdiArea(nullptr);
}

QAction *TMainForm::NewAction(const QString &name, const QString &text, const QString &category)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setProperty("Category", category);
    return action;
}

void TMainForm::CreateMenus()
{
    const QString file = tr("File");
    const QString language = tr("Language");

    // The menu titles are actions of their own, as the entries are.
    QMenu *fileMenu = new QMenu(this);
    ActionFile = fileMenu->menuAction();
    ActionFile->setText(tr("&File"));
    ActionFile->setObjectName(QStringLiteral("ActionFile"));
    ActionFile->setProperty("Category", file);
    ActionOpen = NewAction(QStringLiteral("ActionOpen"), tr("&Open"), file);
    ActionExit = NewAction(QStringLiteral("ActionExit"), tr("&Exit"), file);
    fileMenu->addAction(ActionOpen);
    fileMenu->addSeparator();
    fileMenu->addAction(ActionExit);

    QMenu *langMenu = new QMenu(this);
    ActionLang = langMenu->menuAction();
    ActionLang->setText(tr("&Language"));
    ActionLang->setObjectName(QStringLiteral("ActionLang"));
    ActionLang->setProperty("Category", language);
    ActionSetLangEN = NewAction(QStringLiteral("ActionSetLangEN"), tr("&English"), language);
    ActionSetLangPL = NewAction(QStringLiteral("ActionSetLangPL"), tr("&Polish"), language);
    ActionSetLangRU = NewAction(QStringLiteral("ActionSetLangRU"), tr("&Russian"), language);
    langMenu->addAction(ActionSetLangEN);
    langMenu->addAction(ActionSetLangPL);
    langMenu->addAction(ActionSetLangRU);

    menuBar()->addMenu(fileMenu);
    menuBar()->addMenu(langMenu);

    connect(fileMenu, &QMenu::aboutToShow, this, &TMainForm::ActionFileExecute);
    connect(langMenu, &QMenu::aboutToShow, this, &TMainForm::ActionLangExecute);
    connect(ActionOpen, &QAction::triggered, this, &TMainForm::ActionOpenExecute);
    connect(ActionExit, &QAction::triggered, this, &TMainForm::ActionExitExecute);
    connect(ActionSetLangEN, &QAction::triggered, this, &TMainForm::ActionSetLangENExecute);
    connect(ActionSetLangPL, &QAction::triggered, this, &TMainForm::ActionSetLangPLExecute);
    connect(ActionSetLangRU, &QAction::triggered, this, &TMainForm::ActionSetLangRUExecute);
}

void TMainForm::FormCreate()
{
    ulk::SetupDataFolders(SoftStatus, ulk::GetLocalAppDataFolder(), QCoreApplication::applicationDirPath());
    ulk::LoadFormPlacement(FormName, this);
    AppOptions() = ParseCommandLine(FParameters);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    ulk::SaveFormPlacement(FormName, this);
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
    dialog.setDirectory(SoftStatus.LogDir);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ulk::OpenDatalog(dialog.selectedFiles().first());
}

void TMainForm::PresetLang(const QString &lang)
{
    const QString program = QCoreApplication::applicationFilePath();
    if (!ulk::WriteLanguageCode(ulk::SettingsFilePath(), program, lang)) {
        QMessageBox::critical(this, windowTitle(),
                              tr("Unable to create registry key Software\\Embarcadero\\Locales"),
                              QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    // The new process reads the placement at once: store it before starting it.
    ulk::SaveFormPlacement(FormName, this);
    const ulk::TRestartRequest request{program, FParameters};
    if (!FRestarter(request)) {
        // Quitting now would leave the user without the program.
        QMessageBox::critical(this, windowTitle(),
                              tr("Unable to start %1%2 again.\nThe new language applies at the next start.")
                                  .arg(request.Program, request.ParameterText()));
        return;
    }
    close();
}
