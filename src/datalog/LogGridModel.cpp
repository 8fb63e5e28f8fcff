/*
 * Serves the datalog grid view from a decoder and a row list it does not own, decoding a record
 * only when one of its cells is asked for. Cell keeps the last decoded row's sixteen texts, so the
 * view's run of requests for one row costs one decode. ResetGrid and SetRows drop that cache
 * together with the pointers. Grid rows, used by marking and GridCell, are model rows plus one,
 * because grid row 0 is the header.
 */
#include "LogGridModel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace ulk::datalog
{

TLogGridModel::TLogGridModel(QObject *parent) : QAbstractTableModel(parent), FTexts(TLogTexts::Current()) {}

void TLogGridModel::ResetGrid(int columnCount)
{
    beginResetModel();
    FDecoder = nullptr;
    FRows = nullptr;
    // Kept within 1 to 16: 20 becomes 16, 0 becomes 1.
    FColumnCount = std::clamp(columnCount, 1, kColumnCount);
    FCachedRow = -1;
    endResetModel();
}

void TLogGridModel::SetRows(const TLogRowDecoder *decoder, const TLogRowList *rows)
{
    beginResetModel();
    FDecoder = decoder;
    FRows = rows;
    // The cached row belongs to the old rows and must not be served again.
    FCachedRow = -1;
    if (decoder)
        FTexts = decoder->Texts();
    endResetModel();
}

bool TLogGridModel::RowMerged(int row) const
{
    if (!FDecoder || !FRows || row < 0 || row >= FRows->Size())
        return false;
    const TLogUserAll &store = FDecoder->Store();
    const std::uint8_t type = store.Type(static_cast<std::size_t>(FRows->SR[static_cast<std::size_t>(row)]));
    // Types from 1 up to the last type of the file's record size are events; measurements (type 0)
    // and types beyond the last are not merged.
    return type >= 1 && type <= (store.Records32() ? kLastType32 : kLastType29);
}

const QString &TLogGridModel::Cell(int row, int column) const
{
    static const QString empty;
    if (!FDecoder || !FRows || row < 0 || row >= FRows->Size() || column < 0 || column >= kColumnCount)
        return empty;
    // Only a change of row decodes; the sixteen cells become QStrings once per decode and are
    // handed out by reference.
    if (row != FCachedRow) {
        const auto i = static_cast<std::size_t>(row);
        FDecoder->Decode(static_cast<std::size_t>(FRows->SR[i]), FRows->Numbers[i], FRow);
        for (int c = 0; c < kColumnCount; ++c)
            FCells[static_cast<std::size_t>(c)] =
                QString::fromStdString(FRow.Cells[static_cast<std::size_t>(c)]);
        FCachedRow = row;
    }
    return FCells[static_cast<std::size_t>(column)];
}

QString TLogGridModel::GridCell(int gridRow, int column) const
{
    if (gridRow == 0)
        return HeaderText(column);
    return Cell(gridRow - 1, column);
}

QString TLogGridModel::HeaderText(int column) const
{
    if (column < 0 || column >= kColumnCount)
        return {};
    return QString::fromStdString(FTexts.Headers[static_cast<std::size_t>(column)]);
}

int TLogGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // At least one row, so an empty grid still shows one blank row under the header.
    return std::max(1, ShownRecords());
}

int TLogGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FColumnCount;
}

Qt::Alignment TLogGridModel::ColumnAlignment(int column, int columnCount)
{
    if (column == 1 || column == 2)
        return Qt::AlignCenter;
    // Columns 1 and 2 are centred; 3, and in a grid of ten or more columns also 10 and 11, are
    // left-aligned; all others right-aligned.
    if (column == 3 || (columnCount >= 10 && (column == 10 || column == 11)))
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

QVariant TLogGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(index.column(), FColumnCount));
    case Qt::BackgroundRole:
        // The marked rows stand out, not only in the status bar.
        return Marked(index.row() + 1) ? QVariant(QBrush(QColor(255, 236, 160))) : QVariant();
    default:
        return {};
    }
}

void TLogGridModel::SetMarked(std::optional<std::pair<int, int>> gridRows)
{
    const auto old = FMarked;
    FMarked = gridRows;
    // Repaint the rows that were or now are marked.
    for (const auto &range : {old, FMarked})
        if (range && rowCount() > 0) {
            const int top = std::clamp(range->first - 1, 0, rowCount() - 1);
            const int bottom = std::clamp(range->second - 1, 0, rowCount() - 1);
            emit dataChanged(index(top, 0), index(bottom, columnCount() - 1), {Qt::BackgroundRole});
        }
}

bool TLogGridModel::Marked(int gridRow) const
{
    // Inclusive at both ends.
    return FMarked && gridRow >= FMarked->first && gridRow <= FMarked->second;
}

QVariant TLogGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers stay empty.
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return HeaderText(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

} // namespace ulk::datalog
