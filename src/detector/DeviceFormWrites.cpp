// The "Set" actions: each takes its values from the controls, encodes them
// and sends one message; the acknowledgement is shown when it arrives.
#include "CoefTables.h"
#include "ConversionError.h"
#include "Conversions.h"
#include "DeviceForm.h"
#include "FSpinEdit.h"
#include "GasSettingsMessage.h"
#include "SpinEdit.h"
#include "TextHelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QTableWidget>

namespace
{

// Device time of a date and time of day, taken as they are (no time zone).
ulk::LocalTime ToLocalTime(const QDate &date, const QTime &time)
{
    // Qt::UTC makes the conversion apply no offset, so the chosen date and time of day become the
    // milliseconds count unchanged, whatever the PC's time zone.
    const QDateTime dt(date, time, Qt::UTC);
    return ulk::LocalTime(std::chrono::milliseconds(dt.toMSecsSinceEpoch()));
}

} // namespace

// Reads the twelve decimal edits first, stopping at the first that is not a number, then the
// integer edits and lists, checks the alarm order, and only then reads the flags and options; any
// failure shows a message and sends nothing.
void TDeviceForm::ActionSetGasSettingsExecute()
{
    ulk::GasSettingsControls c;
    QString error;
    const auto read = [&error](const TFSpinEdit *edit, float &value) {
        const std::optional<float> v = edit->TryValue();
        if (!v) {
            error = edit->NotANumberMessage();
            return false;
        }
        value = *v;
        return true;
    };
    // The || chain stops at the first failing read, so error holds that edit's message and later
    // edits are not read at all.
    if (!read(Alarm1CH4Edit, c.CH4Alarm1) || !read(Alarm2CH4Edit, c.CH4Alarm2) ||
        !read(Alarm1CO2Edit, c.CO2Alarm1) || !read(Alarm2CO2Edit, c.CO2Alarm2) ||
        !read(Alarm1O2Edit, c.O2Alarm1) || !read(Alarm2O2Edit, c.O2Alarm2) ||
        !read(Alarm1H2SEdit, c.H2SAlarm1) || !read(Alarm2H2SEdit, c.H2SAlarm2) ||
        !read(COZeroLevel, c.COZeroLevel) || !read(CHEM3ZeroLevel, c.Chem3ZeroLevel) ||
        !read(H2SZeroLevel, c.H2SZeroLevel) || !read(CH4ZeroLevel, c.CH4ZeroLevel)) {
        ShowMessage(QMessageBox::Critical, error);
        return;
    }
    // These are read with Value rather than TryValue, so they take no part in the not-a-number
    // check above.
    c.COAlarm1 = Alarm1COEdit->Value();
    c.COAlarm2 = Alarm2COEdit->Value();
    c.CH4Unit = CH4Dimension->currentIndex();
    c.CO2SensorType = CO2SensorType->currentIndex();
    c.Chem3Unit = CHEM3Dimension->currentIndex();
    c.COUnit = CODimension->currentIndex();
    c.COTitle = COTitle->currentIndex();
    c.H2SUnit = H2SDimension->currentIndex();
    c.Language = LangComboBox->currentIndex();
    // Checked after the units are filled in and before the flags are read; on failure nothing is
    // sent and the controls keep what was typed.
    if (!ulk::AlarmOrderValid(c)) {
        ShowMessage(QMessageBox::Critical, tr("Alarm2 threshold cannot be below Alarm1"));
        return;
    }
    c.CH4Enabled = CheckBoxCH4->isChecked();
    c.CO2Enabled = CheckBoxCO2->isChecked();
    c.O2Enabled = CheckBoxO2->isChecked();
    c.COEnabled = CheckBoxCO->isChecked();
    c.H2SEnabled = CheckBoxH2S->isChecked();
    c.RangeCO = ComboBoxRangeCO->currentIndex();
    c.Chem3Amp = CHEM3SensorAMP->currentIndex();
    c.H2SAmp = H2SSensorAMP->currentIndex();
    c.DisplayModel2 = DisplayType->isChecked();
    c.COH2SCombo = chkCOComboSensor->isChecked();
    c.AutoZero = chkSensAutoZero->isChecked();
    c.CH4Type = CH4TypeCombo->currentIndex();
    c.H2SBias = H2SBias->currentIndex();
    c.Chem3Bias = CHEM3Bias->currentIndex();
    c.H2SBiasNegative = chkH2SBiasNegative->isChecked();
    c.Chem3BiasNegative = chkChem3BiasNegative->isChecked();
    c.StartUpDelay = StartUpDelay->Value();
    c.Chem3ZeroFilter = CHEM3ZeroLevelFilter->Value();
    c.COZeroFilter = COZeroLevelFilter->Value();
    c.H2SZeroFilter = H2SZeroLevelFilter->Value();
    c.MaxThreshold = MAX5SpinEdit->Value();
    SendPacket(ulk::GasSettingsRequest(c, EE, H2S_mode));
}

void TDeviceForm::ActionSetPeriodExecute()
{
    // The edit's value is cast to 16 bits and goes out low byte first through WithU16.
    SendPacket(ulk::WriteLogPeriodRequest(std::uint16_t(LogPeriodEdit->Value())));
}

void TDeviceForm::ActionSetLangExecute()
{
    const int position = LangComboBox->currentIndex();
    if (position < 0) {
        // No language would be written as 0xFF, which no detector knows.
        ShowMessage(QMessageBox::Warning, tr("Select a language first."));
        return;
    }
    // The list position itself is sent as the one-byte language value.
    SendPacket(ulk::WriteLanguageRequest(std::uint8_t(position)));
}

void TDeviceForm::ActionSetNumExecute()
{
    SendPacket(ulk::WriteDeviceNumRequest(std::uint16_t(NumEdit->Value())));
}

void TDeviceForm::ActionSetTimeExecute()
{
    // The clock is set from the PC's time at the moment of the click; no control on the form is
    // read.
    SendPacket(ulk::WriteClockRequest(ulk::DateTimeToDeviceTime(ulk::LocalNow())));
}

void TDeviceForm::ActionSetSysFlagsExecute()
{
    // Starting from zero, each unchecked box leaves its bit 0, and every bit without a box is
    // written as 0.
    std::uint32_t flags = 0;
    if (BeepDisCheckBox->isChecked())
        flags |= ulk::sysflags::BeepOff;
    if (DebugInfoCheckBox->isChecked())
        flags |= ulk::sysflags::Debug;
    SendPacket(ulk::WriteSysFlagsRequest(flags));
}

void TDeviceForm::ActionSetManufDateExecute()
{
    // The calendar holds a date; the time of day is the one it was created with.
    const ulk::LocalTime t = ToLocalTime(ManufCalendar->selectedDate(), FManufCalendarTime);
    SendPacket(ulk::WriteManufDateRequest(ulk::DateTimeToDeviceTime(t)));
}

void TDeviceForm::CommitGridEdits()
{
    // A cell still being edited counts with the text typed so far.
    for (QTableWidget *grid : {StringGridO2, StringGridCO, StringGridH2S, StringGridChem3}) {
        // Clearing and then restoring the current index makes the view commit and close an open
        // editor, then puts the cursor back where it was.
        const QModelIndex current = grid->currentIndex();
        grid->setCurrentIndex(QModelIndex());
        grid->setCurrentIndex(current);
    }
}

void TDeviceForm::SendCoefGrid(const QTableWidget *grid, CoefRequestBuilder build)
{
    // Edits are committed before the texts are read, or the cell being typed in would be sent with
    // its old text.
    CommitGridEdits();
    ulk::Request request;
    try {
        // A cell that is not a number throws; the message is shown and no request is sent.
        request = build(CoefGridTexts(grid));
    } catch (const ulk::ConversionError &) {
        ShowMessage(QMessageBox::Critical, tr("Conversion error!"));
        return;
    }
    SendPacket(request);
}

namespace
{

ulk::Request CoefO2Message(const std::vector<std::string> &texts)
{
    return ulk::WriteCoefO2Request(ulk::CoefO2FromTexts(texts));
}

// The CO, H2S and CHEM3 tables share one layout and differ in their code.
template <ulk::Request (*Write)(const ulk::TAICoefCO &)>
ulk::Request CoefCellMessage(const std::vector<std::string> &texts)
{
    // Each instantiation is a plain function taking the texts, the same shape as CoefO2Message, so
    // all four can be passed to SendCoefGrid.
    return Write(ulk::CoefCellFromTexts(texts));
}

} // namespace

void TDeviceForm::ActionSetCoefO2Execute()
{
    SendCoefGrid(StringGridO2, CoefO2Message);
}
void TDeviceForm::ActionSetCoefCOExecute()
{
    SendCoefGrid(StringGridCO, CoefCellMessage<ulk::WriteCoefCORequest>);
}
void TDeviceForm::ActionSetCoefH2SExecute()
{
    SendCoefGrid(StringGridH2S, CoefCellMessage<ulk::WriteCoefH2SRequest>);
}
void TDeviceForm::ActionSetCoefCHEM3Execute()
{
    SendCoefGrid(StringGridChem3, CoefCellMessage<ulk::WriteCoefCHEM3Request>);
}

void TDeviceForm::btnDefaultPressO2Click()
{
    // Writes only column 1 of the rows from kCoefO2PressFirstRow on, one row per default text;
    // other cells keep their values, and each of these cells must already hold an item, since
    // item() gives null otherwise.
    for (std::size_t i = 0; i < ulk::kCoefO2PressDefaults.size(); ++i) {
        const auto text = ulk::kCoefO2PressDefaults[i];
        StringGridO2->item(ulk::kCoefO2PressFirstRow + int(i), 1)
            ->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
}
