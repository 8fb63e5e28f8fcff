#pragma once
// The discovery window: every attached cradle in a row with its detector's
// device number and the cradle's charge state; opens the detector window
// (double-click) or the preset window (Manufacturing) for a row. Created at
// start-up and kept until the program ends; it shows the application's cradle
// list, which owns every link and outlives it.
#include "CradleList.h"

#include <QWidget>

class QAction;
class QCloseEvent;
class QLabel;
class QMdiSubWindow;
class QTableWidget;
class QToolBar;
class QToolButton;

class TFindForm : public QWidget
{
    Q_OBJECT
public:
    explicit TFindForm(TCradleList &cradles, QWidget *parent = nullptr);
    ~TFindForm() override;

    TCradleList &Cradles() { return FCradles; }

    // Rescans on every activation; the first time right after start-up.
    void FormActivate();
    void CradleGridDblClick();
    void ActionRefreshExecute();
    void ActionManufacturingExecute();
    void FillGrid();

    QToolBar *ToolBar = nullptr;
    QAction *ActionRefresh = nullptr;
    QAction *ActionManufacturing = nullptr;
    QToolButton *ButtonRefresh = nullptr;
    QToolButton *ButtonManufacturing = nullptr;
    QTableWidget *CradleGrid = nullptr;
    // What to do when the grid is empty or a cradle cannot be opened.
    QLabel *HintLabel = nullptr;

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FormCreate();
    void EntriesRemoved();
    void SetCell(TConnectInfo *entry, int column, const QString &text);
    void UpdateHint();
    TConnectInfo *SelectedEntry() const;

    QAction *FManufacturingSlot = nullptr;
    TCradleList &FCradles;
    bool FActivatedOnce = false;
};
