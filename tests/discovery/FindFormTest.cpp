// The discovery window offscreen against ulk-sim cradles.
#include "FindForm.h"
#include "DeviceForm.h"
#include "PresetForm.h"
#include "SimProcess.h"
#include "WaitFor.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

using ulktest::WaitFor;

QString Cell(const TFindForm &form, int row, int column)
{
    const QTableWidgetItem *item = form.CradleGrid->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Scans all top-level widgets and keeps those qobject_cast accepts as TForm, so only windows alive
// at the call are counted and deleted ones drop out.
template <class TForm> QList<TForm *> Windows()
{
    QList<TForm *> forms;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TForm *>(w))
            forms << f;
    return forms;
}
QList<TDeviceForm *> DetectorWindows()
{
    return Windows<TDeviceForm>();
}

// ULK_SCREENSHOT_DIR set: the window is saved there as a picture to look at.
void Snapshot(QWidget &w, const char *name)
{
    const QByteArray dir = qgetenv("ULK_SCREENSHOT_DIR");
    QApplication::processEvents(); // pending layout changes
    // With the variable unset or empty nothing is saved, but the pending events are still
    // processed.
    if (!dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

} // namespace

TEST(FindForm, ListsCradlesWithNumbersAndStatesAndFollowsAnUnplug)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "7", "--cradle-period-ms", "100"}));
    TCradleList cradles;
    TFindForm form(cradles);
    // The title is checked before show, straight after construction.
    EXPECT_EQ(form.windowTitle(), "Device Discovery");
    // User mode by default: Manufacturing is not offered.
    EXPECT_FALSE(form.ButtonManufacturing->isVisibleTo(&form));
    form.show(); // activation lists the cradles
    ASSERT_EQ(form.CradleGrid->rowCount(), 2);
    // Numbers and states come from the cradles' events after show, so the cells are polled rather
    // than read once.
    ASSERT_TRUE(WaitFor([&] { return Cell(form, 0, 1) == "000.007" && Cell(form, 1, 1) == "000.008"; }));
    ASSERT_TRUE(WaitFor([&] { return Cell(form, 0, 2) == "Charge" && Cell(form, 1, 2) == "Charge"; }));
    // Column 0 numbers the rows from 1.
    EXPECT_EQ(Cell(form, 0, 0), "1");
    EXPECT_EQ(Cell(form, 1, 0), "2");
    EXPECT_FALSE(form.HintLabel->isVisibleTo(&form));
    Snapshot(form, "discovery-two-cradles");

    // A second activation scans again; cradles already listed must not add rows.
    form.FormActivate(); // the same cradles again: nothing added
    EXPECT_EQ(form.CradleGrid->rowCount(), 2);

    sim.Control("unplug cradle1");
    ASSERT_TRUE(WaitFor([&] { return form.CradleGrid->rowCount() == 1; }));
    EXPECT_EQ(form.windowTitle(), "");
    // The remaining row is numbered 1 again and shows the second cradle's number.
    EXPECT_EQ(Cell(form, 0, 0), "1");
    EXPECT_EQ(Cell(form, 0, 1), "000.008");
    sim.Control("charge cradle2 fail");
    EXPECT_TRUE(WaitFor([&] { return Cell(form, 0, 2) == "Charge fail"; }));
}

TEST(FindForm, DoubleClickOpensTheDetectorWindowOnceAndRaisesIt)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "41"}));
    TCradleList cradles;
    TFindForm form(cradles);
    form.show();
    ASSERT_TRUE(WaitFor([&] { return Cell(form, 0, 1) == "000.041" && Cell(form, 1, 1) == "000.042"; }));

    // No current cell yet, so the double-click must open nothing.
    form.CradleGridDblClick(); // no row chosen yet
    EXPECT_TRUE(DetectorWindows().isEmpty());

    form.CradleGrid->setCurrentCell(1, 1);
    form.CradleGridDblClick();
    ASSERT_EQ(DetectorWindows().size(), 1);
    TDeviceForm *detector = DetectorWindows().front();
    // The window is bound to the entry of the chosen row, index 1.
    EXPECT_EQ(detector->Entry(), form.Cradles().Entries()[1]);

    // Double-clicking the same row again must restore the minimized window instead of opening a
    // second one.
    detector->showMinimized();
    form.CradleGridDblClick();
    ASSERT_EQ(DetectorWindows().size(), 1);
    EXPECT_FALSE(detector->isMinimized());

    form.CradleGrid->setCurrentCell(0, 1);
    form.CradleGridDblClick();
    EXPECT_EQ(DetectorWindows().size(), 2);

    // The preset window of the same entry is a window of its own, also
    // raised rather than opened twice.
    form.ActionManufacturing->trigger();
    ASSERT_EQ(Windows<TPresetForm>().size(), 1);
    EXPECT_EQ(Windows<TPresetForm>().front()->Entry(), form.Cradles().Entries()[0]);
    form.ActionManufacturing->trigger();
    EXPECT_EQ(Windows<TPresetForm>().size(), 1);
    EXPECT_EQ(DetectorWindows().size(), 2);
    // The opened windows are deleted here, so that later Windows() scans in other tests find none
    // of them.
    for (TDeviceForm *f : DetectorWindows())
        delete f;
    for (TPresetForm *f : Windows<TPresetForm>())
        delete f;
}

TEST(FindForm, AnUnpluggedDetectorsWindowLooksDeadAndTakesItBackWhenItReturns)
{
    ulktest::SimProcess sim;
    ASSERT_TRUE(sim.Start({"--count", "1", "--device-num", "41", "--cradle-period-ms", "0"}));
    TCradleList cradles;
    TFindForm form(cradles);
    form.show();
    ASSERT_TRUE(WaitFor([&] { return Cell(form, 0, 1) == "000.041"; }));
    form.CradleGrid->setCurrentCell(0, 1);
    form.CradleGridDblClick();
    ASSERT_EQ(DetectorWindows().size(), 1);
    TDeviceForm *detector = DetectorWindows().front();
    // Waits until the window has read the CPU id, so it is fully set up before the unplug.
    ASSERT_TRUE(WaitFor([&] { return !detector->CpuId().isEmpty(); }));
    // Looked up by object name, so renaming that label breaks the test.
    auto *banner = detector->findChild<QLabel *>(QStringLiteral("RemovedBanner"));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isHidden());

    sim.Control("unplug cradle1");
    ASSERT_TRUE(WaitFor([&] { return form.Cradles().Entries().empty(); }));
    EXPECT_FALSE(banner->isHidden());
    EXPECT_FALSE(detector->DevicePageControl->isEnabled());
    // After the unplug the window stays open, shows the banner, disables its pages and lets go of
    // the entry.
    EXPECT_EQ(detector->Entry(), nullptr);

    sim.Control("plug cradle1");
    // On a new plug the same window takes the new entry at index 0.
    ASSERT_TRUE(WaitFor([&] { return detector->Entry() != nullptr; }));
    EXPECT_EQ(DetectorWindows().size(), 1);
    EXPECT_EQ(detector->Entry(), form.Cradles().Entries()[0]);
    EXPECT_TRUE(banner->isHidden());
    EXPECT_TRUE(detector->DevicePageControl->isEnabled());
    form.CradleGrid->setCurrentCell(0, 1);
    form.CradleGridDblClick(); // the same window, not a second one
    EXPECT_EQ(DetectorWindows().size(), 1);
    delete detector;
}

TEST(FindForm, AnEmptyListSaysWhatToDo)
{
    ulktest::SimProcess sim; // an empty cradle folder
    TCradleList cradles;
    TFindForm form(cradles);
    form.show();
    EXPECT_EQ(form.CradleGrid->rowCount(), 0);
    EXPECT_TRUE(form.HintLabel->isVisibleTo(&form));
    EXPECT_TRUE(form.HintLabel->text().contains("No cradle attached"));
    Snapshot(form, "discovery-empty");

    // A cradle the system lists but that cannot be opened is named with the
    // reason and the rules file.
    form.Cradles().HIDNotify().Scanner = [] {
        return std::vector<ulk::HidScanEntry>{
            {"/dev/hidraw3", 0x0483, 0x5754, 0x0100, false, "Permission denied"}};
    };
    form.FormActivate();
    // The unopenable device adds no row; the hint names its path, the reason and the rules file
    // instead of the general text.
    EXPECT_EQ(form.CradleGrid->rowCount(), 0);
    const QString hint = form.HintLabel->text();
    EXPECT_TRUE(hint.contains("/dev/hidraw3")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("Permission denied"));
    EXPECT_TRUE(hint.contains("70-ulk-cradle.rules"));
    EXPECT_FALSE(hint.contains("No cradle attached"));
    Snapshot(form, "discovery-unopenable");

    // F5 is the window's Refresh.
    int refreshes = 0;
    QObject::connect(form.ActionRefresh, &QAction::triggered, [&] { ++refreshes; });
    // The window is activated and events processed so that the key press reaches it; F5 must
    // trigger ActionRefresh exactly once.
    form.activateWindow();
    QApplication::processEvents();
    QTest::keyClick(form.CradleGrid, Qt::Key_F5);
    EXPECT_EQ(refreshes, 1);
}
