/*
 * Builds and reads the two-column coefficient grids. SetupCoefGrid sizes a QTableWidget to the row
 * labels of one table. It puts label cells in column 0 that cannot be selected or edited, and
 * empty value cells in column 1. It then fixes the widget to exactly the height of its rows.
 * FillCoefGrid writes value texts into column 1 and CoefGridTexts reads them back, so
 * SetupCoefGrid must run first: the fill dereferences each column-1 item without checking it.
 */
#include "CoefTables.h"

#include <QHeaderView>
#include <QTableWidget>

namespace
{

QTableWidgetItem *LabelItem(std::string_view label)
{
    auto *item = new QTableWidgetItem(QString::fromUtf8(label.data(), qsizetype(label.size())));
    // With ItemIsEnabled alone, the label cell can be neither selected nor edited, and the button
    // brush sets it apart from the value cells.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QPalette().brush(QPalette::Button));
    return item;
}

} // namespace

void SetupCoefGrid(QTableWidget *grid, ulk::CoefTable table)
{
    const auto labels = ulk::CoefLabels(table);
    grid->setColumnCount(2);
    grid->setRowCount(int(labels.size()));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The minimum section size must drop to 0 first, or the O2 hidden row below could not be given
    // height 0.
    grid->verticalHeader()->setMinimumSectionSize(0);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setColumnWidth(0, 64);
    grid->setColumnWidth(1, 130);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < int(labels.size()); ++row) {
        grid->setItem(row, 0, LabelItem(labels[row]));
        grid->setItem(row, 1, new QTableWidgetItem(QString()));
    }
    // The hidden O2 row still holds a value cell, so Fill and CoefGridTexts keep one text per
    // label row even though the user never sees it.
    if (table == ulk::CoefTable::O2) {
        grid->setRowHeight(ulk::kCoefO2HiddenRow, 0);
        grid->item(ulk::kCoefO2HiddenRow, 1)->setFlags(Qt::ItemIsEnabled);
    }
    // Headers are hidden, so the height is only the rows plus two frames; for example, five
    // 20-pixel rows and a 1-pixel frame give 102. The scroll bars are turned off so they take no
    // space inside the fixed size.
    int height = 2 * grid->frameWidth();
    for (int row = 0; row < grid->rowCount(); ++row)
        height += grid->rowHeight(row);
    grid->setFixedSize(64 + 130 + 2 * grid->frameWidth(), height);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FillCoefGrid(QTableWidget *grid, const std::vector<std::string> &texts)
{
    // Stops at whichever is shorter: extra texts are ignored, and rows beyond the texts keep their
    // old value.
    for (int row = 0; row < grid->rowCount() && row < int(texts.size()); ++row)
        grid->item(row, 1)->setText(QString::fromStdString(texts[std::size_t(row)]));
}

std::vector<std::string> CoefGridTexts(const QTableWidget *grid)
{
    std::vector<std::string> texts;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, 1);
        // A missing cell reads as an empty string, so the result always has exactly one entry per
        // row.
        texts.push_back(item ? item->text().toStdString() : std::string());
    }
    return texts;
}
