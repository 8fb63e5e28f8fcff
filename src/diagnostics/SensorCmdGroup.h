#pragma once
// The " MIPEX" group of the "Metrology" tab: a text command passed by the
// detector to its CH4 or CO2 infrared sensor (code 24) and the sensor's
// answer.
#include <QGroupBox>

#include <cstdint>

class QAction;
class QLineEdit;
class TDeviceForm;

namespace ulk::diag
{

class TSensorCmdGroup : public QGroupBox
{
    Q_OBJECT
public:
    TSensorCmdGroup(TDeviceForm &form, QWidget *parent);

    void ActionCmdCH4Execute();
    void ActionCmdCO2Execute();
    void OnAnswer(const QByteArray &packet);

    QLineEdit *SnsCmdEdit = nullptr;
    QLineEdit *SnsAnswEdit = nullptr;
    QAction *ActionCmdCH4 = nullptr, *ActionCmdCO2 = nullptr;

private:
    void Send(std::uint8_t target);

    TDeviceForm &FForm;
};

} // namespace ulk::diag
