#pragma once
// The "Sensors" tab (gas readings, code 36) and the "Debug sensors" tab of
// the manufacturing page (raw sensor data, code 32): Clear, Get, Poll, Stop,
// and on the debug tab Save as CSV.
#include "LiveChart.h"

#include <QWidget>

#include <cstdint>

class QAction;
class QLabel;
class TDeviceForm;

namespace ulk::diag
{

class TPoller;

class TSensorsTab : public QWidget
{
    Q_OBJECT
public:
    // Series of UserChart, in chart order.
    enum { sCH4, sCO2, sCO, sO2, sH2S, kSeriesCount };

    TSensorsTab(TDeviceForm &form, QWidget *page);

    void OnAnswer(const QByteArray &packet);
    // After a settings read-out: the channels enabled in Flags are active and
    // listed; the CO2 slot is titled "CHEM3" when it carries a custom cell.
    void ApplyFlags(std::uint32_t flags);

    TLiveChart *UserChart = nullptr;
    QAction *ActionSnsClear = nullptr, *ActionSnsGet = nullptr, *ActionSnsPoll = nullptr,
            *ActionSnsStop = nullptr;
    TPoller *Poller = nullptr;

private:
    TDeviceForm &FForm;
};

class TDbgSensorsTab : public QWidget
{
    Q_OBJECT
public:
    // Series of DbgChart, in chart order (also the columns of Save).
    enum { sVCO, sVO2, sVTemp, sCH4, sCO2, sCO, sO2, sTemp, smVH2S, sH2S, sPress, sVCHEM3, kSeriesCount };

    TDbgSensorsTab(TDeviceForm &form, QWidget *page);

    void OnAnswer(const QByteArray &packet);
    // Save: asks for a name and writes the points to name + ".csv".
    void ActionDbgSaveExecute();

    TLiveChart *DbgChart = nullptr;
    QLabel *PressLabel = nullptr;
    QAction *ActionDbgClear = nullptr, *ActionDbgGet = nullptr, *ActionDbgPoll = nullptr,
            *ActionDbgStop = nullptr, *ActionDbgSave = nullptr;
    TPoller *Poller = nullptr;

private:
    TDeviceForm &FForm;
};

} // namespace ulk::diag
