/*
 * Tests the CSV export of decoded datalog rows: the quoting of single cells, the whole text with
 * its header and CRLF line ends, which columns drop out when gases are hidden or not selected, the
 * empty list, the file-name extension rule and writing to disk. Most tests build the same
 * two-record store with Sample, turn it into rows with BuildRowList, and render them through Csv,
 * which gathers whatever WriteLogCsv passes to its sink.
 */
#include "LogCsv.h"
#include "LogFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

// Device time of the first sample record; the second record is one second later, so the two rows
// show 22:13:20 and 22:13:21.
constexpr std::uint32_t kT = 1700000000;

// Renders rows with a decoder of version 1 and a sink that appends each chunk and returns true; if
// WriteLogCsv reports failure the EXPECT_TRUE fails the test, but the text gathered so far is
// still returned.
std::string Csv(const TLogUserAll &s, const TLogRowList &rows, const TLogColumnOptions &o)
{
    TLogRowDecoder dec(s, 1);
    std::string out;
    EXPECT_TRUE(WriteLogCsv(dec, rows, o, [&](const char *d, std::size_t n) {
        out.append(d, n);
        return true;
    }));
    return out;
}

// Turns on all five GasOption flags; ShowBox keeps its defaults, which the whole-export test shows
// leave every gas column in.
TLogColumnOptions AllShown()
{
    TLogColumnOptions o;
    o.GasOption = {true, true, true, true, true};
    return o;
}

// A measurement and a charge event in a 32-byte store.
TLogUserAll Sample()
{
    // H2SFlag 1 makes the decoder read the records below as 32-byte records.
    TLogUserAll s;
    s.H2SFlag = 1;
    s.Append(Rec(32, 0, kT)
                 .U16(5, 150)
                 .U16(7, 40)
                 .U16(9, 12)
                 .U16(11, 209)
                 .U16(13, 5)
                 .U32(22, 101325)
                 .U16(17, 235)
                 .U8(26, 1)
                 .U16(15, 90)
                 .U8(21, 190)
                 .U16(19, 77)
                 .Sealed()
                 .data());
    // Type 6 becomes a "Charge start" row; the fields at 9, 11 and 12 fill the Cap, Volt and Time
    // parts of its parameter text.
    s.Append(Rec(32, 6, kT + 1).U16(9, 80).U8(11, 210).U16(12, 30).Sealed().data());
    return s;
}

} // namespace

// A cell is quoted when it holds a blank, comma, quote or tab, with inner quotes doubled; an empty
// cell, a semicolon and the non-ASCII № sign are written bare.
TEST(LogCsv, CellQuoting)
{
    struct Case {
        const char *cell, *text;
    } cases[] = {
        {"", ""},
        {"12.35", "12.35"},
        {"a b", "\"a b\""},
        {"x,y", "\"x,y\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"tab\there", "\"tab\there\""},
        {"Self-test ", "\"Self-test \""},
        {"№", "№"},
        {"x;y", "x;y"},
    };
    for (const auto &c : cases) {
        std::string out;
        AppendCsvCell(out, c.cell);
        // The raw cell is streamed so a failing case can be told apart.
        EXPECT_EQ(out, c.text) << c.cell;
    }
}

TEST(LogCsv, WholeExportWithHeaderAndCrLf)
{
    const TLogUserAll s = Sample();
    // Headers holding a blank are quoted like any other cell.
    const std::string expected =
        "№,Date,Time,Events,\"CH4 % vol\",\"CO2 % vol\",\"CO ppm\",\"O2 % vol\",\"H2S ppm\",\"Press "
        "kPa\",\"Temp C\","
        "\"State CH4\",\"State CO2\",\"Work time\",V,Cap\r\n"
        "1,14.11.23,22:13:20,Measurement,1.50,0.40,12,20.9,0.5,101.33,23.5,\"Self-test \",,1:30,3.9,77\r\n"
        "2,14.11.23,22:13:21,\"Charge start\",\" Cap: 80   Volt: 4.10   Time: 30\",,,,,,,,,,,\r\n";
    // The whole export is compared byte for byte, so CRLF ends and the eleven empty cells after
    // the charge text all count.
    EXPECT_EQ(Csv(s, BuildRowList(s, false, 0), AllShown()), expected);
}

TEST(LogCsv, HiddenGasColumnsLeftOutEverywhere)
{
    const TLogUserAll s = Sample();
    TLogColumnOptions o = AllShown();
    // Hiding CO2 removes both "CO2 % vol" and "State CO2" from the header and from every row, so
    // the charge row ends with two fewer commas.
    o.ShowBox[gasCO2] = false;
    // getline splits on '\n' only, so each line keeps its '\r' and the expectations include it.
    std::istringstream lines(Csv(s, BuildRowList(s, false, 0), o));
    std::string line;
    std::getline(lines, line);
    // rfind with position 0 returns 0 only when the header starts with this prefix.
    EXPECT_EQ(
        line.rfind("№,Date,Time,Events,\"CH4 % vol\",\"CO ppm\",\"O2 % vol\",\"H2S ppm\",\"Press kPa\",", 0),
        0u);
    std::getline(lines, line);
    EXPECT_EQ(line,
              "1,14.11.23,22:13:20,Measurement,1.50,12,20.9,0.5,101.33,23.5,\"Self-test \",1:30,3.9,77\r");
    std::getline(lines, line);
    EXPECT_EQ(line, "2,14.11.23,22:13:21,\"Charge start\",\" Cap: 80   Volt: 4.10   Time: 30\",,,,,,,,,\r");
}

TEST(LogCsv, EventTextKeptWhenCH4ColumnIsLeftOut)
{
    const TLogUserAll s = Sample();
    TLogColumnOptions o = AllShown();
    o.ShowBox[gasCH4] = false;
    o.GasOption[gasCO2] = false;
    // CH4 is hidden through ShowBox and CO2 left out through GasOption; both take their value and
    // state columns with them, yet the charge parameter text stays in the row.
    const std::string csv = Csv(s, BuildRowList(s, false, 0), o);
    // Kept: 0 1 2 3 6 7 8 9 10 13 14 15; the parameter text moves to column 6.
    EXPECT_NE(
        csv.find("\r\n2,14.11.23,22:13:21,\"Charge start\",\" Cap: 80   Volt: 4.10   Time: 30\",,,,,,,\r\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n1,14.11.23,22:13:20,Measurement,12,20.9,0.5,101.33,23.5,1:30,3.9,77\r\n"),
              std::string::npos)
        << csv;
    // No gas shown at all: the text goes to pressure column 9.
    TLogColumnOptions none;
    // Default options show no gas at all, so every gas column and both state columns drop out.
    const std::string bare = Csv(s, BuildRowList(s, false, 0), none);
    EXPECT_NE(bare.find("\"Charge start\",\" Cap: 80   Volt: 4.10   Time: 30\",,,,\r\n"), std::string::npos)
        << bare;
}

TEST(LogCsv, EmptyListWritesHeaderAndOneEmptyRow)
{
    const TLogUserAll s = Sample();
    TLogColumnOptions o;
    o.ColumnCount = 8; // user level, no gases: columns 0 to 3
    // BuildRowList with true yields no rows here, yet the export still writes the header and one
    // row of empty cells.
    EXPECT_EQ(Csv(s, BuildRowList(s, true, 0), o), "№,Date,Time,Events\r\n,,,\r\n");
}

TEST(LogCsv, FileNameExtensionRule)
{
    // ".csv" is added only when the last path part has no extension; a dot in a directory name
    // does not count and an existing extension in any case is kept.
    EXPECT_EQ(CsvFileName("out"), "out.csv");
    EXPECT_EQ(CsvFileName("out.txt"), "out.txt");
    EXPECT_EQ(CsvFileName("out.CSV"), "out.CSV");
    EXPECT_EQ(CsvFileName("dir.d/out"), "dir.d/out.csv");
    EXPECT_EQ(CsvFileName("a.b/c.d"), "a.b/c.d");
}

TEST(LogCsv, ExportWritesFileAndReportsFailure)
{
    const TLogUserAll s = Sample();
    TLogRowDecoder dec(s, 1);
    const auto path = (std::filesystem::temp_directory_path() / "ulk_datalog_export.csv").string();
    // An empty string means success; the file is read in binary so its CRLF ends compare equal to
    // the Csv text.
    EXPECT_EQ(ExportCSVLog(path, dec, BuildRowList(s, false, 0), AllShown()), "");
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, Csv(s, BuildRowList(s, false, 0), AllShown()));
    std::remove(path.c_str());
    // On failure ExportCSVLog returns a message, which must name the file.
    const std::string err =
        ExportCSVLog("/nonexistent-dir/x.csv", dec, BuildRowList(s, false, 0), AllShown());
    EXPECT_NE(err.find("x.csv"), std::string::npos);
}
