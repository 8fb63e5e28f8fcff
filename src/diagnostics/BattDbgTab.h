#pragma once
// The "Debug batt" tab of the manufacturing page: polls the battery fuel
// gauge (code 37), charts it, lights its flags, names the charge state and
// keeps a table that gains a row whenever the flags or the state change.
#include "BattTable.h"
#include "LiveChart.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QTableView;
class TDeviceForm;

namespace ulk::diag
{

class TPoller;

// The battery table as the grid shows it: row 0 of the table is the header.
class TBattTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TBattTableModel(const TBattTable &table, QObject *parent)
        : QAbstractTableModel(parent), FTable(table)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // After the table changed; `rowsBefore` is its row count before.
    void TableChanged(int rowsBefore);
    void TableReset();

private:
    const TBattTable &FTable;
};

class TBattDbgTab : public QWidget
{
    Q_OBJECT
public:
    // Series of ChartDbgBatt, in chart order (also the columns of Export Chart).
    enum { sRealCap, sCap, sAverCurr, sCurr, sVolt, sWorkTime, kSeriesCount };

    TBattDbgTab(TDeviceForm &form, QWidget *page);

    void OnAnswer(const QByteArray &packet);
    void ActionBattAddExecute();
    void ActionBattClearExecute();
    // Export: the chart as name + ".emf", the table as name + ".csv".
    void ActionBattExportExecute();
    // Export Chart: the chart's points as name + ".csv".
    void ActionBattExportChartExecute();

    const TBattTable &Table() const { return FTable; }

    QTableView *BattDbgStringGrid = nullptr;
    TLiveChart *ChartDbgBatt = nullptr;
    std::array<QLabel *, 6> FlagLabels{}; // CHGTF, AEF, SEF, LEARNF, UVF, PORF
    QLabel *StateLabel = nullptr;
    QAction *ActionBattAdd = nullptr, *ActionBattClear = nullptr, *ActionBattGet = nullptr,
            *ActionBattPoll = nullptr, *ActionBattStop = nullptr, *ActionBattExport = nullptr,
            *ActionBattExportChart = nullptr;
    TPoller *Poller = nullptr;

private:
    static TBattRow Heads();

    TDeviceForm &FForm;
    TBattTable FTable;
    TBattTableModel *FModel = nullptr;
};

} // namespace ulk::diag
