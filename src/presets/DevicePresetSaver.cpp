/*
 * Builds a preset document from the detector window's current widgets and saves it through the
 * shared preset dialog and file writer. SaveDeviceFormPreset asks for the name first, then reads
 * the widgets, then writes the file. InstallDevicePresetSaver registers it as the window's save
 * handler.
 */
#include "DevicePresetSaver.h"

#include "ConversionError.h"
#include "DeviceForm.h"
#include "FSpinEdit.h"
#include "PresetForm.h"
#include "SpinEdit.h"
#include "UserLocale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

namespace ulk
{

namespace
{

// Takes the text in column 1 of each row. A row without an item becomes an empty but present
// value, which is written as an empty element.
PresetCoefColumn Column(const QTableWidget *grid)
{
    PresetCoefColumn column;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, 1);
        column.push_back(item ? item->text() : QString());
    }
    return column;
}

} // namespace

TPresetDoc DeviceFormPreset(const TDeviceForm &f)
{
    TPresetDoc d;
    d.CoefO2 = Column(f.StringGridO2); // the hidden P4 row included
    d.CoefCO = Column(f.StringGridCO);
    d.EnableCH4 = f.CheckBoxCH4->isChecked();
    d.EnableCO2 = f.CheckBoxCO2->isChecked();
    d.EnableCO = f.CheckBoxCO->isChecked();
    d.EnableO2 = f.CheckBoxO2->isChecked();
    // currentIndex is -1 when nothing is selected; that case is stored as 0.
    d.COrange = f.ComboBoxRangeCO->currentIndex() < 0 ? 0 : f.ComboBoxRangeCO->currentIndex();
    d.Alarm1CH4 = f.Alarm1CH4Edit->Value();
    d.Alarm1CO2 = f.Alarm1CO2Edit->Value();
    d.Alarm1CO = f.Alarm1COEdit->Value();
    d.Alarm1O2 = f.Alarm1O2Edit->Value();
    d.Alarm2CH4 = f.Alarm2CH4Edit->Value();
    d.Alarm2CO2 = f.Alarm2CO2Edit->Value();
    d.Alarm2CO = f.Alarm2COEdit->Value();
    d.Alarm2O2 = f.Alarm2O2Edit->Value();
    d.LogInterval = f.LogPeriodEdit->Value();
    d.Language = f.LangComboBox->currentIndex() < 0 ? 0 : f.LangComboBox->currentIndex();
    return d;
}

void SaveDeviceFormPreset(TDeviceForm &form)
{
    const QString name = ChoosePresetFile(&form, TPresetDialog::Save);
    // An empty name means the dialog was cancelled, so nothing is read or written.
    if (name.isEmpty())
        return;
    TPresetDoc doc;
    // The widgets are read before anything is written, so a conversion failure leaves any existing
    // file untouched.
    try {
        doc = DeviceFormPreset(form);
    } catch (const ConversionError &e) {
        form.ShowMessage(QMessageBox::Critical, QString::fromStdString(e.what()));
        return;
    }
    QString error;
    // A name without an extension gets ".prs", and decimal alarms are written with the user's
    // decimal separator.
    if (!SavePresetFile(WithPresetExtension(name), doc, QLatin1Char(UserDecimalSeparator()), &error))
        form.ShowMessage(QMessageBox::Critical, error);
}

void InstallDevicePresetSaver()
{
    TDeviceForm::SetSaveToPresetHandler([](TDeviceForm &form) { SaveDeviceFormPreset(form); });
}

} // namespace ulk
