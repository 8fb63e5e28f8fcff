#pragma once
// The datalog viewer: one datalog file as a grid with one row per record, the
// filter and Show boxes on the left, marks, chart and CSV export. Rows are
// decoded on demand by TLogGridModel.
#include "AppState.h"
#include "LogDecoder.h"
#include "LogGridModel.h"
#include "LogStore.h"
#include "LogView.h"
#include "WindowMessages.h"

#include <QMessageBox>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTableView;
class QToolBar;

class TChartForm;

class TLogUserForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLogUserForm(QWidget *parent = nullptr);
    ~TLogUserForm() override;

    // A new viewer shown as a child of the main window, loading `FileName`
    // (File/Open and the end of every download).
    static TLogUserForm *OpenInNewWindow(const QString &FileName);

    // Loads a datalog into this window and shows all its records; false (and
    // the failure's message) when the file cannot be loaded.
    bool OpenLogFile(const QString &FileName);

    // Marks: grid rows (row 0 is the header), -1 = not set.
    int FirstM() const { return FMarks.FirstM; }
    int LastM() const { return FMarks.LastM; }
    const ulk::datalog::TLogRowList &SR() const { return FRows; }
    const ulk::datalog::TLogUserAll &Log_UserAll() const { return FLog.Log_UserAll; }
    std::uint16_t Log_DevNum() const { return FLog.Log_DevNum; }
    int Log_TotalRecords() const { return FLog.Log_TotalRecords; }
    // The grid's cell text (row 0 = header) and its column count.
    QString Cell(int gridRow, int column) const;
    int GridRowCount() const;
    int GridColumnCount() const;
    QString PanelText(int panel) const;

    // Columns and gases as the Export writes them.
    ulk::datalog::TLogColumnOptions ColumnOptions() const;

    // Test and tool hooks: the name chosen in the CSV save dialog (empty =
    // cancelled) and where message boxes go.
    using FileNameHook = std::function<QString()>;
    void SetSaveFileNameHook(FileNameHook hook) { FSaveFileName = std::move(hook); }
    using MessageSink = ulk::TMessageSink;
    void SetMessageSink(MessageSink sink) { FMessages.SetSink(std::move(sink)); }
    // The last chart window opened by ActionChart.
    TChartForm *LastChart() const { return FLastChart; }

    // Actions.
    QAction *ActionApplyFilter = nullptr;
    QAction *ActionClearSelection = nullptr;
    QAction *ActionMarkSelected = nullptr;
    QAction *ActionMarkFirst = nullptr;
    QAction *ActionMarkLast = nullptr;
    QAction *ActionChart = nullptr;
    QAction *ActionExport = nullptr;

    // Controls.
    QTableView *LogStringGrid = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QCheckBox *, ulk::datalog::kFilterBoxCount> FilterBoxes{};
    QCheckBox *ShowCH4Log = nullptr, *ShowCO2Log = nullptr, *ShowCOLog = nullptr, *ShowO2Log = nullptr,
              *ShowH2SLog = nullptr;

    void ActionApplyFilterExecute();
    void ActionClearSelectionExecute();
    void ActionMarkSelectedExecute();
    void ActionMarkFirstExecute();
    void ActionMarkLastExecute();
    void ActionChartExecute();
    void ActionExportExecute();
    void FilterChangeFilter();
    void ShowGasLogClick(ulk::datalog::TGas gas);

private:
    void BuildUi();
    void CreateActions();
    QCheckBox *ShowBox(ulk::datalog::TGas gas) const;
    void SetPanel(int panel, const QString &text);
    void ResetGrid();
    void BuildList(bool filtered);
    void FillGrid();
    void ApplyGasOptions();
    void ShowMarks();
    int CurrentGridRow() const;
    void Message(QMessageBox::Icon icon, const QString &text);
    std::array<int, ulk::datalog::kColumnCount> ColumnWidths() const;
    void SetColumnWidths(const std::array<int, ulk::datalog::kColumnCount> &widths);

    ulk::datalog::TLogData FLog;
    std::string FFileName; // the open datalog: an export never replaces it
    std::unique_ptr<ulk::datalog::TLogRowDecoder> FDecoder;
    ulk::datalog::TLogRowList FRows;
    ulk::datalog::TLogMarks FMarks;
    ulk::datalog::TShowBoxWidths FShowWidths;
    ulk::datalog::TLogGridModel *FModel = nullptr;
    int FColumnCount = ulk::datalog::kColumnCount;
    bool FLoaded = false;
    std::array<QLabel *, 3> FPanels{};
    QLabel *FEmptyHint = nullptr;
    QMenu *FGridMenu = nullptr;
    FileNameHook FSaveFileName;
    ulk::TWindowMessages FMessages;
    TChartForm *FLastChart = nullptr;
};
