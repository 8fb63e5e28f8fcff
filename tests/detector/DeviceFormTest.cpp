// The detector window against a test-side cradle: read-out of both
// generations, layout by mode and language, firmware rule, link life cycle.
#include "DetectorTestSupport.h"
#include "FSpinEdit.h"
#include "SpinEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <mutex>

using namespace dettest;

using DeviceFormTest = FormFixture;

namespace
{

TEST_F(DeviceFormTest, OpeningSendsOneSettingsRequestAndNamesTheDevice)
{
    // Open() comes from the fixture, and FirstSent holds what the window sent while opening. The
    // whole start-up traffic is therefore one packet, code 18, with no payload.
    Open();
    ASSERT_EQ(FirstSent.size(), 1u);
    EXPECT_EQ(FirstSent[0].Code, 18);
    EXPECT_TRUE(FirstSent[0].Payload.empty());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Device №: 012.345"));
    // The open window has registered one receiver on the entry. The close, removal and
    // refused-firmware cases expect this count to fall to 0.
    EXPECT_EQ(Cradle.Entry.Receivers->Count(), 1u);
    // Before any read-out, every gas enable box reads "Disabled" and the full manufacturing date
    // shows "-".
    for (auto *box :
         {Form->CheckBoxCH4, Form->CheckBoxCO2, Form->CheckBoxCO, Form->CheckBoxO2, Form->CheckBoxH2S})
        EXPECT_EQ(box->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(Form->FullManufDateLabel->text(), QStringLiteral("-"));
}

TEST_F(DeviceFormTest, ExtendedReadOutConvertsIntoTheStoredUnits)
{
    Open();
    // ExtendedRecord() supplies the base values. Only the option bytes and the second CO threshold
    // are changed here, so every other expectation below comes straight from that record.
    ulk::TAllInfo info = ExtendedRecord();
    auto &o = info.GasSettings.OptionFlags;
    o[ulk::opt::Display] = ulk::opt::CH4InLel | ulk::opt::COInMg | ulk::opt::H2SInMg;
    info.GasSettings.Alarm2.CO = 2000;
    o[ulk::opt::CH4Zero] = 34;
    o[ulk::opt::COZero] = 25;
    o[ulk::opt::MaxThreshold] = 255;
    o[ulk::opt::H2SBias] = 0x00;
    o[ulk::opt::H2SBias + 1] = 0x60; // "24", negative
    o[ulk::opt::H2SAmp] = 16;        // "35k"
    // The true argument selects the extended generation, the one that shows the H2S rows, as the
    // generation test checks.
    ReadOut(info, true);

    EXPECT_EQ(Text("IDEdit"), QStringLiteral("00112233445566778899AABB"));
    EXPECT_EQ(Text("VerEdit"), QStringLiteral("SW 2.26   HW 1.4"));
    EXPECT_EQ(Text("TimeEdit"), QStringLiteral("01.01.20 00:00:00"));
    EXPECT_EQ(Text("ManufDateEdit"), QStringLiteral("2020"));
    EXPECT_EQ(Form->FullManufDateLabel->text(), QStringLiteral("15.02.20"));
    EXPECT_EQ(Text("CurrentPwd"), QStringLiteral("4321"));
    EXPECT_EQ(Form->NumEdit->Value(), 12345);
    EXPECT_EQ(Form->LogPeriodEdit->Value(), 30);

    // CH4 500 = 5.00 %vol = 113.65 %LEL; CO 20 ppm and 2000 ppm in mg/m3
    // (2000 x 1.1644 = 2329, the upper limit); H2S 10.5 ppm = 14.9 mg/m3.
    EXPECT_EQ(Form->CH4Dimension->currentText(), QStringLiteral("LEL"));
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), QStringLiteral("113.65"));
    EXPECT_EQ(Form->CODimension->currentText(), QStringLiteral("мг/м3"));
    // CO 20 ppm x 1.1644 = 23.288, which is shown as the integer 23.
    EXPECT_EQ(Form->Alarm1COEdit->Value(), 23);
    EXPECT_EQ(Form->Alarm2COEdit->Value(), 2329);
    EXPECT_EQ(Form->Alarm1H2SEdit->text(), QStringLiteral("14.9"));
    EXPECT_EQ(Form->Alarm1O2Edit->text(), QStringLiteral("19.5"));
    // Zero levels are stored scaled. CH4 34 shows as 0.34 (divided by 100) and CO 25 as 2.5
    // (divided by 10), while the maximum threshold byte 255 shows as 2550 (times 10).
    EXPECT_EQ(Form->CH4ZeroLevel->text(), QStringLiteral("0.34"));
    EXPECT_EQ(Form->COZeroLevel->text(), QStringLiteral("2.5"));
    EXPECT_EQ(Form->MAX5SpinEdit->Value(), 2550);
    EXPECT_EQ(Form->StartUpDelay->Value(), 30);
    // The two bias bytes set above come out as the bias text plus a separate negative tick.
    EXPECT_EQ(Form->H2SBias->currentText(), QStringLiteral("24"));
    EXPECT_TRUE(Form->chkH2SBiasNegative->isChecked());
    EXPECT_EQ(Form->H2SSensorAMP->currentText(), QStringLiteral("35k"));
    EXPECT_EQ(Form->LangComboBox->currentIndex(), 1);
    EXPECT_EQ(Form->CheckBoxH2S->text(), QStringLiteral("Enabled"));

    // Coefficient texts: general number text of the single widened to double.
    auto cell = [](QTableWidget *g, int row) { return g->item(row, 1)->text(); };
    EXPECT_EQ(cell(Form->StringGridCO, 0), QStringLiteral("0"));
    // 4.4 is not exact in single precision. Widened to double it is 4.4000000953674316..., and the
    // general format prints that to 15 significant digits.
    EXPECT_EQ(cell(Form->StringGridCO, 4), QStringLiteral("4.40000009536743"));
    EXPECT_EQ(cell(Form->StringGridO2, 13), QStringLiteral("14"));
    EXPECT_EQ(cell(Form->StringGridO2, 14), QStringLiteral("180"));
    EXPECT_EQ(cell(Form->StringGridO2, 15), QStringLiteral("179"));

    // Unit change by the user: 23 mg/m3 back to ppm is 20.
    Form->CODimension->setCurrentIndex(0);
    // The unit handler is run by hand after the index change. 23 / 1.1644 = 19.75, which rounds to
    // 20, so the round trip lands back on the stored ppm value.
    Form->CODimensionChange();
    EXPECT_EQ(Form->Alarm1COEdit->Value(), 20);
}

TEST_F(DeviceFormTest, ReadOutRepeatedInLelShowsTheSameNumbers)
{
    Open();
    ulk::TAllInfo info = ExtendedRecord();
    info.GasSettings.OptionFlags[ulk::opt::Display] = ulk::opt::CH4InLel;
    ReadOut(info, true);
    const QString first = Form->Alarm2CH4Edit->text();
    // A second read-out of the same record must convert from the stored value again, not from the
    // LEL text already shown. 227.30 is twice the 113.65 shown for the first CH4 threshold.
    ReadOut(info, true);
    EXPECT_EQ(Form->Alarm2CH4Edit->text(), first);
    EXPECT_EQ(first, QStringLiteral("227.30"));
}

TEST_F(DeviceFormTest, CustomCellShowsItsGasUnitAndEnableBoxes)
{
    Open();
    ulk::TAllInfo info = ExtendedRecord();
    // With these flags only the CH4 and CO2 boxes end up enabled. The CO2 slot's threshold of 10
    // is shown converted into the custom cell's unit.
    info.GasSettings.Flags = 0x43;
    info.GasSettings.OptionFlags[ulk::opt::Chem3Gas] = 0x05; // NO2 in mg/m3
    info.GasSettings.Alarm1.CO2 = 10;
    ReadOut(info, true);
    EXPECT_EQ(Form->CO2SensorType->currentText(), QStringLiteral("NO2"));
    EXPECT_EQ(Form->CHEM3Dimension->currentText(), QStringLiteral("мг/м3"));
    EXPECT_EQ(Form->Alarm1CO2Edit->text(), QStringLiteral("19")); // Round(10 x 1.913)
    EXPECT_EQ(Form->CheckBoxCH4->text(), QStringLiteral("Enabled"));
    EXPECT_EQ(Form->CheckBoxCO2->text(), QStringLiteral("Enabled"));
    EXPECT_EQ(Form->CheckBoxO2->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(Form->CheckBoxCO->text(), QStringLiteral("Disabled"));

    // The CO slot carrying H2S, no custom cell.
    info.GasSettings.Flags = 0x0F;
    // The same record is read out again with new flags, so the check also shows that each read-out
    // redoes the slot titles. The CO2 slot is named CO2 again and the CO slot's title reads H2S.
    info.GasSettings.OptionFlags[ulk::opt::Chem3Gas] = 0x40;
    ReadOut(info, true);
    EXPECT_EQ(Form->CO2SensorType->currentText(), QStringLiteral("CO2"));
    EXPECT_EQ(Form->COTitle->currentText(), QStringLiteral("H2S"));
}

TEST_F(DeviceFormTest, GenerationDecidesTheH2SRowsAndBoxes)
{
    Open();
    ulk::TAllInfo info = ExtendedRecord();
    QWidget *extendedOnly[] = {Form->H2SGroupBox, Form->CoefH2SGroupBox, Form->DisplayType,
                               Form->chkCOComboSensor, Form->chkSensAutoZero};
    // A basic read-out hides all five extended-only widgets and the H2S coefficient menu item. The
    // following extended read-out shows them again, so the layout follows every read-out in both
    // directions.
    ReadOut(info, false);
    EXPECT_FALSE(Form->H2S_mode);
    for (QWidget *w : extendedOnly)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // The menu item is a QAction, so isVisible is checked here rather than isHidden.
    EXPECT_FALSE(Form->SetCoefH2SItem->isVisible());
    ReadOut(info, true);
    EXPECT_TRUE(Form->H2S_mode);
    for (QWidget *w : extendedOnly)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(Form->SetCoefH2SItem->isVisible());
}

TEST_F(DeviceFormTest, UnsupportedFirmwareIsRefusedOnceAndClosesTheWindow)
{
    struct Case {
        int swH, swL, hwL;
        bool supported;
    };
    // Refused are 2.25 and 3.0 on hardware minor 4, and 2.26 on hardware minor 3. Only 2.26 with
    // hardware minor 4 is accepted, so a higher major version alone is not enough.
    for (const Case c :
         {Case{2, 25, 4, false}, Case{3, 0, 4, false}, Case{2, 26, 3, false}, Case{2, 26, 4, true}}) {
        Messages.clear();
        Open();
        ulk::TAllInfo info = ExtendedRecord();
        info.SWversionH = std::uint8_t(c.swH);
        info.SWversionL = std::uint8_t(c.swL);
        info.HWversionL = std::uint8_t(c.hwL);
        // Two settings answers arrive, yet a refusal must produce exactly one message box.
        Cradle.ReplySettings(info, true);
        Cradle.ReplySettings(info, true);
        // Both answers handled, the read-out shown (or refused) on the timer's
        // tick, and the window's queued close run.
        Cradle.Sent();
        // Form is a guarded pointer that turns null once the window is deleted, which is how a
        // refused firmware shows up here.
        ASSERT_TRUE(WaitFor([&] { return !Form || !Form->UpdateTimer->isActive(); }));
        QCoreApplication::sendPostedEvents();
        // sendPostedEvents() without an event type does not dispatch deferred deletions, so this
        // second call is what actually deletes a closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.supported) {
            EXPECT_TRUE(Messages.empty());
            ASSERT_TRUE(Form);
            EXPECT_EQ(Text("VerEdit"), QStringLiteral("SW 2.26   HW 1.4"));
            // Deleting the accepted window lets the next case open a fresh one.
            delete Form.data();
        } else {
            ASSERT_EQ(Messages.size(), 1u) << c.swH << "." << c.swL << " hw " << c.hwL;
            EXPECT_EQ(Messages[0].Text,
                      QStringLiteral(
                          "Current verison of UlkTool support only devices with firware version from 2.26!"));
            EXPECT_FALSE(Form);
            // A refused window has also released its receiver on the entry.
            EXPECT_EQ(Cradle.Entry.Receivers->Count(), 0u);
        }
        // Draining the sent packets keeps one case's traffic out of the next case's checks.
        Cradle.Sent();
    }
}

TEST_F(DeviceFormTest, ModeLanguageAndLevelDecideTheLayout)
{
    const QString all[] = {"Settings", "Datalog", "Sensors", "Metrology", "Manufacturing"};
    struct Case {
        bool userMode, russian;
        TSoftLevel level;
        std::vector<QString> tabs;
        QString active;
    };
    // Outside user mode, the level alone trims the tabs and the language changes nothing. Root
    // sees all five, admin loses Manufacturing, and user keeps Settings and Datalog. In user mode,
    // English leaves only Datalog and Russian adds Settings and Sensors, with Datalog active in
    // both.
    const Case cases[] = {
        {false, false, slRoot, {all[0], all[1], all[2], all[3], all[4]}, "Settings"},
        {false, true, slRoot, {all[0], all[1], all[2], all[3], all[4]}, "Settings"},
        {false, false, slAdmin, {all[0], all[1], all[2], all[3]}, "Settings"},
        {false, false, slUser, {all[0], all[1]}, "Settings"},
        {true, false, slRoot, {all[1]}, "Datalog"},
        {true, true, slRoot, {all[0], all[1], all[2]}, "Datalog"},
    };
    for (const Case &c : cases) {
        TDeviceFormOptions o;
        o.UserMode = c.userMode;
        o.RussianUi = c.russian;
        o.Level = c.level;
        // The form is built from options only, with no device opened, so the layout is judged
        // right after construction.
        TDeviceForm form(o);
        // By default the window deletes itself on close, as the close tests show. A stack object
        // must not be deleted that way.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        std::vector<QString> tabs;
        for (int i = 0; i < form.DevicePageControl->count(); ++i)
            if (form.DevicePageControl->isTabVisible(i))
                tabs.push_back(form.DevicePageControl->tabText(i));
        EXPECT_EQ(tabs, c.tabs) << c.userMode << c.russian << int(c.level);
        EXPECT_EQ(form.DevicePageControl->tabText(form.DevicePageControl->currentIndex()), c.active);
        // Save-to-preset, both the toolbar action and the menu item, is hidden only at user level.
        EXPECT_EQ(form.ActionSaveToPreset->isVisible(), c.level != slUser);
        EXPECT_EQ(form.SaveToPresetItem->isVisible(), c.level != slUser);
        // Only user mode combined with the Russian interface hides these controls and disables the
        // number edit.
        const bool reduced = c.userMode && c.russian;
        for (const char *name : {"NumEdit", "NumSetButton", "COTitle", "CO2SensorType", "MAX5SpinEdit",
                                 "H2SBias", "LabelZeroLevel", "StartUpDelay", "CH4ZeroLevel"})
            EXPECT_EQ(form.findChild<QWidget *>(QLatin1String(name))->isHidden(), reduced) << name;
        EXPECT_EQ(form.NumEdit->isEnabled(), !reduced);
    }
}

// The Russian interface is known from the code of the translation loaded at start-up.
TEST(DeviceFormLanguage, RussianTranslationSelectsTheReducedLayout)
{
    const std::pair<const char *, bool> cases[] = {{"ENU", false}, {"PLK", false}, {"RUS", true}};
    for (auto [code, russian] : cases) {
        // SoftStatus is global state, and both the static check and the options built from the
        // application read it.
        SoftStatus.LanguageCode = QLatin1String(code);
        EXPECT_EQ(TDeviceForm::UiIsRussian(), russian) << code;
        EXPECT_EQ(TDeviceFormOptions::FromApp().RussianUi, russian) << code;
    }
    // Restoring English keeps later tests from getting the Russian layout.
    SoftStatus.LanguageCode = QStringLiteral("ENU");
}

TEST_F(DeviceFormTest, RemovedEntryIsReportedAndNothingMoreIsSent)
{
    Open();
    // After removal the window keeps the entry's UID but drops the entry itself and its receiver.
    // The actions below therefore have nothing to send through.
    Cradle.Entry.Removed();
    EXPECT_EQ(Form->StatusText(), QStringLiteral("Device removed"));
    EXPECT_EQ(Cradle.Entry.Receivers->Count(), 0u);
    EXPECT_EQ(Form->Entry(), nullptr);
    EXPECT_EQ(Form->EntryUID(), Cradle.Entry.UID);
    // The link is freed before the actions are triggered, so any access to it after removal would
    // show up here.
    Cradle.Link.reset(); // the discovery window frees the link
    Form->ActionGetAll->trigger();
    Form->ActionSetTime->trigger();
    Form->ActionSetCoefCO->trigger();
    EXPECT_TRUE(Cradle.Sent().empty());
    Form->close();
    // Closing only queues the deletion; dispatching it is what nulls the guarded pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form);
}

TEST_F(DeviceFormTest, ClosingReleasesTheLinkAndLaterAnswersAreHarmless)
{
    Open();
    Form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form);
    EXPECT_EQ(Cradle.Entry.Receivers->Count(), 0u);
    // An answer that arrives after the close finds no receiver and causes no further sends.
    Cradle.ReplySettings(ExtendedRecord(), true);
    EXPECT_TRUE(Cradle.Sent().empty());
}

TEST_F(DeviceFormTest, ExtensionPointGetsAnswersOfItsCodeAndRunsItsJob)
{
    Open();
    std::vector<QByteArray> got;
    // A handler registered for code 37 gets the whole answer with its code byte first: 0x25 is 37,
    // followed by the payload 01 02 03.
    Form->RegisterResponseHandler(37, [&](const QByteArray &p) { got.push_back(p); });
    int jobRuns = 0;
    Form->AddUpdateJob(TUpdateJob::OpenDownloadedLog, [&] { ++jobRuns; });
    Cradle.Reply(37, {1, 2, 3});
    // Nothing is registered for the code 33 answer here. The WaitFor and the following Sent call
    // make sure it has been processed before the count is checked.
    Cradle.Reply(33, {9}); // not this tab's code
    ASSERT_TRUE(WaitFor([&] { return !got.empty(); }));
    Cradle.Sent(); // the second answer handled too
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], QByteArray::fromHex("25010203"));

    // A read-out and the datalog job asked for before one tick both run.
    Form->ArmUpdateTimer(TUpdateJob::OpenDownloadedLog);
    ReadOut(ExtendedRecord(), true);
    EXPECT_TRUE(WaitFor([&] { return jobRuns == 1; }));

    // The generation follows the sensor answers too.
    Cradle.Reply(36, std::vector<std::uint8_t>(12));
    ASSERT_TRUE(WaitFor([&] { return !Form->H2S_mode; }));
    Cradle.Reply(32, std::vector<std::uint8_t>(40));
    ASSERT_TRUE(WaitFor([&] { return Form->H2S_mode; }));
}

TEST_F(DeviceFormTest, RegistrationsForOneCodeOrJobAllRunInOrder)
{
    // Receive-thread handlers: each runs until one consumes the packet.
    struct Case {
        bool firstConsumes, secondConsumes;
        std::vector<int> ran;
        bool windowSees;
    };
    // Receive-thread handlers run in registration order until one of them returns true. A consumed
    // packet never reaches the window's response handlers, which otherwise all run in registration
    // order.
    const Case cases[] = {
        {false, false, {1, 2}, true},
        {false, true, {1, 2}, false},
        {true, false, {1}, false},
    };
    for (const Case &c : cases) {
        // Handlers are registered before OpenDevice, on a window built with the fixture's
        // Manufacturing() options.
        Form = new TDeviceForm(Manufacturing());
        // Receive-thread handlers run off the GUI thread, so ran is guarded by the mutex both
        // where it is written and where it is checked.
        std::mutex m;
        std::vector<int> ran;
        auto handler = [&](int id, bool consumes) {
            // id and consumes are copied because the outer lambda's parameters end with its call.
            // m and ran are referenced, and they outlive the window, which is deleted at the end
            // of each case.
            return [&, id, consumes](const std::uint8_t *, std::size_t) {
                std::lock_guard lock(m);
                ran.push_back(id);
                return consumes;
            };
        };
        Form->RegisterReceiveThreadHandler(37, handler(1, c.firstConsumes));
        Form->RegisterReceiveThreadHandler(37, handler(2, c.secondConsumes));
        std::vector<int> seen;
        Form->RegisterResponseHandler(37, [&](const QByteArray &) { seen.push_back(1); });
        Form->RegisterResponseHandler(37, [&](const QByteArray &) { seen.push_back(2); });
        bool later = false;
        Form->RegisterResponseHandler(33, [&](const QByteArray &) { later = true; });
        Form->OpenDevice(&Cradle.Entry);
        Cradle.Reply(37, {1});
        // Answers reach the window in arrival order, so once the code 33 handler has run, the code
        // 37 answer is finished too.
        Cradle.Reply(33, {9}); // answers reach the window in order
        ASSERT_TRUE(WaitFor([&] { return later; }));
        {
            std::lock_guard lock(m);
            EXPECT_EQ(ran, c.ran) << c.firstConsumes << c.secondConsumes;
        }
        EXPECT_EQ(seen, (c.windowSees ? std::vector<int>{1, 2} : std::vector<int>{})) << c.firstConsumes;
        delete Form.data();
    }

    // Update jobs: both jobs of one kind run on the tick, in order.
    Open();
    std::vector<int> jobs;
    Form->AddUpdateJob(TUpdateJob::OpenDownloadedLog, [&] { jobs.push_back(1); });
    Form->AddUpdateJob(TUpdateJob::OpenDownloadedLog, [&] { jobs.push_back(2); });
    // Both jobs share one kind, so one armed tick runs them in the order they were added.
    Form->ArmUpdateTimer(TUpdateJob::OpenDownloadedLog);
    ASSERT_TRUE(WaitFor([&] { return jobs.size() == 2; }));
    EXPECT_EQ(jobs, (std::vector<int>{1, 2}));
}

TEST_F(DeviceFormTest, PluginsReachPagesToolbarsAndTheMetrologyRow)
{
    Open();
    const std::pair<TDevicePage, QWidget *> pages[] = {
        {TDevicePage::Settings, Form->TabSheetSettings},
        {TDevicePage::Datalog, Form->TabSheetLog},
        {TDevicePage::Sensors, Form->TabSheetSensors},
        {TDevicePage::Metrology, Form->TabSheetMetrology},
        {TDevicePage::Manufacturing, Form->TabSheetManufacturing},
        {TDevicePage::DebugSensors, Form->TabSheetDebugSensors},
        {TDevicePage::SysSettings, Form->TabSheetSysSettings},
        {TDevicePage::DebugBatt, Form->TabSheetDebugBatt},
    };
    // Every page value maps to its tab sheet, including the debug and system sheets that are
    // absent from the visible tab lists of the layout test.
    for (auto [which, page] : pages)
        EXPECT_EQ(Form->Page(which), page) << int(which);

    auto *action = new QAction(QStringLiteral("Extra"), Form);
    // Metrology accepts the action and appends it last to that sheet's toolbar; Datalog refuses it
    // and returns false.
    EXPECT_TRUE(Form->AddToolbarAction(TDevicePage::Metrology, action));
    auto *bar = Form->TabSheetMetrology->findChild<QToolBar *>(QStringLiteral("ToolBarMetrology"));
    EXPECT_EQ(bar->actions().last(), action);
    EXPECT_FALSE(Form->AddToolbarAction(TDevicePage::Datalog, action));

    // The added group sits beside the coefficient groups, before the stretch.
    auto *group = new QGroupBox;
    // The group goes in as the second-last item of the metrology row, just before the trailing
    // spacer.
    Form->AddMetrologyGroup(group);
    auto *row = Find<QWidget>("MetrologyBody")->layout();
    ASSERT_GE(row->count(), 2);
    EXPECT_EQ(row->itemAt(row->count() - 2)->widget(), group);
    EXPECT_TRUE(row->itemAt(row->count() - 1)->spacerItem());
}

TEST_F(DeviceFormTest, RendersWithoutPiledUpControls)
{
    Open();
    ulk::TAllInfo info = ExtendedRecord();
    ReadOut(info, true);
    // Each page is shown at this fixed size and given 20 ms to lay out and paint before it is
    // grabbed to an image under ULK_BINARY_DIR.
    Form->resize(1180, 640);
    for (QWidget *page : {Form->TabSheetSettings, Form->TabSheetMetrology, Form->TabSheetManufacturing}) {
        Form->DevicePageControl->setCurrentWidget(page);
        Idle(20);
        const QString file = QStringLiteral(ULK_BINARY_DIR "/detector-%1.png").arg(page->objectName());
        EXPECT_TRUE(Form->grab().save(file));
    }
    // The reduced Russian layout of the user mode.
    TDeviceFormOptions reducedOptions;
    reducedOptions.RussianUi = true;
    // Apart from RussianUi, the options keep their defaults.
    TDeviceForm reduced(reducedOptions);
    reduced.setAttribute(Qt::WA_DeleteOnClose, false);
    reduced.resize(1180, 640);
    reduced.DevicePageControl->setCurrentWidget(reduced.TabSheetSettings);
    reduced.show();
    Idle(20);
    EXPECT_TRUE(reduced.grab().save(QStringLiteral(ULK_BINARY_DIR "/detector-reduced.png")));

    // Every gas row control has room for its text.
    for (auto *combo : Form->findChildren<QComboBox *>()) {
        if (combo->isHidden())
            continue;
        // A shown combo box may be up to 24 pixels narrower than its minimum size hint.
        EXPECT_GE(combo->width(), combo->minimumSizeHint().width() - 24) << combo->objectName().toStdString();
    }
}

} // namespace
