// The read-out: every stored setting into its control, in the unit chosen,
// and the unit-change handlers of the four unit lists.
#include "CoefTables.h"
#include "Conversions.h"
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

namespace
{

void SetLimits(TFSpinEdit *edit, ulk::FloatLimits limits)
{
    edit->SetMinValue(limits.Min);
    edit->SetMaxValue(limits.Max);
}

void SetLimits(TSpinEdit *edit, ulk::IntLimits limits)
{
    edit->SetBounds(limits.Min, limits.Max);
}

void SetIndex(QComboBox *combo, int position)
{
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

bool Bit(std::uint32_t word, std::uint32_t mask)
{
    return (word & mask) != 0;
}

QString Text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

void TDeviceForm::SetFloat(TFSpinEdit *edit, long double value)
{
    edit->SetValue(float(value));
}

void TDeviceForm::ResetAlarmLimits()
{
    SetLimits(Alarm1CH4Edit, ulk::CH4AlarmLimits(ulk::kUnitVol));
    SetLimits(Alarm2CH4Edit, ulk::CH4AlarmLimits(ulk::kUnitVol));
    SetLimits(Alarm1CO2Edit, ulk::CO2SlotAlarm1Limits());
    SetLimits(Alarm2CO2Edit, ulk::CO2SlotAlarm2Limits());
    SetLimits(Alarm1O2Edit, ulk::O2AlarmLimits());
    SetLimits(Alarm2O2Edit, ulk::O2AlarmLimits());
    SetLimits(Alarm1COEdit, ulk::COAlarmLimits(ulk::kUnitPpm, 1));
    SetLimits(Alarm2COEdit, ulk::COAlarmLimits(ulk::kUnitPpm, 1));
    SetLimits(Alarm1H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
    SetLimits(Alarm2H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
}

void TDeviceForm::ShowAllInfo()
{
    if (FClosing)
        return;
    if (!ulk::IsSupportedFirmware(EE)) {
        CloseUnsupported();
        return;
    }
    const ulk::TGasSettings &gas = EE.GasSettings;
    const std::uint8_t *o = gas.OptionFlags;
    const std::uint32_t flags = gas.Flags;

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

    if (H2S_mode) {
        ApplyGenerationVisibility();
        DisplayType->setChecked(o[ulk::opt::Display] & ulk::opt::DisplayModel2);
        SetIndex(CODimension, (o[ulk::opt::Display] & ulk::opt::COInMg) ? ulk::kUnitMg : ulk::kUnitPpm);
        SetIndex(H2SDimension, (o[ulk::opt::Display] & ulk::opt::H2SInMg) ? ulk::kUnitMg : ulk::kUnitPpm);
        chkCOComboSensor->setChecked(o[ulk::opt::Display] & ulk::opt::COH2SCombo);
        chkSensAutoZero->setChecked(o[ulk::opt::Sensor] & ulk::opt::AutoZero);
        MAX5SpinEdit->SetValue(ulk::MaxThresholdShown(o[ulk::opt::MaxThreshold]));
        if (Bit(flags, ulk::flags::Chem3)) {
            SetIndex(CO2SensorType, ulk::CO2SensorTypePositionOf(o[ulk::opt::Chem3Gas]));
            SetIndex(CHEM3Dimension,
                     (o[ulk::opt::Chem3Gas] & ulk::opt::Chem3InMg) ? ulk::kUnitMg : ulk::kUnitPpm);
        } else {
            SetIndex(CO2SensorType, 0);
        }
        SetIndex(CH4TypeCombo, o[ulk::opt::CH4Gas]);
        SetIndex(COTitle, ulk::COTitlePositionOf(gas.OptionFlags));
        SetIndex(CH4Dimension, (o[ulk::opt::Display] & ulk::opt::CH4InLel) ? ulk::kUnitLel : ulk::kUnitVol);
        const ulk::Bias h2sBias =
            ulk::BiasOf(std::uint16_t(o[ulk::opt::H2SBias] | (o[ulk::opt::H2SBias + 1] << 8)));
        chkBiasPos->setChecked(h2sBias.Negative);
        SetIndex(H2SBias, h2sBias.Position);
        const ulk::Bias chemBias =
            ulk::BiasOf(std::uint16_t(o[ulk::opt::Chem3Bias] | (o[ulk::opt::Chem3Bias + 1] << 8)));
        chkChem3BiasPos->setChecked(chemBias.Negative);
        SetIndex(CHEM3Bias, chemBias.Position);
        SetFloat(CHEM3ZeroLevel, ulk::ZeroLevelShown(o[ulk::opt::Chem3Zero]));
        SetFloat(COZeroLevel, ulk::ZeroLevelShown(o[ulk::opt::COZero]));
        SetFloat(H2SZeroLevel, ulk::ZeroLevelShown(o[ulk::opt::H2SZero]));
        SetFloat(CH4ZeroLevel, ulk::CH4ZeroLevelShown(o[ulk::opt::CH4Zero]));
        StartUpDelay->SetValue(o[ulk::opt::StartUpDelay]);
        CHEM3ZeroLevelFilter->SetValue(o[ulk::opt::Chem3ZeroFilter]);
        COZeroLevelFilter->SetValue(o[ulk::opt::COZeroFilter]);
        H2SZeroLevelFilter->SetValue(o[ulk::opt::H2SZeroFilter]);
        FillCoefGrid(StringGridH2S, ulk::CoefCellTexts(EE.CoefH2S, sep));
        FillCoefGrid(StringGridChem3, ulk::CoefCellTexts(EE.CoefCHEM3, sep));
        // The H2S alarms start from ppm and their first limits, as the others below.
        SetLimits(Alarm1H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
        SetLimits(Alarm2H2SEdit, ulk::H2SAlarmLimits(ulk::kUnitPpm));
        H2SDimensionSelected = 0;
        SetFloat(Alarm1H2SEdit, ulk::H2SAlarmShown(gas.Alarm1.H2S));
        SetFloat(Alarm2H2SEdit, ulk::H2SAlarmShown(gas.Alarm2.H2S));
        CheckBoxH2S->setChecked(Bit(flags, ulk::flags::H2S));
    } else {
        ApplyGenerationVisibility();
    }

    FillCoefGrid(StringGridO2, ulk::CoefO2Texts(EE.CoefO2, sep));

    SetLimits(Alarm1CH4Edit, ulk::CH4AlarmLimits(ulk::kUnitVol));
    SetLimits(Alarm2CH4Edit, ulk::CH4AlarmLimits(ulk::kUnitVol));
    SetLimits(Alarm1CO2Edit, ulk::CO2SlotAlarm1Limits());
    SetLimits(Alarm2CO2Edit, ulk::CO2SlotAlarm2Limits());
    SetLimits(Alarm1O2Edit, ulk::O2AlarmLimits());
    SetLimits(Alarm2O2Edit, ulk::O2AlarmLimits());
    SetLimits(Alarm1COEdit, ulk::COAlarmLimits(ulk::kUnitPpm, 1));
    SetLimits(Alarm2COEdit, ulk::COAlarmLimits(ulk::kUnitPpm, 1));
    CH4DimensionSelected = 0;
    CODimensionSelected = 0;
    CHEM3DimensionSelected = 0;
    SetFloat(Alarm1CH4Edit, ulk::CH4AlarmShown(gas.Alarm1.CH4));
    SetFloat(Alarm2CH4Edit, ulk::CH4AlarmShown(gas.Alarm2.CH4));
    SetFloat(Alarm1CO2Edit, ulk::CO2SlotAlarmShown(gas.Alarm1.CO2));
    SetFloat(Alarm2CO2Edit, ulk::CO2SlotAlarmShown(gas.Alarm2.CO2));
    SetFloat(Alarm1O2Edit, ulk::O2AlarmShown(gas.Alarm1.O2));
    SetFloat(Alarm2O2Edit, ulk::O2AlarmShown(gas.Alarm2.O2));
    Alarm1COEdit->SetValue(ulk::COAlarmShown(gas.Alarm1.CO));
    Alarm2COEdit->SetValue(ulk::COAlarmShown(gas.Alarm2.CO));
    CH4DimensionChange();
    CODimensionChange();
    H2SDimensionChange();
    CHEM3DimensionChange();

    BeepDisCheckBox->setChecked(Bit(EE.FlagsSys, ulk::sysflags::BeepOff));
    DebugInfoCheckBox->setChecked(Bit(EE.FlagsSys, ulk::sysflags::Debug));

    CheckBoxCH4->setChecked(Bit(flags, ulk::flags::CH4));
    CheckBoxCO2->setChecked(Bit(flags, ulk::flags::CO2));
    CheckBoxO2->setChecked(Bit(flags, ulk::flags::O2));
    CheckBoxCO->setChecked(Bit(flags, ulk::flags::CO));

    if (Bit(flags, ulk::flags::Chem3))
        SetIndex(CHEM3SensorAMP, ulk::AmplifierPositionOf(o[ulk::opt::Chem3Amp]));
    else
        SetIndex(CO2SensorType, 0);

    if (H2S_mode) {
        CheckBoxH2S->setEnabled(true);
        SetIndex(ComboBoxRangeCO, Bit(flags, ulk::flags::RangeCO) ? 1 : 0);
        SetIndex(H2SSensorAMP, ulk::AmplifierPositionOf(o[ulk::opt::H2SAmp]));
    } else {
        SetIndex(ComboBoxRangeCO, Bit(flags, ulk::flags::BasicRangeCO) ? 1 : 0);
    }
    SetIndex(LangComboBox, EE.LangMode);

    for (const auto &listener : FReadoutListeners)
        listener();
}

void TDeviceForm::ApplyGenerationVisibility()
{
    // The reduced Russian layout of the user mode keeps its hidden boxes hidden.
    const bool reduced = FOptions.opManufact && FOptions.RussianUi;
    const bool extended = H2S_mode;
    DisplayType->setVisible(extended && !reduced);
    chkCOComboSensor->setVisible(extended && !reduced);
    chkSensAutoZero->setVisible(extended);
    CoefH2SGroupBox->setVisible(extended);
    H2SGroupBox->setVisible(extended);
    SetCoefH2SItem->setVisible(extended);
}

namespace
{

// Reads both alarm values of a unit change; a text that is not a number
// cancels the change.
bool ReadPair(const TFSpinEdit *a, const TFSpinEdit *b, float &va, float &vb, QString &error)
{
    for (const auto &[edit, value] : {std::pair{a, &va}, std::pair{b, &vb}}) {
        const std::optional<float> v = edit->TryValue();
        if (!v) {
            error = edit->NotANumberMessage();
            return false;
        }
        *value = *v;
    }
    return true;
}

// The unit change of a channel with decimal thresholds: a lost choice is
// selected again; a threshold that is not a number puts the old unit back and
// gives false with the reason; otherwise both thresholds and their limits
// follow `convert(alarm1, alarm2, newUnit)`.
template <class Convert>
bool ChangeFloatUnit(QComboBox *units, int &selected, TFSpinEdit *edit1, TFSpinEdit *edit2, Convert convert,
                     QString &error)
{
    const int pos = units->currentIndex();
    switch (ulk::UnitChangeAction(pos, selected)) {
    case ulk::UnitChangeStep::Reselect:
        units->setCurrentIndex(selected);
        return true;
    case ulk::UnitChangeStep::Unchanged:
        return true;
    case ulk::UnitChangeStep::Convert:
        break;
    }
    float a1 = 0, a2 = 0;
    if (!ReadPair(edit1, edit2, a1, a2, error)) {
        units->setCurrentIndex(selected);
        return false;
    }
    const ulk::FloatAlarms r = convert(a1, a2, pos);
    SetLimits(edit1, r.Limits);
    SetLimits(edit2, r.Limits);
    edit1->SetValue(r.Alarm1);
    edit2->SetValue(r.Alarm2);
    selected = pos;
    return true;
}

} // namespace

void TDeviceForm::CH4DimensionChange()
{
    QString error;
    if (!ChangeFloatUnit(CH4Dimension, CH4DimensionSelected, Alarm1CH4Edit, Alarm2CH4Edit, ulk::CH4UnitChange,
                         error))
        ShowMessage(QMessageBox::Critical, error);
}

void TDeviceForm::CODimensionChange()
{
    const int pos = CODimension->currentIndex();
    switch (ulk::UnitChangeAction(pos, CODimensionSelected)) {
    case ulk::UnitChangeStep::Reselect:
        CODimension->setCurrentIndex(CODimensionSelected);
        return;
    case ulk::UnitChangeStep::Unchanged:
        return;
    case ulk::UnitChangeStep::Convert:
        break;
    }
    const ulk::IntAlarms r = ulk::COUnitChange(Alarm1COEdit->Value(), Alarm2COEdit->Value(), pos,
                                               ulk::COTitleFactor(COTitle->currentIndex()));
    SetLimits(Alarm1COEdit, r.Limits);
    SetLimits(Alarm2COEdit, r.Limits);
    Alarm1COEdit->SetValue(r.Alarm1);
    Alarm2COEdit->SetValue(r.Alarm2);
    CODimensionSelected = pos;
}

void TDeviceForm::H2SDimensionChange()
{
    QString error;
    if (!ChangeFloatUnit(H2SDimension, H2SDimensionSelected, Alarm1H2SEdit, Alarm2H2SEdit, ulk::H2SUnitChange,
                         error))
        ShowMessage(QMessageBox::Critical, error);
}

void TDeviceForm::CHEM3DimensionChange()
{
    if (CO2SensorType->currentIndex() == 0)
        return;
    const long double factor = ulk::CustomCellFactor(CO2SensorType->currentIndex());
    QString error;
    if (!ChangeFloatUnit(
            CHEM3Dimension, CHEM3DimensionSelected, Alarm1CO2Edit, Alarm2CO2Edit,
            [factor](float a1, float a2, int unit) {
                return ulk::CustomCellUnitChange(a1, a2, unit, factor);
            },
            error))
        ShowMessage(QMessageBox::Critical, error);
}
