#pragma once
// The main window: a multi-document frame holding every other window, with
// the File, Window and Language menus. Creating it sets up the data folders, restores
// its placement and reads the command-line flags into AppOptions().
#include "Language.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QMenu;
class QActionGroup;
class QMdiArea;

class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // `parameters`: the command line without the program name.
    explicit TMainForm(const QStringList &parameters, QWidget *parent = nullptr);
    ~TMainForm() override;

    void PresetLang(const QString &lang);
    // Replaces the restart after a language change (tests).
    void SetRestarter(ulk::TRestarter restarter) { FRestarter = std::move(restarter); }

    QMdiArea *MdiArea() const { return FMdiArea; }

    QAction *ActionFile = nullptr;
    QAction *ActionOpen = nullptr;
    QAction *ActionExit = nullptr;
    QAction *ActionLang = nullptr;
    QAction *ActionSetLangEN = nullptr;
    QAction *ActionSetLangPL = nullptr;
    QAction *ActionSetLangRU = nullptr;
    QAction *ActionWindow = nullptr;
    QAction *ActionCascade = nullptr;
    QAction *ActionTile = nullptr;
    QAction *ActionNextWindow = nullptr;
    QAction *ActionPreviousWindow = nullptr;
    QAction *ActionCloseWindow = nullptr;
    QAction *ActionCloseAll = nullptr;

signals:
    // The window has closed: the program ends.
    void Closed();

public slots:
    void ActionFileExecute() {}
    void ActionOpenExecute();
    void ActionExitExecute();
    void ActionLangExecute() {}
    // Lists the open windows, the active one checked.
    void ActionWindowExecute();
    void ActionSetLangENExecute() { PresetLang(QStringLiteral("ENU")); }
    void ActionSetLangPLExecute() { PresetLang(QStringLiteral("PLK")); }
    void ActionSetLangRUExecute() { PresetLang(QStringLiteral("RUS")); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void CreateMenus();
    QAction *NewAction(const QString &name, const QString &text, const QString &category);
    QMenu *NewMenu(QAction *&title, const QString &name, const QString &text, const QString &category);
    void CheckCurrentLanguage();
    void UpdateWindowActions();

    QStringList FParameters;
    QMdiArea *FMdiArea = nullptr;
    QAction *FWindowListSeparator = nullptr;
    QActionGroup *FWindowListGroup = nullptr;
    ulk::TRestarter FRestarter = ulk::StartDetached;
};
