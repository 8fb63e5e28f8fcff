#pragma once
// The coefficient tables of the Metrology tab: two columns, the row label
// (fixed) and the value text (editable).
#include "CoefRows.h"

#include <QStringList>

class QTableWidget;

// Labels into column 0, empty value cells; the hidden O2 row gets height 0
// and its value cell cannot be selected or edited.
void SetupCoefGrid(QTableWidget *grid, ulk::CoefTable table);
// Column 1 from the row texts.
void FillCoefGrid(QTableWidget *grid, const std::vector<std::string> &texts);
// Column 1 as texts, row 0 first.
std::vector<std::string> CoefGridTexts(const QTableWidget *grid);
