// Each language's translation, loaded the way ulk-tool loads it at start-up,
// reaches the texts of several windows, including those that come from
// constant tables and protocol constants.
#include "Conversions.h"
#include "DeviceForm.h"
#include "DiagnosticsTabs.h"
#include "FindForm.h"
#include "GasSettingsMessage.h"
#include "Language.h"
#include "LogTab.h"
#include "LogTexts.h"
#include "LogUserForm.h"
#include "MainForm.h"
#include "PresetForm.h"
#include "ProgramSequence.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTranslator>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

// ULK_SCREENSHOT_DIR set: the window is saved there as a picture to look at
// (long translations cut off by the layout show up there).
void Snapshot(QWidget &w, const QString &name)
{
    // Without the variable this does nothing, so ordinary runs never show windows.
    const QString dir = qEnvironmentVariable("ULK_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    // Events are processed so the layout is finished before the grab.
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void RemoveTranslations()
{
    // Deletes every translator that has the application as its parent, so no earlier language can
    // supply a text.
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

struct LanguageCase {
    const char *Code;
    const char *FileMenu, *Discovery, *DetectorCaption, *Event, *CalibrationFilter, *Done;
    // Expected result of UiIsRussian and of the RussianUi option for this language.
    bool RussianLayout;
};

const LanguageCase kCases[] = {
    {"ENU", "&File", "Device Discovery", "Device №: ", "Measurement", "Calibration", "Done", false},
    {"PLK", "&Plik", "Wyszukiwanie urządzeń", "Urządzenie nr: ", "Pomiar", "Kalibracja", "Gotowe", false},
    {"RUS", "&Файл", "Поиск приборов", "Прибор №: ", "Измерение", "Калибровка", "Готово", true},
};

class TranslatedWindows : public ::testing::TestWithParam<LanguageCase>
{
protected:
    void SetUp() override
    {
        RemoveTranslations();
        // For ENU nothing is installed and the call returns false; every other code must install a
        // translation.
        const bool translated = QLatin1String(GetParam().Code) != QLatin1String("ENU");
        ASSERT_EQ(ulk::InstallTranslation(*qApp, QString::fromLatin1(GetParam().Code)), translated);
    }
    // The next case starts again from the untranslated source texts.
    void TearDown() override { RemoveTranslations(); }
};

TEST_P(TranslatedWindows, MenusCaptionsFiltersAndEventsFollowTheLanguage)
{
    const LanguageCase &c = GetParam();
    {
        // Each window lives in its own block and is destroyed before the next is made.
        TMainForm form({});
        EXPECT_EQ(form.ActionFile->text(), QString::fromUtf8(c.FileMenu));
        Snapshot(form, QStringLiteral("main_") + QLatin1String(c.Code));
    }
    {
        TCradleList cradles;
        TFindForm discovery(cradles);
        EXPECT_EQ(discovery.windowTitle(), QString::fromUtf8(c.Discovery));
        Snapshot(discovery, QStringLiteral("discovery_") + QLatin1String(c.Code));
    }
    {
        TDeviceForm detector(TDeviceFormOptions::FromApp());
        // Off because the form is on the stack, and a close with this attribute set would delete
        // it.
        detector.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(detector.windowTitle(), QString::fromUtf8(c.DetectorCaption));
        EXPECT_EQ(TDeviceForm::UiIsRussian(), c.RussianLayout);
        EXPECT_EQ(TDeviceFormOptions::FromApp().RussianUi, c.RussianLayout);
        if (!qEnvironmentVariableIsEmpty("ULK_SCREENSHOT_DIR")) {
            // Being static, the registration runs once per process, across all language cases, and
            // only when snapshots are wanted.
            static const bool tabs = (TLogTab::Register(), ulk::diag::RegisterDiagnosticsTabs(), true);
            (void)tabs;
            TDeviceFormOptions manufacturing;
            manufacturing.UserMode = false;
            TDeviceForm full(manufacturing);
            full.setAttribute(Qt::WA_DeleteOnClose, false);
            for (int i = 0; i < full.DevicePageControl->count(); ++i) {
                full.DevicePageControl->setCurrentIndex(i);
                Snapshot(full, QStringLiteral("detector_%1_%2").arg(QLatin1String(c.Code)).arg(i));
            }
            for (int i = 0; i < full.ManufPageControl->count(); ++i) {
                // The manufacturing tabs sit on one page of DevicePageControl, so that page is
                // selected first, or the snapshot would show another page.
                full.DevicePageControl->setCurrentWidget(full.ManufPageControl->parentWidget());
                full.ManufPageControl->setCurrentIndex(i);
                Snapshot(full, QStringLiteral("detector_%1_manuf%2").arg(QLatin1String(c.Code)).arg(i));
            }
            TPresetForm preset;
            preset.setAttribute(Qt::WA_DeleteOnClose, false);
            Snapshot(preset, QStringLiteral("preset_") + QLatin1String(c.Code));
        }
    }
    {
        TLogUserForm viewer;
        viewer.setAttribute(Qt::WA_DeleteOnClose, false);
        // Found by object name, which stays the same in every language.
        const auto *box = viewer.findChild<QCheckBox *>(QStringLiteral("FilterCalibration"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.CalibrationFilter));
        Snapshot(viewer, QStringLiteral("viewer_") + QLatin1String(c.Code));
    }
    // Event texts come from a table outside any window but must follow the installed language as
    // well.
    EXPECT_EQ(ulk::datalog::TLogTexts::Current().Events[0], c.Event);
    EXPECT_EQ(ulk::StepCaption(ulk::ssSendDone), QString::fromUtf8(c.Done));
}

// Texts kept as protocol constants (no Qt there) are translated under the
// window's context: the marks that let extraction see them must match.
TEST_P(TranslatedWindows, ProtocolConstantTextsAreTranslated)
{
    // translate returns the source text when no translation exists, so any difference means the
    // text was translated.
    const bool translated = QLatin1String(GetParam().Code) != QLatin1String("ENU");
    const struct {
        const char *Context, *Text;
    } texts[] = {
        {"TDeviceForm", ulk::kUnsupportedFirmwareMessage},
        {"TPresetForm", ulk::kAlarmOrderMessage},
        {"TDeviceForm", ulk::kAlarmOrderMessage},
    };
    // The alarm-order message is checked under both window contexts that show it.
    for (const auto &t : texts)
        EXPECT_EQ(QCoreApplication::translate(t.Context, t.Text) != QLatin1String(t.Text), translated)
            << t.Context << ": " << t.Text;
}

// Qt's own texts (message box buttons, file dialogs) come from Debian's Qt
// translations, which ulk-tool loads beside its own.
TEST_P(TranslatedWindows, StandardButtonsFollowTheLanguage)
{
    const bool translated = QLatin1String(GetParam().Code) != QLatin1String("ENU");
    // "Cancel" under QPlatformTheme is one of Qt's own texts, not one of the tool's.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"), translated);
}

// Test listings show the language code, not the case's bytes.
void PrintTo(const LanguageCase &c, std::ostream *os) { *os << c.Code; }

// Test names end in the language code, such as …/PLK.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindows, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.Code); });

} // namespace
