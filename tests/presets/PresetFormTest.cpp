// The preset window offscreen: creation, read-out of both generations, unit
// changes, Start's alarm check, presets opened and saved through the window,
// default sets, and the detector window's "Save preset".
#include "PresetForm.h"
#include "AppState.h"
#include "DeviceForm.h"
#include "DevicePresetSaver.h"
#include "FSpinEdit.h"
#include "FileFaults.h"
#include "SpinEdit.h"
#include "VirtualDetector.h"
#include "WaitFor.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

using ulktest::WaitFor;

// Builds a reply the way the detector sends one: the ReadAllSettings command byte, then the
// settings encoded in the basic or the extended layout.
QByteArray ReadOutPacket(const ulk::TAllInfo &info, bool extended)
{
    QByteArray p(1, char(ulk::code::ReadAllSettings));
    const auto payload = ulk::EncodeAllSettings(info, extended);
    p.append(reinterpret_cast<const char *>(payload.data()), qsizetype(payload.size()));
    return p;
}

// Each test gets a new window. Its message boxes are collected in Messages instead of being shown.
// TearDown clears the file chooser so a name picked in one test does not carry over to the next.
class PresetFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = new TPresetForm;
        Form->SetMessageSink([this](QMessageBox::Icon, const QString &text) { Messages.push_back(text); });
    }
    void TearDown() override
    {
        delete Form;
        ulk::SetPresetFileChooser(nullptr);
    }
    // Waits until UpdateTimer is inactive again after the answer is handled. A failing ASSERT here
    // only leaves this helper; the calling test keeps running.
    void ReadOut(const ulk::TAllInfo &info, bool extended)
    {
        Form->HandleAnswer(ReadOutPacket(info, extended));
        ASSERT_TRUE(WaitFor([&] { return !Form->UpdateTimer->isActive(); }));
    }
    // Every file dialog, whatever its kind, returns this name. An empty name stands for a
    // cancelled dialog, as the detector-window test uses.
    void ChooseFile(const QString &name)
    {
        ulk::SetPresetFileChooser([name](QWidget *, ulk::TPresetDialog) { return name; });
    }

    TPresetForm *Form = nullptr;
    QStringList Messages;
    QTemporaryDir Dir;
};

} // namespace

// Checks the limits set at creation. CO2 alarm 2 stops at 5.0 and alarm 1 at 500. The O2 grid has
// 19 rows, with P4 (row 18) hidden. The CO cells start at "0", the Chem3 cells start empty, and
// the checkbox caption follows its state.
TEST_F(PresetFormTest, CreatedWithItsLimitsListsAndCaptions)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Manufacturing"));
    EXPECT_EQ(Form->size(), QSize(1270, 551));
    EXPECT_FLOAT_EQ(Form->Alarm2CO2Edit->MaxValue(), 5.0f);
    EXPECT_FLOAT_EQ(Form->Alarm1CO2Edit->MaxValue(), 500.0f);
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), QStringLiteral("0.05"));
    EXPECT_EQ(Form->Alarm1COEdit->maximum(), 2000);
    EXPECT_EQ(Form->NumEdit->maximum(), 65000);
    EXPECT_EQ(Form->CH4Dimension->itemText(1), QStringLiteral("% LEL"));
    EXPECT_EQ(Form->CO2SensorType->count(), 4);
    EXPECT_EQ(Form->COTitle->count(), 4);
    EXPECT_EQ(Form->CHEM3SensorAMP->currentText(), QStringLiteral("2.75k"));
    EXPECT_EQ(Form->StringGridO2->rowCount(), 19);
    EXPECT_TRUE(Form->StringGridO2->isRowHidden(18));
    EXPECT_EQ(Form->StringGridO2->item(18, 0)->text(), QStringLiteral("P4"));
    EXPECT_EQ(Form->StringGridCO->item(0, 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(Form->StringGridChem3->item(0, 1)->text(), QString());
    EXPECT_EQ(Form->DefaultH2S_ZM4DTButton->text(), QStringLiteral("Set default H2S coef.  (ZM+4DT)"));
    EXPECT_EQ(Form->CheckBoxCH4->text(), QStringLiteral("Disabled"));
    Form->CheckBoxCH4->setChecked(true);
    EXPECT_EQ(Form->CheckBoxCH4->text(), QStringLiteral("Enabled"));

    // Looked at by hand: not a test of pixels.
    Form->show();
    // The image is only written out for inspection; nothing compares it.
    Form->grab().save(QStringLiteral(ULK_BINARY_DIR "/presets-window.png"));
}

TEST_F(PresetFormTest, ReadOutOfEitherGenerationShowsOrHidesTheH2SControls)
{
    // The 321 given here is the number NumEdit must show after the read-out.
    ulk::TAllInfo info = ulk::sim::DefaultSettings(ulk::sim::DetectorConfig{true, 321});
    info.GasSettings.Alarm1.CH4 = 100;
    // Alarm1.CH4 of 100 shows as "1.00". The basic layout ignores the LEL bit. The extended
    // read-out applies it and converts to 22.73, the same factor PresetStateTest checks.
    info.GasSettings.OptionFlags[2] = 0x40; // LEL
    ReadOut(info, false);
    EXPECT_FALSE(Form->H2S_mode);
    for (QWidget *w : std::initializer_list<QWidget *>{Form->H2SGroupBox, Form->CoefH2SGroupBox,
                                                       Form->DefaultH2S_ZM4DTButton, Form->DisplayType,
                                                       Form->chkCOComboSensor, Form->chkSensAutoZero})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(Form->NumEdit->value(), 321);
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), QStringLiteral("1.00")); // the basic layout has no unit bits

    ReadOut(info, true);
    EXPECT_TRUE(Form->H2S_mode);
    EXPECT_FALSE(Form->H2SGroupBox->isHidden());
    EXPECT_EQ(Form->CH4Dimension->currentIndex(), 1);
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), QStringLiteral("22.73"));
    // Fills the O2 and CO tables so the screenshot shows populated grids.
    Form->ApplyDefaultSet(ulk::TDefaultCoefSet::O2_4OXV);
    Form->ApplyDefaultSet(ulk::TDefaultCoefSet::CO_COAF);
    Form->show();
    Form->grab().save(QStringLiteral(ULK_BINARY_DIR "/presets-window-readout.png"));

    // A record of neither layout changes nothing.
    Form->HandleAnswer(QByteArray(100, '\0').replace(0, 1, QByteArray(1, char(18))));
    EXPECT_FALSE(Form->UpdateTimer->isActive());
}

// Cells use the locale's decimal separator only when it is one ASCII byte. Under ar_EG the
// separator falls back to '.', while pl_PL gives "1,5". Row 1 is TarAmp.
TEST_F(PresetFormTest, CoefficientCellsUseTheUsersSeparatorAsOneAsciiByte)
{
    ulk::TAllInfo info = ulk::sim::DefaultSettings(ulk::sim::DetectorConfig{true, 321});
    info.CoefCO.TarAmp = 1.5f;
    const std::pair<const char *, QString> cases[] = {{"ar_EG", "1.5"}, {"pl_PL", "1,5"}, {"en_US", "1.5"}};
    for (const auto &[locale, tarAmp] : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        ReadOut(info, true);
        EXPECT_EQ(Form->StringGridCO->item(1, 1)->text(), tarAmp) << locale;
        for (QTableWidget *grid :
             {Form->StringGridO2, Form->StringGridCO, Form->StringGridH2S, Form->StringGridChem3})
            for (int row = 0; row < grid->rowCount(); ++row) {
                // Cells without an item count as empty text.
                const QString text = grid->item(row, 1) ? grid->item(row, 1)->text() : QString();
                for (QChar c : text)
                    EXPECT_TRUE(c.unicode() > 0 && c.unicode() < 128)
                        << locale << " " << grid->objectName().toStdString() << " row " << row;
            }
    }
    // QLocale::setDefault applies to the whole process, so it is reset for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

// The picker's language comes from SoftStatus.LanguageCode, not from the system locale. Its text
// stays in ASCII digits even while ar_EG, which has its own digits, is the default.
TEST(PresetFormDates, DatePickerFollowsTheChosenLanguageWithAsciiDigits)
{
    QLocale::setDefault(QLocale(QStringLiteral("ar_EG"))); // a system locale with its own digits
    const std::pair<const char *, QLocale::Language> cases[] = {
        {"ENU", QLocale::English}, {"PLK", QLocale::Polish}, {"RUS", QLocale::Russian}};
    for (const auto &[code, language] : cases) {
        SoftStatus.LanguageCode = QString::fromLatin1(code);
        TPresetForm form;
        // The form lives on the stack, so it must not delete itself on close.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(form.ManufDateTimePicker->locale().language(), language) << code;
        EXPECT_EQ(form.ManufDateTimePicker->calendarWidget()->locale().language(), language) << code;
        for (QChar c : form.ManufDateTimePicker->text())
            EXPECT_TRUE(c.unicode() < 128) << code << " " << form.ManufDateTimePicker->text().toStdString();
    }
    // Restores the process-wide code and locale changed above.
    SoftStatus.LanguageCode = QStringLiteral("ENU");
    QLocale::setDefault(QLocale::c());
}

// Switching CH4 from %vol to %LEL turns 1.00 into 22.73, and switching back gives 1.00. The CO
// alarm goes from 2000 ppm to 2000 × 1.1644 = 2328.8 mg/m3, shown as 2329. CODimensionSelected
// records the unit that was applied.
TEST_F(PresetFormTest, UnitListsConvertTheAlarms)
{
    Form->Alarm1CH4Edit->SetValue(1.0f);
    Form->CH4Dimension->setCurrentIndex(1);
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), QStringLiteral("22.73"));
    Form->CH4Dimension->setCurrentIndex(0);
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), QStringLiteral("1.00"));

    Form->CODimension->setCurrentIndex(0);
    Form->Alarm1COEdit->setValue(2000);
    Form->CODimension->setCurrentIndex(1);
    EXPECT_EQ(Form->Alarm1COEdit->value(), 2329);
    EXPECT_EQ(Form->CODimensionSelected, 1u);
}

// Start checks alarm order before it sends anything. Alarm 2 is clamped to 5.0 while alarm 1 stays
// at 6.0, so the check fails and the timer never starts.
TEST_F(PresetFormTest, StartRefusesAlarmsOutOfOrder)
{
    Form->Alarm1CO2Edit->SetValue(6.0f);
    Form->Alarm2CO2Edit->SetValue(6.0f); // clamped to 5.0
    Form->StartButton->click();
    ASSERT_EQ(Messages, QStringList{QStringLiteral("Alarm2 threshold cannot be below Alarm1")});
    EXPECT_FALSE(Form->UpdateTimer->isActive());

    // Russian: the O2 pair is not compared.
    Messages.clear();
    Form->Alarm1CO2Edit->SetValue(1.0f);
    // CO2 is now in order, but O2 alarm 2 at 21 is still reported as out of order. Picking list
    // entry 2 (Russian) drops the O2 comparison.
    Form->Alarm2O2Edit->SetValue(21.0f);
    Form->StartButton->click();
    EXPECT_EQ(Messages.size(), 1);
    Form->LangComboBox->setCurrentIndex(2);
    Messages.clear();
    Form->StartButton->click();
    EXPECT_TRUE(Messages.isEmpty()); // no device bound: nothing sent
    // With the check passed and no device bound, the status panel reports the device as missing
    // instead of starting the send steps.
    EXPECT_EQ(Form->StatusPanelText(0), QStringLiteral("Device removed"));
}

// A stall before the first Advance reports nothing. After one Advance the current step is the log
// period, so panel 0 names that step with "no answer" and panel 1 shows "Error".
TEST_F(PresetFormTest, StalledStepIsReported)
{
    ulk::TPresetState s = Form->CollectState();
    Form->SendSteps.Start();
    Form->StepStalled(); // no run: nothing to report
    EXPECT_EQ(Form->StatusPanelText(0), QString());
    Form->SendSteps.Advance(s, Form->EE, false, {});
    Form->StepStalled();
    EXPECT_EQ(Form->StatusPanelText(0), QStringLiteral("Set log period: no answer"));
    EXPECT_EQ(Form->StatusPanelText(1), QStringLiteral("Error"));
}

TEST_F(PresetFormTest, SaveAndOpenPresetThroughTheWindow)
{
    Form->ApplyDefaultSet(ulk::TDefaultCoefSet::CO_ZM4DT);
    // The O2 (S+4OX) button puts "20" in row 14, the same value the O2_S4OX default set gives in
    // PresetStateTest.
    Form->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click(); // O2 (S+4OX)
    EXPECT_EQ(Form->StringGridO2->item(14, 1)->text(), QStringLiteral("20"));
    Form->CheckBoxO2->setChecked(true);
    Form->Alarm1O2Edit->SetValue(19.5f);
    Form->Alarm2O2Edit->SetValue(18.0f);
    Form->Alarm1CH4Edit->SetValue(1.1f);
    Form->Alarm2COEdit->setValue(150);
    Form->LogPeriodEdit->setValue(20);
    Form->ComboBoxRangeCO->setCurrentIndex(1);
    // Snapshot taken before saving; the second window must reproduce it after opening.
    const ulk::TPresetState before = Form->CollectState();

    // Given without a suffix, so the save adds ".prs".
    const QString name = Dir.filePath(QStringLiteral("line"));
    ChooseFile(name);
    Form->ActionPresetSave->trigger();
    ASSERT_TRUE(QFile::exists(name + QStringLiteral(".prs")));

    TPresetForm other;
    // Starts from a different CO set, so matching tables prove the open overwrote them.
    other.ApplyDefaultSet(ulk::TDefaultCoefSet::CO_COAF);
    ChooseFile(name + QStringLiteral(".prs"));
    other.ActionPresetOpen->trigger();
    const ulk::TPresetState after = other.CollectState();
    EXPECT_EQ(after.CoefCO, before.CoefCO);
    EXPECT_EQ(after.CoefO2, before.CoefO2);
    EXPECT_TRUE(after.O2Enabled);
    EXPECT_EQ(after.Alarm1CH4.Value, before.Alarm1CH4.Value);
    EXPECT_EQ(other.Alarm2COEdit->value(), 150);
    EXPECT_EQ(other.LogPeriodEdit->value(), 20);
    EXPECT_EQ(other.ComboBoxRangeCO->currentIndex(), 1);
    EXPECT_EQ(other.CheckBoxO2->text(), QStringLiteral("Enabled"));

    // A file that is not XML: the reader's message, nothing changed.
    QFile broken(Dir.filePath(QStringLiteral("broken.prs")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<Preset><Gas><EnableO2>false</EnableO2></Preset>");
    broken.close();
    other.SetMessageSink([this](QMessageBox::Icon, const QString &text) { Messages.push_back(text); });
    ChooseFile(broken.fileName());
    other.ActionPresetOpen->trigger();
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(other.CheckBoxO2->isChecked());
}

// The detector window's "Save preset", wired up by InstallDevicePresetSaver, writes coefficients
// as empty elements. It writes no H2S element of any kind and takes the gas values from the device
// form.
TEST_F(PresetFormTest, DetectorWindowSavesItsPresetWithoutH2S)
{
    ulk::InstallDevicePresetSaver();
    TDeviceFormOptions options;
    options.UserMode = false;
    TDeviceForm device(options);
    device.CheckBoxCH4->setChecked(true);
    device.Alarm1CH4Edit->SetValue(0.5f);
    const QString name = Dir.filePath(QStringLiteral("from-device.prs"));
    ChooseFile(name);
    device.ActionSaveToPreset->trigger();

    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Preset><CoefO2><TarOfs></TarOfs>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<P4></P4></CoefO2><CoefCO>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<EnableCH4>true</EnableCH4>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Alarm1CH4>0.5</Alarm1CH4>")));
    EXPECT_FALSE(text.contains(QStringLiteral("H2S")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</Misc></Preset>")));

    // Cancelling does nothing.
    QFile::remove(name);
    // An empty name from the chooser counts as cancelling, so no file is written.
    ChooseFile(QString());
    device.ActionSaveToPreset->trigger();
    EXPECT_FALSE(QFile::exists(name));
}

// Both save paths run into a 64-byte file size limit. Each must report the system's reason once,
// leave the old file byte for byte, and leave no other file behind in the directory, hidden files
// included.
TEST_F(PresetFormTest, FailedSaveKeepsTheOldPresetAndSaysWhy)
{
    ulk::InstallDevicePresetSaver();
    TDeviceFormOptions options;
    options.UserMode = false;
    TDeviceForm device(options);
    device.SetMessageSink([this](QMessageBox::Icon, const QString &text) { Messages.push_back(text); });
    const QString name = Dir.filePath(QStringLiteral("old.prs"));
    const std::string old = "<Preset>the old preset</Preset>";
    ulktest::WriteFileBytes(name.toStdString(), old);
    ChooseFile(name);
    for (QAction *save : {Form->ActionPresetSave, device.ActionSaveToPreset}) {
        SCOPED_TRACE(save->objectName().toStdString());
        Messages.clear();
        {
            // The limit is scoped so it is lifted before the checks read the file back.
            ulktest::ScopedFileSizeLimit limit(64); // a preset is longer
            save->trigger();
        }
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages.front(), QStringLiteral("Cannot write file \"%1\": File too large").arg(name));
        EXPECT_EQ(ulktest::ReadFileBytes(name.toStdString()), old);
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.prs"});
    }
}
