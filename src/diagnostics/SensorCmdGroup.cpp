/*
 * Builds the " MIPEX" group: a command edit, a read-only answer edit, and one action per infrared
 * sensor. An action trims and encodes the command with SensorCommandPayload, clears the old answer
 * and sends code 24. OnAnswer, which InstallDiagnosticsTabs registers for that code, decodes the
 * reply, shows its text and reports success or failure in a message.
 */
#include "SensorCmdGroup.h"

#include "Catalogue.h"
#include "DeviceForm.h"
#include "DiagSupport.h"
#include "SensorCommand.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>

namespace ulk::diag
{

TSensorCmdGroup::TSensorCmdGroup(TDeviceForm &form, QWidget *parent)
    : QGroupBox(tr(" MIPEX"), parent), FForm(form)
{
    setObjectName(QStringLiteral("SnsCmdGroupBox"));
    SnsCmdEdit = new QLineEdit(this);
    SnsCmdEdit->setObjectName(QStringLiteral("SnsCmdEdit"));
    SnsAnswEdit = new QLineEdit(this);
    SnsAnswEdit->setObjectName(QStringLiteral("SnsAnswEdit"));
    SnsAnswEdit->setReadOnly(true);
    // The answer box takes the button colour as its background, so it looks different from the
    // editable command box.
    QPalette pal = SnsAnswEdit->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    SnsAnswEdit->setPalette(pal);
    for (QLineEdit *e : {SnsCmdEdit, SnsAnswEdit})
        e->setMinimumWidth(120);
    auto *layout = new QFormLayout(this);
    // Captions above the boxes: the group shares its row with four
    // coefficient tables and must fit beside them.
    layout->setRowWrapPolicy(QFormLayout::WrapAllRows);
    layout->addRow(tr("Command:"), SnsCmdEdit);
    layout->addRow(tr("Answer:"), SnsAnswEdit);

    // The actions are owned by the form; InstallDiagnosticsTabs puts them on the Metrology
    // toolbar.
    ActionCmdCH4 = NewAction(&form, "ActionCmdCH4", tr("&Cmd CH4"), tr("Send a command to the sensor CH4"));
    ActionCmdCO2 = NewAction(&form, "ActionCmdCO2", tr("C&md CO2"), tr("Send a command to the sensor CO2"));
    connect(ActionCmdCH4, &QAction::triggered, this, &TSensorCmdGroup::ActionCmdCH4Execute);
    connect(ActionCmdCO2, &QAction::triggered, this, &TSensorCmdGroup::ActionCmdCO2Execute);
}

void TSensorCmdGroup::ActionCmdCH4Execute()
{
    Send(kTargetCH4);
}

void TSensorCmdGroup::ActionCmdCO2Execute()
{
    Send(kTargetCO2);
}

void TSensorCmdGroup::Send(std::uint8_t target)
{
    const std::u16string text = SnsCmdEdit->text().toStdU16String();
    const auto payload = SensorCommandPayload(target, text);
    // A trimmed command longer than kMaxCommandChars (18) is not sent, and the answer box keeps
    // its old text.
    if (!payload) {
        FForm.ShowMessage(
            QMessageBox::Warning,
            tr("The command is longer than %1 characters and was not sent.").arg(kMaxCommandChars));
        return;
    }
    // Clearing before sending means an answer without text leaves the box empty instead of showing
    // the previous reply.
    SnsAnswEdit->clear();
    FForm.SendPacket(code::SensorCommand, *payload);
}

void TSensorCmdGroup::OnAnswer(const QByteArray &packet)
{
    const auto answer = DecodeSensorAnswer(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                                           std::size_t(packet.size()));
    // Packets that are not code-24 answers are dropped without a message.
    if (!answer)
        return;
    // Text is shown only when bytes came after the status byte; the message is shown regardless,
    // and an answer without a status byte keeps 0xFF and reports "Error!".
    if (answer->HasText)
        SnsAnswEdit->setText(QString::fromLatin1(answer->Text.data(), qsizetype(answer->Text.size())));
    if (answer->Ok())
        FForm.ShowMessage(QMessageBox::Information, tr("OK"));
    else
        FForm.ShowMessage(QMessageBox::Critical, tr("Error!"));
}

} // namespace ulk::diag
