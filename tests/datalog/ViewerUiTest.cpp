// The viewer window offscreen: decoding into the grid, ordering, filter,
// Show boxes, gas options, access level, marks, export and load failures.
#include "ChartForm.h"
#include "FileFaults.h"
#include "LogFixture.h"
#include "LogUserForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

// Fixture for the viewer tests: each test starts at root access with all six application options
// on, and gets default options back afterwards because assignments to AppOptions() persist beyond
// one test.
class ViewerUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Root shows the widest grid; the access-level test shows that user and admin levels cut
        // it to 8 and 10 columns.
        SoftStatus.Level = slRoot;
        // One test turns opShowCO off before opening a window, so options are read when the window
        // opens rather than later.
        AppOptions() = TAppOptions{true, true, true, true, true, true};
    }
    void TearDown() override { AppOptions() = TAppOptions{}; }

    // 32-byte datalog: a measurement, a charge event, a measurement, a
    // zero-change record, a clock setting, a measurement from before the clock
    // was set back, then 20 measurements.
    QString WriteLog(bool records32 = true)
    {
        // The last argument is the device number that the window title must show.
        LogFile f(records32, 1, 0, 1234);
        // Every measurement record has type 0 and carries CH4 at offset 5. The grid shows this
        // value in hundredths, so 170 becomes "1.70".
        auto meas = [&](std::uint32_t t, std::uint16_t ch4) {
            return f.Make(0, t).U16(5, ch4).U16(7, 40).U16(9, 3).U16(11, 209);
        };
        f.Slot(0, meas(1000, 150));
        // A type-6 record appears as "Charge start", with the capacity 1800 from offset 9 at the
        // head of its merged cell.
        f.Slot(1, f.Make(6, 1010).U16(9, 1800).U8(11, 190).U16(12, 42));
        f.Slot(2, meas(1020, 160));
        // The zero-change record type depends on the record size: 38 for 32-byte logs and 2 for
        // 29-byte ones.
        f.Slot(3, f.Make(records32 ? 38 : 2, 1030));
        f.Slot(4, f.Make(5, 1040).U32(5, 1700000000u));
        // Time 990 comes before slot 0's 1000, so ordering by time puts this record first even
        // though it sits in slot 5. It is shown as ring number 6.
        f.Slot(5, meas(990, 170));
        // Slots 6 to 25 bring the total to 26 records, 23 of them measurements.
        for (std::uint32_t i = 0; i < 20; ++i)
            f.Slot(6 + i, meas(2000 + i, static_cast<std::uint16_t>(100 + i)));
        // The file name follows the record size, so both logs can sit in one temporary directory.
        return QString::fromStdString(
            f.Write(dir.filePath(records32 ? "log32.ulk" : "log29.ulk").toStdString()));
    }

    // The window goes to the unique_ptr and its messages go to `messages` instead of boxes, so
    // tests can check the text.
    std::unique_ptr<TLogUserForm> Open(const QString &file)
    {
        auto form = std::make_unique<TLogUserForm>();
        // With delete-on-close left on, closing the window would free it while the unique_ptr
        // still owns it.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->SetMessageSink([this](QMessageBox::Icon, const QString &text) { messages << text; });
        form->OpenLogFile(file);
        return form;
    }

    // Grid rows count the header as row 0 but model rows do not, so grid row 12 becomes model row
    // 11.
    void SelectRow(TLogUserForm &form, int gridRow)
    {
        form.LogStringGrid->setCurrentIndex(form.LogStringGrid->model()->index(gridRow - 1, 0));
    }

    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(ViewerUiTest, OpensDecodesAndOrdersByTime)
{
    auto form = Open(WriteLog());
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Datalog. Device №: 1234"));
    // Six hand-made records plus twenty measurements.
    EXPECT_EQ(form->Log_TotalRecords(), 26);
    // The header row plus one row for each of the 26 records.
    ASSERT_EQ(form->GridRowCount(), 27);
    EXPECT_EQ(form->Cell(0, 4), "CH4 % vol");
    // The record from before the clock was set back comes first with its ring
    // number; SR follows the rows.
    EXPECT_EQ(form->Cell(1, 0), "6");
    EXPECT_EQ(form->SR().SR[0], 5);
    // The CH4 of the earliest record: 170 hundredths.
    EXPECT_EQ(form->Cell(1, 4), "1.70");
    EXPECT_EQ(form->Cell(2, 0), "1");
    EXPECT_EQ(form->Cell(2, 3), "Measurement");
    EXPECT_EQ(form->Cell(3, 3), "Charge start");
    EXPECT_TRUE(form->Cell(3, 4).startsWith(" Cap: 1800"));
    // Event rows merge cells 4 to 9; measurement rows do not.
    EXPECT_EQ(form->LogStringGrid->columnSpan(2, 4), 6);
    EXPECT_EQ(form->LogStringGrid->columnSpan(1, 4), 1);
    // Panel 0 stays empty after a load that worked; a failed load writes "Error" there.
    EXPECT_EQ(form->PanelText(0), "");
    EXPECT_TRUE(messages.isEmpty());
    // Alignment: header centred, date centred, events left, values right.
    auto align = [&](int row, int col) {
        return form->LogStringGrid->model()
            ->index(row, col)
            .data(Qt::TextAlignmentRole)
            .value<Qt::Alignment>();
    };
    EXPECT_TRUE(align(0, 1) & Qt::AlignHCenter);
    EXPECT_TRUE(align(0, 3) & Qt::AlignLeft);
    EXPECT_TRUE(align(0, 4) & Qt::AlignRight);
    EXPECT_TRUE(align(0, 10) & Qt::AlignLeft);
}

TEST_F(ViewerUiTest, FilterBoxesChooseTheRows)
{
    auto form = Open(WriteLog());
    // The lookup is by object name, and a null result ends the test at the assertion.
    QCheckBox *measurement = form->findChild<QCheckBox *>("FiletrMeasurement");
    ASSERT_TRUE(measurement);
    measurement->click(); // filter off: nothing happens
    EXPECT_EQ(form->GridRowCount(), 27);

    // Turning the filter on refills the grid from the ticked boxes. Only Measurement is ticked, so
    // 24 rows remain: the header and the 23 measurements.
    form->ActionApplyFilter->trigger();
    EXPECT_TRUE(form->ActionApplyFilter->isChecked());
    EXPECT_EQ(form->GridRowCount(), 24); // 23 measurements
    measurement->click();                // filter on, no box: header and one empty row
    EXPECT_EQ(form->GridRowCount(), 2);
    EXPECT_EQ(form->Cell(1, 0), "");
    measurement->click();
    EXPECT_EQ(form->GridRowCount(), 24);
    // Ticks every remaining box.
    for (QCheckBox *box : form->FilterBoxes)
        if (!box->isChecked())
            box->click();
    // Header plus 25 of the 26 records.
    EXPECT_EQ(form->GridRowCount(), 26); // all but "Sensors Zero Changed"
    for (int r = 1; r < form->GridRowCount(); ++r)
        EXPECT_NE(form->Cell(r, 3), "Sensors Zero Changed");

    form->ActionApplyFilter->trigger();
    EXPECT_FALSE(form->ActionApplyFilter->isChecked());
    // Filter off shows all 26 records again.
    EXPECT_EQ(form->GridRowCount(), 27);
}

TEST_F(ViewerUiTest, ShowBoxesRememberWidths)
{
    auto form = Open(WriteLog());
    QTableView *grid = form->LogStringGrid;
    // Column 11 is included because the CH4 box hides and restores two columns, 4 and 11.
    grid->setColumnWidth(4, 300);
    grid->setColumnWidth(11, 120);
    form->ShowCH4Log->click();
    // Hiding sets the width to zero.
    EXPECT_EQ(grid->columnWidth(4), 0);
    EXPECT_EQ(grid->columnWidth(11), 0);
    // Unticking brings back the exact widths set before hiding, not the defaults.
    form->ShowCH4Log->click();
    EXPECT_EQ(grid->columnWidth(4), 300);
    EXPECT_EQ(grid->columnWidth(11), 120);

    // A hidden H2S column stays hidden across refills.
    EXPECT_EQ(grid->columnWidth(8), 80);
    form->ShowH2SLog->click();
    // Two triggers refill the grid twice and leave the filter off, so only the refills are tested.
    form->ActionApplyFilter->trigger();
    form->ActionApplyFilter->trigger();
    EXPECT_EQ(grid->columnWidth(8), 0);
    form->ShowH2SLog->click();
    EXPECT_EQ(grid->columnWidth(8), 80);
    // User widths survive a refill.
    grid->setColumnWidth(9, 133);
    form->ActionApplyFilter->trigger();
    EXPECT_EQ(grid->columnWidth(9), 133);
}

TEST_F(ViewerUiTest, GasOptionsRecordSizeAndAccessLevelChooseColumns)
{
    // Set before Open because the window reads the options when it opens.
    AppOptions().opShowCO = false;
    auto form = Open(WriteLog());
    EXPECT_TRUE(form->ShowCOLog->isHidden());
    EXPECT_EQ(form->LogStringGrid->columnWidth(6), 0);
    EXPECT_FALSE(form->ShowCO2Log->isHidden());

    // A 29-byte log hides the H2S box and zeroes column 8, even with all options on.
    auto form29 = Open(WriteLog(false));
    EXPECT_TRUE(form29->ShowH2SLog->isHidden());
    EXPECT_EQ(form29->LogStringGrid->columnWidth(8), 0);

    // SoftStatus is shared; SetUp puts it back to root for the next test.
    SoftStatus.Level = slUser;
    auto user = Open(WriteLog());
    EXPECT_EQ(user->GridColumnCount(), 8);
    EXPECT_EQ(user->LogStringGrid->model()->columnCount(), 8);
    // At user level only 8 columns exist, so the event merge from column 4 is cut from 6 columns
    // to 4.
    EXPECT_EQ(user->LogStringGrid->columnSpan(2, 4), 4); // the merge ends at the last column
    SoftStatus.Level = slAdmin;
    EXPECT_EQ(Open(WriteLog())->GridColumnCount(), 10);
}

TEST_F(ViewerUiTest, AnEmptyGridSaysWhy)
{
    auto form = Open(WriteLog());
    auto *hint = form->findChild<QLabel *>("EmptyHint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isHidden());

    // Only the header is written and no slot is filled.
    LogFile erased(true, 1, 0, 1234); // every slot still erased flash
    auto empty = Open(QString::fromStdString(erased.Write(dir.filePath("erased.ulk").toStdString())));
    hint = empty->findChild<QLabel *>("EmptyHint");
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->isHidden());
    // An empty log only shows the hint; it is not reported as an error, so `messages` stays empty.
    EXPECT_TRUE(hint->text().contains("erased")) << hint->text().toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ViewerUiTest, MarksOrderShowAndEnableTheChart)
{
    auto form = Open(WriteLog());
    EXPECT_FALSE(form->ActionChart->isEnabled());
    // Grid row 12, which is model row 11.
    SelectRow(*form, 12);
    form->ActionMarkFirst->trigger();
    // Until the last mark is set, panel 1 ends with a dash and the chart stays disabled.
    EXPECT_EQ(form->PanelText(1), "Mark: 12 -");
    EXPECT_FALSE(form->ActionChart->isEnabled());
    SelectRow(*form, 5);
    // Marking row 5 as last after row 12 as first swaps the marks, so panel 1 reads "5 - 12" and
    // FirstM is 5.
    form->ActionMarkLast->trigger();
    EXPECT_EQ(form->PanelText(1), "Mark: 5 - 12");
    EXPECT_EQ(form->FirstM(), 5);
    EXPECT_TRUE(form->ActionChart->isEnabled());

    // The marked rows stand out in the grid itself (model row = grid row - 1).
    auto *model = form->LogStringGrid->model();
    // Any value in the background role of column 2 counts as highlighted.
    const auto painted = [&](int gridRow) {
        return model->index(gridRow - 1, 2).data(Qt::BackgroundRole).isValid();
    };
    // Rows 4 and 13 lie just outside the range and rows 5 and 12 lie on its ends, so both ends are
    // included.
    EXPECT_FALSE(painted(4));
    EXPECT_TRUE(painted(5));
    EXPECT_TRUE(painted(12));
    EXPECT_FALSE(painted(13));

    form->ActionClearSelection->trigger();
    EXPECT_EQ(form->PanelText(1), "");
    EXPECT_FALSE(form->ActionChart->isEnabled());
    EXPECT_FALSE(painted(5));

    // Model rows 2 to 6 are grid rows 3 to 7, which the panel shows as "Mark: 3 - 7".
    form->LogStringGrid->selectionModel()->select(QItemSelection(model->index(2, 0), model->index(6, 0)),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form->ActionMarkSelected->trigger();
    EXPECT_EQ(form->PanelText(1), "Mark: 3 - 7");
}

TEST_F(ViewerUiTest, ChartTakesTheMarkedMeasurementsAndNeverReadsPastTheList)
{
    auto form = Open(WriteLog());
    // Marks cover all 26 grid rows.
    SelectRow(*form, 1);
    form->ActionMarkFirst->trigger();
    SelectRow(*form, 26);
    form->ActionMarkLast->trigger();
    form->ActionChart->trigger();
    ASSERT_TRUE(form->LastChart());
    // Only the 23 measurement rows in the range reach the chart; event, clock and zero-change rows
    // are left out.
    EXPECT_EQ(form->LastChart()->MaxRepIdx, 23);
    EXPECT_EQ(form->LastChart()->DevNum, 1234);
    // LastChart hands the test a raw pointer, and the test frees it.
    delete form->LastChart();

    // A refill to an empty list keeps the marks; the chart then reads nothing.
    form->ActionApplyFilter->trigger();
    EXPECT_EQ(form->PanelText(1), "Mark: 1 - 26");
    form->ActionChart->trigger();
    ASSERT_TRUE(form->LastChart());
    // Marks 1 to 26 now point past an empty list, and the chart gets no rows.
    EXPECT_EQ(form->LastChart()->MaxRepIdx, 0);
    delete form->LastChart();
}

TEST_F(ViewerUiTest, ExportWritesTheGridWithoutHiddenGases)
{
    auto form = Open(WriteLog());
    const QString chosen = dir.filePath("out");
    // The hook replaces the file dialog. The chosen name has no extension, and the file is found
    // with ".csv" added.
    form->SetSaveFileNameHook([&] { return chosen; });
    // Unticking CO2 hides that gas, and the export must leave out its column.
    form->ShowCO2Log->click();
    form->ActionExport->trigger();
    QFile file(chosen + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Lines end with CR LF, so splitting on LF gives 28 parts with an empty last part.
    ASSERT_EQ(lines.size(), 28); // 27 lines and the empty text after the last CR LF
    // Titles that contain spaces are quoted and the others are not.
    EXPECT_TRUE(lines[0].startsWith("\xE2\x84\x96,Date,Time,Events,\"CH4 % vol\",\"CO ppm\","))
        << lines[0].constData();
    EXPECT_FALSE(lines[0].contains("CO2"));
    EXPECT_TRUE(lines[0].endsWith("\r"));

    // An empty name means the dialog was cancelled.
    form->SetSaveFileNameHook([] { return QString(); }); // cancelled: nothing written
    form->ActionExport->trigger();
    EXPECT_TRUE(messages.isEmpty());
    // The parent directory does not exist, so writing fails with exactly one message.
    form->SetSaveFileNameHook([&] { return dir.filePath("missing/x.csv"); });
    form->ActionExport->trigger();
    ASSERT_EQ(messages.size(), 1);
}

TEST_F(ViewerUiTest, FailedExportKeepsTheOldFileAndNeverReplacesTheDatalog)
{
    const QString log = WriteLog();
    // Saved so the log can be compared byte for byte after the refused export.
    const std::string logBytes = ulktest::ReadFileBytes(log.toStdString());
    auto form = Open(log);
    const QString csv = dir.filePath("old.csv");
    ulktest::WriteFileBytes(csv.toStdString(), "old export");
    form->SetSaveFileNameHook([&] { return csv; });
    {
        // The export is bigger than 512 bytes, so the write fails; the limit ends with the block.
        ulktest::ScopedFileSizeLimit limit(512);
        form->ActionExport->trigger();
    }
    ASSERT_EQ(messages, QStringList{QString("Cannot write file \"%1\": File too large").arg(csv)});
    // The failed write leaves the earlier file content unchanged.
    EXPECT_EQ(ulktest::ReadFileBytes(csv.toStdString()), "old export");

    messages.clear();
    // Choosing the datalog itself as the target is refused with a message, and the log bytes stay
    // the same.
    form->SetSaveFileNameHook([&] { return log; });
    form->ActionExport->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("is the datalog it is made from"))
        << messages.front().toStdString();
    EXPECT_EQ(ulktest::ReadFileBytes(log.toStdString()), logBytes);
}

TEST_F(ViewerUiTest, LoadFailuresShowErrorAndLeaveTheWindowEmpty)
{
    auto form = Open(dir.filePath("none.ulk"));
    EXPECT_EQ(form->PanelText(0), "Error");
    EXPECT_EQ(messages, QStringList{"Error opening file!"});
    EXPECT_EQ(form->windowTitle(), "Log");
    // The header and one empty row, as when the filter leaves no records.
    EXPECT_EQ(form->GridRowCount(), 2);

    QFile big(dir.filePath("big.ulk"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte more than the 8388865-byte file of a full simulator download, so the size alone is
    // rejected.
    big.resize(8388866);
    big.close();
    messages.clear();
    Open(big.fileName());
    EXPECT_EQ(messages, QStringList{"The file is too large!"});
}

} // namespace
