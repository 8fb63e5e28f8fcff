// The read-out: every stored setting into its control, in the unit chosen,
// and the unit-change handlers of the four unit lists.
#include "CoefTables.h"
#include "ConversionError.h"
#include "Conversions.h"
#include "DetectorSettings.h"
#include "DeviceForm.h"
#include "FSpinEdit.h"
#include "SpinEdit.h"
#include "TextHelpers.h"
#include "UserLocale.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <initializer_list>
#include <optional>

namespace
{

// SetLimits has one overload for float edits and one for int edits, so ChangeAlarmUnit can call
// SetLimits on either kind of edit.
void SetLimits(TFSpinEdit *edit, ulk::FloatLimits limits)
{
    edit->SetMinValue(limits.Min);
    edit->SetMaxValue(limits.Max);
}

void SetLimits(TSpinEdit *edit, ulk::IntLimits limits)
{
    edit->SetBounds(limits.Min, limits.Max);
}

// Positions outside the list clear the selection instead of keeping the old one. Example: with 3
// items, position 3 or -2 gives index -1.
void SetIndex(QComboBox *combo, int position)
{
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

QString Text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// The stored value is narrowed to float, the type TFSpinEdit takes.
void TDeviceForm::SetFloat(TFSpinEdit *edit, long double value)
{
    edit->SetValue(float(value));
}

// Puts every alarm edit back to its first-unit limits: CH4 in kUnitVol, CO and H2S in ppm. The two
// H2S edits are left alone when withH2S is false.
void TDeviceForm::ResetAlarmLimits(bool withH2S)
{
    SetLimits(Alarm1CH4Edit, ulk::CH4AlarmLimits(ulk::kUnitVol));
    SetLimits(Alarm2CH4Edit, ulk::CH4AlarmLimits(ulk::kUnitVol));
    SetLimits(Alarm1CO2Edit, ulk::CO2SlotAlarm1Limits());
    SetLimits(Alarm2CO2Edit, ulk::CO2SlotAlarm2Limits());
    SetLimits(Alarm1O2Edit, ulk::O2AlarmLimits());
    SetLimits(Alarm2O2Edit, ulk::O2AlarmLimits());
    SetLimits(Alarm1COEdit, ulk::COAlarmLimits(ulk::kUnitPpm, 1));
    SetLimits(Alarm2COEdit, ulk::COAlarmLimits(ulk::kUnitPpm, 1));
    if (!withH2S)
        return;
    SetLimits(Alarm1H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
    SetLimits(Alarm2H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
}

// Fills every control from the stored settings. Values are first written in each list's first
// unit, then converted by the unit handlers. Listeners run last, when all controls hold the new
// values. A closing form does nothing. Unsupported firmware closes the window before anything is
// filled.
void TDeviceForm::ShowAllInfo()
{
    if (FClosing)
        return;
    if (!ulk::IsSupportedFirmware(EE)) {
        CloseUnsupported();
        return;
    }
    // Decoding depends on the generation chosen by H2S_mode, so the option fields are read the
    // same way as the layout shown.
    const ulk::DetectorSettings set = ulk::Decode(EE, ulk::GenerationOf(H2S_mode));
    const ulk::OptionSettings &o = set.Options;

    IDEdit->setText(Text(ulk::CPUidToHex(EE.CPUid)));
    VerEdit->setText(Text(ulk::VersionText(EE)));
    NumEdit->SetValue(EE.DeviceNum);
    TimeEdit->setText(Text(ulk::DateTimeToStrDMYHMS(ulk::DeviceTimeToDateTime(EE.Time))));
    const ulk::LocalTime manuf = ulk::DeviceTimeToDateTime(EE.DeviceManufDate);
    ManufDateEdit->setText(Text(ulk::YearToStr(manuf)));
    FullManufDateLabel->setText(Text(ulk::DateToStrDMY(manuf)));
    LogPeriodEdit->SetValue(EE.LogPeriod);
    CurrentPwd->setText(QString::number(EE.TarPassword));

    const char sep = ulk::UserDecimalSeparator();
    FillCoefGrid(StringGridCO, ulk::CoefCellTexts(EE.CoefCO, sep));

    // The option controls, H2S values and extra coefficient tables are filled only in H2S_mode.
    // Otherwise they keep their old contents, disabled or hidden by ApplyGenerationVisibility.
    if (H2S_mode) {
        ApplyGenerationVisibility();
        DisplayType->setChecked(o.DisplayModel2);
        SetIndex(CODimension, o.COInMg ? ulk::kUnitMg : ulk::kUnitPpm);
        SetIndex(H2SDimension, o.H2SInMg ? ulk::kUnitMg : ulk::kUnitPpm);
        chkCOComboSensor->setChecked(o.COH2SCombo);
        chkSensAutoZero->setChecked(o.AutoZero);
        MAX5SpinEdit->SetValue(ulk::MaxThresholdShown(o.MaxThreshold));
        // Without a custom cell, the CO2 slot shows the first sensor type and CHEM3Dimension is
        // not set.
        if (set.CustomCell) {
            SetIndex(CO2SensorType, o.CustomCellGas);
            SetIndex(CHEM3Dimension, o.Chem3InMg ? ulk::kUnitMg : ulk::kUnitPpm);
        } else {
            SetIndex(CO2SensorType, 0);
        }
        SetIndex(CH4TypeCombo, o.CH4Gas);
        SetIndex(COTitle, o.COTitle);
        SetIndex(CH4Dimension, o.CH4InLel ? ulk::kUnitLel : ulk::kUnitVol);
        chkH2SBiasNegative->setChecked(o.H2SBias.Negative);
        SetIndex(H2SBias, o.H2SBias.Position);
        chkChem3BiasNegative->setChecked(o.Chem3Bias.Negative);
        SetIndex(CHEM3Bias, o.Chem3Bias.Position);
        SetFloat(CHEM3ZeroLevel, ulk::ZeroLevelShown(o.Chem3Zero));
        SetFloat(COZeroLevel, ulk::ZeroLevelShown(o.COZero));
        SetFloat(H2SZeroLevel, ulk::ZeroLevelShown(o.H2SZero));
        SetFloat(CH4ZeroLevel, ulk::CH4ZeroLevelShown(o.CH4Zero));
        StartUpDelay->SetValue(o.StartUpDelay);
        CHEM3ZeroLevelFilter->SetValue(o.Chem3ZeroFilter);
        COZeroLevelFilter->SetValue(o.COZeroFilter);
        H2SZeroLevelFilter->SetValue(o.H2SZeroFilter);
        FillCoefGrid(StringGridH2S, ulk::CoefCellTexts(EE.CoefH2S, sep));
        FillCoefGrid(StringGridChem3, ulk::CoefCellTexts(EE.CoefCHEM3, sep));
        // The H2S alarms start from ppm and their first limits, as the others below.
        SetLimits(Alarm1H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
        SetLimits(Alarm2H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
        // Zeroing the Selected field makes H2SDimensionChange treat the values written below as
        // being in the first unit.
        H2SDimensionSelected = 0;
        SetFloat(Alarm1H2SEdit, ulk::H2SAlarmShown(set.Alarm1.H2S));
        SetFloat(Alarm2H2SEdit, ulk::H2SAlarmShown(set.Alarm2.H2S));
        CheckBoxH2S->setChecked(set.H2SEnabled);
    } else {
        ApplyGenerationVisibility();
    }

    FillCoefGrid(StringGridO2, ulk::CoefO2Texts(EE.CoefO2, sep));

    // The H2S limits were set above, before their values.
    ResetAlarmLimits(false);
    CH4DimensionSelected = 0;
    CODimensionSelected = 0;
    CHEM3DimensionSelected = 0;
    SetFloat(Alarm1CH4Edit, ulk::CH4AlarmShown(set.Alarm1.CH4));
    SetFloat(Alarm2CH4Edit, ulk::CH4AlarmShown(set.Alarm2.CH4));
    SetFloat(Alarm1CO2Edit, ulk::CO2SlotAlarmShown(set.Alarm1.CO2));
    SetFloat(Alarm2CO2Edit, ulk::CO2SlotAlarmShown(set.Alarm2.CO2));
    SetFloat(Alarm1O2Edit, ulk::O2AlarmShown(set.Alarm1.O2));
    SetFloat(Alarm2O2Edit, ulk::O2AlarmShown(set.Alarm2.O2));
    Alarm1COEdit->SetValue(ulk::COAlarmShown(set.Alarm1.CO));
    Alarm2COEdit->SetValue(ulk::COAlarmShown(set.Alarm2.CO));
    // These calls convert the first-unit values and limits into the unit each list now shows.
    // CHEM3DimensionChange does nothing while the first sensor type is selected.
    CH4DimensionChange();
    CODimensionChange();
    H2SDimensionChange();
    CHEM3DimensionChange();

    BeepDisCheckBox->setChecked(set.BeepOff);
    DebugInfoCheckBox->setChecked(set.Debug);

    CheckBoxCH4->setChecked(set.CH4Enabled);
    CheckBoxCO2->setChecked(set.CO2Enabled);
    CheckBoxO2->setChecked(set.O2Enabled);
    CheckBoxCO->setChecked(set.COEnabled);

    // The same first-type fallback as above covers detectors without a custom cell in either mode.
    if (set.CustomCell)
        SetIndex(CHEM3SensorAMP, ulk::AmplifierPositionOf(o.Chem3Amp));
    else
        SetIndex(CO2SensorType, 0);

    if (H2S_mode)
        CheckBoxH2S->setEnabled(true);
    SetIndex(ComboBoxRangeCO, set.RangeCO2000 ? 1 : 0);
    if (H2S_mode)
        SetIndex(H2SSensorAMP, ulk::AmplifierPositionOf(o.H2SAmp));
    SetIndex(LangComboBox, EE.LangMode);

    for (const auto &listener : FReadoutListeners)
        listener();
}

// Decides which generation-specific controls are shown or enabled. It is called on every read-out,
// so a change of H2S_mode takes effect on the next one.
void TDeviceForm::ApplyGenerationVisibility()
{
    // The reduced Russian layout of the user mode keeps its hidden boxes hidden.
    const bool reduced = FOptions.UserMode && FOptions.RussianUi;
    const bool extended = H2S_mode;
    // DisplayType and chkCOComboSensor need both the extended generation and a layout that is not
    // reduced. Auto zero needs only the extended generation.
    DisplayType->setVisible(extended && !reduced);
    chkCOComboSensor->setVisible(extended && !reduced);
    chkSensAutoZero->setVisible(extended);
    CoefH2SGroupBox->setVisible(extended);
    H2SGroupBox->setVisible(extended);
    SetCoefH2SItem->setVisible(extended);
    // A basic detector keeps no option bytes and no CHEM3 coefficients: their
    // controls stay in place but cannot be used.
    for (QWidget *w : std::initializer_list<QWidget *>{
             CH4ZeroLevel, CHEM3ZeroLevel, COZeroLevel, H2SZeroLevel, CHEM3ZeroLevelFilter, COZeroLevelFilter,
             H2SZeroLevelFilter, StartUpDelay, MAX5SpinEdit, CHEM3SensorAMP, H2SSensorAMP, CHEM3Bias, H2SBias,
             chkChem3BiasNegative, chkH2SBiasNegative, StringGridChem3})
        w->setEnabled(extended);
    ActionSetCoefCHEM3->setEnabled(extended);
}

namespace
{

// The unit change of a channel: both thresholds and their limits follow
// `convert(alarm1, alarm2, newUnit)`. A threshold that is not a number puts
// the old unit back and gives the reason.
template <class Edit, class Convert>
std::optional<QString> ChangeAlarmUnit(QComboBox *units, int &selected, Edit *edit1, Edit *edit2,
                                       Convert convert)
{
    // ChangeUnit gets the new and the last confirmed unit, and its result becomes the shown index.
    // Both values are read before any limit changes. The new limits are set before the new values,
    // so each value is checked against the new range.
    try {
        units->setCurrentIndex(ulk::ChangeUnit(units->currentIndex(), selected, [&](int unit) {
            const auto a1 = edit1->Value();
            const auto a2 = edit2->Value();
            const auto r = convert(a1, a2, unit);
            SetLimits(edit1, r.Limits);
            SetLimits(edit2, r.Limits);
            edit1->SetValue(r.Alarm1);
            edit2->SetValue(r.Alarm2);
        }));
        return std::nullopt;
    } catch (const ulk::ConversionError &e) {
        units->setCurrentIndex(selected);
        return QString::fromStdString(e.what());
    }
}

} // namespace

// Shows a critical message only when a conversion failed. An empty optional means success, and
// nothing is shown.
void TDeviceForm::ShowUnitChangeError(const std::optional<QString> &error)
{
    if (error)
        ShowMessage(QMessageBox::Critical, *error);
}

void TDeviceForm::CH4DimensionChange()
{
    ShowUnitChangeError(ChangeAlarmUnit(CH4Dimension, CH4DimensionSelected, Alarm1CH4Edit, Alarm2CH4Edit,
                                        ulk::CH4UnitChange));
}

void TDeviceForm::CODimensionChange()
{
    // The CO conversion also depends on the gas picked in COTitle. Its factor is taken once,
    // before the conversion runs.
    const long double factor = ulk::COTitleFactor(COTitle->currentIndex());
    ShowUnitChangeError(ChangeAlarmUnit(
        CODimension, CODimensionSelected, Alarm1COEdit, Alarm2COEdit,
        [factor](int a1, int a2, int unit) { return ulk::COUnitChange(a1, a2, unit, factor); }));
}

void TDeviceForm::H2SDimensionChange()
{
    ShowUnitChangeError(ChangeAlarmUnit(H2SDimension, H2SDimensionSelected, Alarm1H2SEdit, Alarm2H2SEdit,
                                        ulk::H2SUnitChange));
}

void TDeviceForm::CHEM3DimensionChange()
{
    // Index 0 of the CO2 slot type skips the conversion: thresholds, limits and
    // CHEM3DimensionSelected stay as they are.
    if (CO2SensorType->currentIndex() == 0)
        return;
    const long double factor = ulk::CustomCellFactor(CO2SensorType->currentIndex());
    // The factor comes from the selected custom cell type. Unlike CO, this conversion works on
    // float thresholds.
    ShowUnitChangeError(ChangeAlarmUnit(
        CHEM3Dimension, CHEM3DimensionSelected, Alarm1CO2Edit, Alarm2CO2Edit,
        [factor](float a1, float a2, int unit) { return ulk::CustomCellUnitChange(a1, a2, unit, factor); }));
}
