/*
 * Streams a viewer's rows as CSV text to a sink in chunks and saves that text to a file that is
 * committed only after every write succeeded. ExportCSVLog refuses a target that is the source
 * datalog, opens the file, runs WriteLogCsv with the file as its sink, and then commits.
 * WriteLogCsv decodes each listed row through the decoder and writes only the kept columns.
 */
#include "LogCsv.h"

#include "SafeFileQt.h"

#include <QCoreApplication>

namespace ulk::datalog
{

void AppendCsvCell(std::string &out, std::string_view cell)
{
    bool quote = false;
    for (char ch : cell) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 1 to 32 cover the control characters and the blank. NUL and bytes above 127, such
        // as UTF-8 sequences, leave a cell unquoted. For example, a"b is written as "a""b".
        if ((c >= 1 && c <= 32) || c == '"' || c == ',') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out.append(cell);
        return;
    }
    out.push_back('"');
    for (char ch : cell) {
        if (ch == '"')
            out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
}

bool WriteLogCsv(const TLogRowDecoder &decoder, const TLogRowList &rows, const TLogColumnOptions &columns,
                 const TCsvSink &sink)
{
    const std::vector<int> kept = ExportColumns(columns, decoder.Store().Records32());
    // Where an event row's parameter text goes: column 4, or the first kept
    // column of the merged span when 4 is left out.
    int paramColumn = -1;
    // Takes the first column, in kept's order, that falls within 4 to 9. It stays -1 when none of
    // those is kept, and then the parameter text is dropped.
    for (int c : kept)
        if (c >= 4 && c <= 9) {
            paramColumn = c;
            break;
        }

    std::string out;
    constexpr std::size_t kChunk = 1 << 20;
    out.reserve(kChunk + 4096);
    auto line = [&](const std::array<std::string, kColumnCount> &cells, bool merged) {
        bool first = true;
        for (int c : kept) {
            if (!first)
                out.push_back(',');
            first = false;
            // Merged rows leave the other kept columns of 4 to 9 empty but still write their
            // commas, so every line has the same number of cells.
            if (merged && c == paramColumn)
                AppendCsvCell(out, cells[4]);
            else if (!(merged && c >= 4 && c <= 9))
                AppendCsvCell(out, cells[static_cast<std::size_t>(c)]);
        }
        out += "\r\n";
    };
    auto flush = [&](bool force) {
        // Writes only once 1 MiB has gathered, unless forced. The 4096 extra reserved bytes give
        // room for the line that crosses the limit.
        if (out.size() < kChunk && !force)
            return true;
        const bool ok = out.empty() || sink(out.data(), out.size());
        out.clear();
        return ok;
    };

    line(decoder.Texts().Headers, false);
    TLogRow row;
    if (rows.SR.empty()) {
        // A default row has all its cells empty, so this line holds only commas.
        line(row.Cells, false);
    } else {
        for (std::size_t i = 0; i < rows.SR.size(); ++i) {
            // The same row object is reused for every line, because Decode clears its cells each
            // time.
            decoder.Decode(static_cast<std::size_t>(rows.SR[i]), rows.Numbers[i], row);
            line(row.Cells, row.Merged);
            if (!flush(false))
                return false;
        }
    }
    return flush(true);
}

std::string CsvFileName(const std::string &chosen)
{
    const std::size_t slash = chosen.find_last_of('/');
    const std::size_t dot = chosen.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? chosen : chosen + ".csv";
}

std::string ExportCSVLog(const std::string &fileName, const TLogRowDecoder &decoder, const TLogRowList &rows,
                         const TLogColumnOptions &columns, const std::string &sourceFile)
{
    // The check comes before opening, so the source is never opened for writing.
    if (!sourceFile.empty() && ulk::SameFile(fileName, sourceFile))
        return QCoreApplication::translate(
                   "TLogCsvWriter",
                   "The CSV file \"%1\" is the datalog it is made from; choose another name.")
            .arg(QString::fromStdString(fileName))
            .toStdString();
    ulk::TSafeFile file;
    // Because of short-circuit evaluation, Commit runs only when Open and every write succeeded.
    const bool ok = file.Open(fileName) &&
                    WriteLogCsv(decoder, rows, columns,
                                [&](const char *data, std::size_t size) { return file.Write(data, size); }) &&
                    file.Commit();
    return ok ? std::string() : ulk::FileErrorText(file.Error()).toStdString();
}

} // namespace ulk::datalog
