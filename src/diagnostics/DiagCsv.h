#pragma once
// CSV texts of the diagnostics tabs. Standard library only.
#include "BattTable.h"

#include <string>
#include <vector>

namespace ulk::diag
{

// Header lines of the chart CSV files.
constexpr const char *kDbgSensorsCsvHead = "V.CO;V.O2;V.Temp;CH4;CO2;CO;O2;Temp;mV.H2S;H2S;Press;V.CHEM3;";
constexpr const char *kBattChartCsvHead = "Real cap;Cap;Aver curr;Curr;Volt;WorkTime;";

// The points of a chart's series as CSV: the head line, then one line per
// point index up to the longest series; each value in the general number
// text with `decimalSeparator`, "-" where a series has no point at that
// index, each followed by ";". Every line ends with CR LF.
std::string SeriesCsv(const std::string &head, const std::vector<std::vector<double>> &series,
                      char decimalSeparator);

// The battery table as CSV: UTF-8 with byte-order mark, every row (the head
// row too) as one line of comma-separated cells, an empty cell as "".
// Lines end with CR LF.
std::string BattTableCsv(const std::vector<TBattRow> &rows);

} // namespace ulk::diag
