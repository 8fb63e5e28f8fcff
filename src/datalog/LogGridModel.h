#pragma once
// The datalog grid's model: one row per shown record, decoded only when the
// view asks for it, so that a full datalog opens without building its cell
// texts. Model row i is grid row i + 1 (grid row 0 is the header).
#include "LogDecoder.h"
#include "LogView.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace ulk::datalog
{

class TLogGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TLogGridModel(QObject *parent = nullptr);

    // Header and one empty row with `columnCount` columns.
    void ResetGrid(int columnCount);
    // Shows `rows` decoded by `decoder`; both must outlive the next reset.
    void SetRows(const TLogRowDecoder *decoder, const TLogRowList *rows);

    int ShownRecords() const { return FRows ? FRows->Size() : 0; }
    // Grid rows (row 0 = header) drawn as marked, first to last; none when empty.
    void SetMarked(std::optional<std::pair<int, int>> gridRows);
    bool Marked(int gridRow) const;
    // Cells 4 to 9 of the model row are one merged cell (event rows).
    bool RowMerged(int row) const;
    // Text of a cell of the grid (row 0 = header).
    QString GridCell(int gridRow, int column) const;
    QString HeaderText(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static Qt::Alignment ColumnAlignment(int column, int columnCount);

private:
    const QString &Cell(int row, int column) const;

    TLogTexts FTexts;
    const TLogRowDecoder *FDecoder = nullptr;
    const TLogRowList *FRows = nullptr;
    int FColumnCount = kColumnCount;
    // The last decoded row: the view asks for a row's cells one after another.
    std::optional<std::pair<int, int>> FMarked;
    mutable int FCachedRow = -1;
    mutable TLogRow FRow;
    mutable std::array<QString, kColumnCount> FCells;
};

} // namespace ulk::datalog
