#pragma once
// The datalog chart: the gas values of the measurement records in a viewer's
// marked rows against time, one series per gas. Holds its own points, so it
// outlives the viewer that opened it.
#include "LogChart.h"
#include "WindowMessages.h"

#include <QMessageBox>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class QAction;
class QCPGraph;
class QLocale;
class QCPTextElement;
class QCustomPlot;
class QToolBar;

class TChartForm : public QWidget
{
    Q_OBJECT
public:
    explicit TChartForm(QWidget *parent = nullptr);

    // Plots `data`; gases whose option is off are switched off and left out of
    // the legend. Sets the title with the device number and the current time.
    void SetData(const ulk::datalog::TChartData &data, std::uint16_t devNum,
                 const std::array<bool, ulk::datalog::kGasCount> &gasOptions);

    std::int32_t MaxRepIdx = 0;
    std::uint16_t DevNum = 0;

    QCustomPlot *GasChart = nullptr;
    QAction *ActionTime = nullptr;
    QAction *ActionDate = nullptr;
    QAction *ActionDateTime = nullptr;
    QAction *ActionExport = nullptr;

    // Series 0..4: CH4, CO2, CO, O2, H2S.
    QCPGraph *Series(ulk::datalog::TGas gas) const { return FSeries[gas]; }
    bool SeriesOn(ulk::datalog::TGas gas) const;
    QString Title() const;
    QString LeftAxisTitle() const;
    QString RightAxisTitle() const;
    QString TimeFormat() const; // the bottom axis's label format

    void ActionDateTimeExecute();
    void ActionExportExecute();
    // After the legend switched series `gas` on or off.
    void GasChartClickLegend(ulk::datalog::TGas gas);
    void FormActivate();
    // Fits the axes to the series shown (double-click in the plot).
    void ResetZoom();
    // The locale's long time format without its time-zone part.
    static QString LongTimeFormatWithoutZone(const QLocale &locale);

    // Saves the chart: `bitmap` as name + ".bmp", else name + ".emf". Returns
    // an empty text or the message for the user.
    QString SavePicture(const QString &chosenName, bool bitmap);

    // Test hooks: the picture dialog's answer (name, bitmap type chosen; an
    // empty name = cancelled) and where message boxes go.
    using PictureNameHook = std::function<std::pair<QString, bool>()>;
    void SetPictureNameHook(PictureNameHook hook) { FPictureName = std::move(hook); }
    using MessageSink = ulk::TMessageSink;
    void SetMessageSink(MessageSink sink) { FMessages.SetSink(std::move(sink)); }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildUi();
    void ToggleSeries(ulk::datalog::TGas gas);

    std::array<QCPGraph *, ulk::datalog::kGasCount> FSeries{};
    QCPTextElement *FTitle = nullptr;
    PictureNameHook FPictureName;
    ulk::TWindowMessages FMessages;
};
