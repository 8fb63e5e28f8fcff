/*
 * Builds the CSV texts of the diagnostics tabs: SeriesCsv writes chart series side by side, one
 * line per point index, and BattTableCsv writes the battery table as comma-separated lines.
 */
#include "DiagCsv.h"

#include "TextHelpers.h"

#include <algorithm>

namespace ulk::diag
{

std::string SeriesCsv(const std::string &head, const std::vector<std::vector<double>> &series,
                      char decimalSeparator)
{
    // The longest series sets the line count and shorter ones are padded with "-"; with no points
    // at all only the head line is written.
    std::size_t n = 0;
    for (const auto &s : series)
        n = std::max(n, s.size());
    std::string out = head + "\r\n";
    for (std::size_t j = 0; j < n; ++j) {
        for (const auto &s : series) {
            out += j < s.size() ? GeneralNumberText(s[j], decimalSeparator) : std::string("-");
            out += ';';
        }
        out += "\r\n";
    }
    return out;
}

std::string BattTableCsv(const std::vector<TBattRow> &rows)
{
    std::string out = "\xEF\xBB\xBF";
    for (const TBattRow &row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                out += ',';
            out += row[c].empty() ? std::string("\"\"") : row[c];
        }
        out += "\r\n";
    }
    return out;
}

} // namespace ulk::diag
