#pragma once
// The viewer's CSV export: one line per grid row, header first, "," between
// cells, CR LF after every line, UTF-8 without byte-order mark.
#include "LogDecoder.h"
#include "LogView.h"

#include <functional>
#include <string>
#include <string_view>

namespace ulk::datalog
{

// Appends a cell, in double quotes (inner quotes doubled) when it holds a
// blank, a control character, a double quote or a comma.
void AppendCsvCell(std::string &out, std::string_view cell);

// Receives the CSV text in pieces; returns false to stop on a write error.
using TCsvSink = std::function<bool(const char *data, std::size_t size)>;

// Writes the header row and every row of `rows`; an empty list writes the
// header and one empty row, as the grid shows it. Columns of hidden gases are
// left out; an event row whose parameter column 4 is left out gets its
// parameter text in the first kept column of the merged span 4 to 9.
bool WriteLogCsv(const TLogRowDecoder &decoder, const TLogRowList &rows, const TLogColumnOptions &columns,
                 const TCsvSink &sink);

// The chosen name as saved: unchanged when its file name has an extension,
// else with ".csv" appended.
std::string CsvFileName(const std::string &chosen);

// ExportCSVLog: writes the file whole or not at all, replacing an existing
// one; a failed export leaves the old file as it was. A file name that leads
// to `sourceFile` (the datalog the rows come from) is refused. Returns an
// empty text on success, else the message for the user.
std::string ExportCSVLog(const std::string &fileName, const TLogRowDecoder &decoder, const TLogRowList &rows,
                         const TLogColumnOptions &columns, const std::string &sourceFile = {});

} // namespace ulk::datalog
