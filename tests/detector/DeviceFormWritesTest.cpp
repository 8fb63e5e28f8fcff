// The "Set" actions and coefficient writes, byte for byte as the test-side
// cradle receives them, and the acknowledgement boxes.
#include "DetectorTestSupport.h"
#include "FSpinEdit.h"
#include "SpinEdit.h"
#include "TextHelpers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>

using namespace dettest;

namespace
{

std::vector<std::uint8_t> Hex(const char *hex)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the expected payloads can
    // be written with spaces between byte groups.
    const QByteArray b = QByteArray::fromHex(hex);
    return {b.begin(), b.end()};
}

// Stored thresholds of the basic example: CH4 1.00/2.00 %vol, CO2 slot
// 5/10, O2 19.5/18.0, CO 20/50 ppm, CH4 and CO enabled, range 0-500.
ulk::TAllInfo ExampleRecord()
{
    ulk::TAllInfo info = ExtendedRecord();
    // The fifth value of each threshold set is the one the extended payload carries at offset 8,
    // as the H2S check below reads it.
    info.GasSettings.Alarm1 = {100, 5, 195, 20, 10};
    info.GasSettings.Alarm2 = {200, 10, 180, 50, 20};
    info.GasSettings.Flags = 0x09;
    return info;
}

class WritesTest : public FormFixture
{
protected:
    // Draining before the trigger leaves only the packets this one action produced.
    std::vector<SentPacket> Trigger(QAction *action)
    {
        Cradle.Sent();
        action->trigger();
        return Cradle.Sent();
    }
    std::vector<std::uint8_t> GasPayload()
    {
        auto sent = Trigger(Form->ActionSetGasSettings);
        // When nothing was sent the payload comes back empty, so the caller's size checks fail
        // instead of indexing an empty vector.
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty())
            return {};
        EXPECT_EQ(sent[0].Code, 20);
        return sent[0].Payload;
    }
};

TEST_F(WritesTest, BasicGasSettingsMessageIsByteExact)
{
    Open();
    ReadOut(ExampleRecord(), false);
    EXPECT_EQ(GasPayload(), Hex("640005 00C3001400C8000A00B4003200 09000000"));
    // After the range change only byte 16 is checked: it must read 0x19 where the record's flags
    // gave 0x09.
    Form->ComboBoxRangeCO->setCurrentIndex(1);
    const auto payload = GasPayload();
    ASSERT_EQ(payload.size(), 20u);
    EXPECT_EQ(payload[16], 0x19);
}

TEST_F(WritesTest, ExtendedGasSettingsCarryFlagsAndOptionBytes)
{
    Open();
    ulk::TAllInfo info = ExampleRecord();
    info.GasSettings.OptionFlags[ulk::opt::Chem3Gas] = 0x40; // CO slot gas H2S
    info.GasSettings.OptionFlags[25] = 0xA5;                 // not interpreted: carried
    // Neither this reserved byte nor option byte 25 has a control. The write must carry both back
    // unchanged.
    info.GasSettings.ReserverdBytes[51] = 0x5A;
    ReadOut(info, true);
    Form->ComboBoxRangeCO->setCurrentIndex(1);
    Form->COTitle->setCurrentIndex(0); // H2S -> CO, "Custom" not ticked
    Form->CheckBoxCO2->setChecked(false);
    Form->H2SBias->setCurrentText(QStringLiteral("24"));
    Form->chkH2SBiasNegative->setChecked(true);
    Form->CHEM3Bias->setCurrentIndex(0);
    Form->chkChem3BiasNegative->setChecked(false);
    Form->CH4ZeroLevel->setText(QStringLiteral("0.35"));
    Form->MAX5SpinEdit->SetValue(2545);

    auto p = GasPayload();
    // The extended write is 120 bytes, and its option bytes start at offset 28. Reserved byte 51
    // lands at p[119], so the reserved area starts at offset 68.
    ASSERT_EQ(p.size(), 120u);
    const std::uint8_t *o = p.data() + 28;
    EXPECT_EQ(p[20], 0x29); // CH4, CO and the range 0-2000
    // Bias 24 with the negative tick gives the same two bytes the read-out test used for it, 0x00
    // and 0x60.
    EXPECT_EQ(o[5], 0x00);
    EXPECT_EQ(o[6], 0x60);
    EXPECT_EQ(o[7], 0x01);
    EXPECT_EQ(o[8], 0x00);
    EXPECT_EQ(o[9] & 0x40, 0);
    // The fraction is dropped in both values: zero level 0.35 gives 34, and 2545 / 10 = 254.5
    // gives 254.
    EXPECT_EQ(o[17], 34);
    EXPECT_EQ(o[18], 254);
    EXPECT_EQ(o[25], 0xA5);
    EXPECT_EQ(p[119], 0x5A);
    std::uint16_t h2sAlarm1;
    std::memcpy(&h2sAlarm1, p.data() + 8, 2);
    // The fifth alarm value, which no control change here touches, keeps the record's 10.
    EXPECT_EQ(h2sAlarm1, 10);

    // CO-H2S sensor, CO in mg/m3, CH4 in LEL, CO slot gas SO2: option byte 2 = 0xE2.
    Form->chkCOComboSensor->setChecked(true);
    // The unit handlers are run by hand after each index change, as in the read-out test.
    Form->CODimension->setCurrentIndex(1);
    Form->CODimensionChange();
    Form->CH4Dimension->setCurrentIndex(1);
    Form->CH4DimensionChange();
    Form->COTitle->setCurrentText(QStringLiteral("SO2"));
    p = GasPayload();
    ASSERT_EQ(p.size(), 120u);
    EXPECT_EQ(p[28 + 2], 0xE2);
    std::uint16_t ch4Alarm1;
    std::memcpy(&ch4Alarm1, p.data(), 2);
    EXPECT_EQ(ch4Alarm1, 100); // 22.73 %LEL back to 1.00 %vol
}

TEST_F(WritesTest, ThresholdOrderIsCheckedBeforeSending)
{
    struct Case {
        const char *what;
        std::function<void(TDeviceForm &)> set;
        bool sent;
    };
    // A second threshold equal to the first is accepted and a lower one is refused. For O2, 23.0
    // against 19.5 is accepted with language index 2 and refused with index 1.
    const Case cases[] = {
        {"CH4 1.00/0.50",
         [](TDeviceForm &f) {
             f.Alarm1CH4Edit->SetValue(1.0f);
             f.Alarm2CH4Edit->SetValue(0.5f);
         },
         false},
        {"CH4 1.00/1.00",
         [](TDeviceForm &f) {
             f.Alarm1CH4Edit->SetValue(1.0f);
             f.Alarm2CH4Edit->SetValue(1.0f);
         },
         true},
        {"CO 60/50", [](TDeviceForm &f) { f.Alarm1COEdit->SetValue(60); }, false},
        {"H2S on a basic detector",
         [](TDeviceForm &f) {
             f.Alarm1H2SEdit->SetValue(30.0f);
             f.Alarm2H2SEdit->SetValue(20.0f);
         },
         false},
        {"O2 19.5/23.0 English",
         [](TDeviceForm &f) {
             f.Alarm2O2Edit->SetValue(23.0f);
             f.LangComboBox->setCurrentIndex(1);
         },
         false},
        {"O2 19.5/23.0 Russian",
         [](TDeviceForm &f) {
             f.Alarm2O2Edit->SetValue(23.0f);
             f.LangComboBox->setCurrentIndex(2);
         },
         true},
    };
    Open();
    for (const Case &c : cases) {
        // Each case starts from the same basic read-out, so one case's edits do not carry into the
        // next.
        ReadOut(ExampleRecord(), false);
        // A basic read-out leaves the H2S controls as they were.
        Form->Alarm1H2SEdit->SetValue(1.0f);
        Form->Alarm2H2SEdit->SetValue(1.0f);
        Messages.clear();
        c.set(*Form);
        const auto sent = Trigger(Form->ActionSetGasSettings);
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.what;
        if (c.sent) {
            EXPECT_TRUE(Messages.empty()) << c.what;
        } else {
            ASSERT_EQ(Messages.size(), 1u) << c.what;
            // Every refused case shows the same single message and sends nothing.
            EXPECT_EQ(Messages[0].Text, QStringLiteral("Alarm2 threshold cannot be below Alarm1"));
        }
    }

    // A threshold text that is not a number ends the write with the conversion message.
    ReadOut(ExampleRecord(), false);
    Messages.clear();
    // With two bad texts at once, only the first one met is reported and no write is sent.
    Form->Alarm1O2Edit->setText(QStringLiteral("abc"));
    Form->CH4ZeroLevel->setText(QStringLiteral("1e40"));
    EXPECT_TRUE(Trigger(Form->ActionSetGasSettings).empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("'abc' is not a valid floating point value")); // the first one
    Messages.clear();
    // Once the O2 text is fixed, the zero level is reached. 1e40 lies above the largest
    // single-precision value (about 3.4e38) and is refused with the same kind of message.
    Form->Alarm1O2Edit->SetValue(19.5f);
    EXPECT_TRUE(Trigger(Form->ActionSetGasSettings).empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("'1e40' is not a valid floating point value"));
}

TEST_F(WritesTest, UnitChangeWithAThresholdThatIsNoNumberKeepsTheUnit)
{
    Open();
    ReadOut(ExampleRecord(), false);
    const int unit = Form->CH4Dimension->currentIndex();
    const QString alarm1 = Form->Alarm1CH4Edit->text();
    Messages.clear();
    Form->Alarm2CH4Edit->setText(QStringLiteral("x"));
    Form->CH4Dimension->setCurrentIndex(unit == 0 ? 1 : 0);
    // The refused conversion restores the previous unit and leaves both threshold texts as they
    // were.
    Form->CH4DimensionChange();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("'x' is not a valid floating point value"));
    EXPECT_EQ(Form->CH4Dimension->currentIndex(), unit);
    EXPECT_EQ(Form->Alarm1CH4Edit->text(), alarm1);
    EXPECT_EQ(Form->Alarm2CH4Edit->text(), QStringLiteral("x"));
}

TEST_F(WritesTest, SingleValueWritesSendTheirValue)
{
    Open();
    ReadOut(ExampleRecord(), true);
    Form->LogPeriodEdit->SetValue(45);
    Form->NumEdit->SetValue(7);
    Form->LangComboBox->setCurrentIndex(2);
    Form->BeepDisCheckBox->setChecked(true);
    Form->DebugInfoCheckBox->setChecked(true);
    struct Case {
        QAction *action;
        std::uint8_t code;
        std::vector<std::uint8_t> payload;
    };
    // 45 = 0x2D and 7 = 0x07 go out as 16-bit little-endian values. The language index goes as a
    // single byte, and the two ticked system boxes as four bytes.
    for (const Case &c :
         {Case{Form->ActionSetPeriod, 35, Hex("2D00")}, Case{Form->ActionSetNum, 19, Hex("0700")},
          Case{Form->ActionSetLang, 31, Hex("02")}, Case{Form->ActionSetSysFlags, 16, Hex("03000000")}}) {
        const auto sent = Trigger(c.action);
        ASSERT_EQ(sent.size(), 1u) << c.action->objectName().toStdString();
        EXPECT_EQ(sent[0].Code, c.code);
        EXPECT_EQ(sent[0].Payload, c.payload) << c.action->objectName().toStdString();
    }

    auto deviceTime = [](const SentPacket &p) {
        std::uint32_t t = 0;
        std::memcpy(&t, p.Payload.data(), 4);
        return t;
    };
    auto clock = Trigger(Form->ActionSetTime);
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_EQ(clock[0].Code, 23);
    // The clock write must lie within 5 s of the current local time converted the same way.
    EXPECT_NEAR(double(deviceTime(clock[0])), double(ulk::DateTimeToDeviceTime(ulk::LocalNow())), 5.0);

    Form->ManufCalendar->setSelectedDate(QDate(2020, 1, 1));
    auto manuf = Trigger(Form->ActionSetManufDate);
    ASSERT_EQ(manuf.size(), 1u);
    EXPECT_EQ(manuf[0].Code, 30);
    // The manufacturing date is checked against a one-day window of 86400 s rather than an exact
    // second.
    EXPECT_GE(deviceTime(manuf[0]), 1577836800u);
    EXPECT_LT(deviceTime(manuf[0]), 1577836800u + 86400u);

    // No language selected: nothing is sent rather than an undefined byte.
    Form->LangComboBox->setCurrentIndex(-1);
    // Index -1 clears the selection, so the language write is refused with exactly one message.
    Messages.clear();
    EXPECT_TRUE(Trigger(Form->ActionSetLang).empty());
    EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(WritesTest, AcknowledgementsAreShownInTheOrderOfTheAnswers)
{
    Open();
    // Status 0 is reported as OK with an information icon, while 1 and 0xFF are reported as Error!
    // with a critical icon. The packet code picks the message text.
    Cradle.ReplyAck(20, 1);
    Cradle.ReplyAck(23, 0);
    Cradle.ReplyAck(39, 0);
    Cradle.ReplyAck(38, 0xFF);
    ASSERT_TRUE(WaitFor([this] { return Messages.size() == 4; }));
    EXPECT_EQ(Messages[0].Text, QStringLiteral("Set gas settings: Error!"));
    EXPECT_EQ(Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Messages[1].Text, QStringLiteral("Set time: OK."));
    EXPECT_EQ(Messages[1].Icon, QMessageBox::Information);
    EXPECT_EQ(Messages[2].Text, QStringLiteral("Set coefficients CHEM3: OK."));
    EXPECT_EQ(Messages[3].Text, QStringLiteral("Set coefficients H2S: Error!"));

    // While a box is open (its own event loop runs), a later answer waits
    // for it instead of opening a box on top of it.
    std::vector<QString> shown;
    int depth = 0, maxDepth = 0;
    // The sink stands in for the message boxes. Its first call posts another answer and runs the
    // event loop for 300 ms, as a modal box would.
    Form->SetMessageSink([&](QMessageBox::Icon, const QString &text) {
        maxDepth = std::max(maxDepth, ++depth);
        shown.push_back(text);
        if (shown.size() == 1) {
            Cradle.ReplyAck(31, 0);
            Idle(300);
        }
        --depth;
    });
    Cradle.ReplyAck(35, 0);
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 2; }));
    // A depth of 1 proves the second answer was shown only after the first call had returned.
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(shown[0], QStringLiteral("Set period: OK."));
    EXPECT_EQ(shown[1], QStringLiteral("Set language: OK."));
}

TEST_F(WritesTest, CoefficientWritesParseTheTables)
{
    Open();
    // Before any read-out the value cells are empty.
    EXPECT_TRUE(Trigger(Form->ActionSetCoefCO).empty());
    // Empty cells cannot be parsed, so the write is refused with the general conversion message.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("Conversion error!"));

    ulk::TAllInfo info = ExampleRecord();
    info.CoefO2.CoefP[4] = 7.25f;
    ReadOut(info, true);
    // A comma is accepted as the decimal separator, so "1,5" is sent as 1.5.
    Form->StringGridCO->item(0, 1)->setText(QStringLiteral("1,5"));
    auto sent = Trigger(Form->ActionSetCoefCO);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Code, 21);
    ASSERT_EQ(sent[0].Payload.size(), 56u);
    float tarOfs, dT;
    std::memcpy(&tarOfs, sent[0].Payload.data() + 8, 4);
    std::memcpy(&dT, sent[0].Payload.data() + 16, 4);
    EXPECT_EQ(tarOfs, 1.5f);
    // Row 4 is left untouched and goes back out as 4.4f: its 15-digit text parses to a double that
    // narrows to the same single.
    EXPECT_EQ(dT, 4.4f);

    Form->StringGridChem3->item(7, 1)->setText(QStringLiteral("abc"));
    Messages.clear();
    EXPECT_TRUE(Trigger(Form->ActionSetCoefCHEM3).empty());
    EXPECT_EQ(Messages.at(0).Text, QStringLiteral("Conversion error!"));
    // A failed parse sends nothing and leaves the bad cell text in place.
    EXPECT_EQ(Form->StringGridChem3->item(7, 1)->text(), QStringLiteral("abc"));

    // The defaults button fills the O2 table, and the sent record carries dPRS 14 and the default
    // coefficients checked below.
    Form->btnDefaultPressO2->click();
    sent = Trigger(Form->ActionSetCoefO2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Code, 22);
    ASSERT_EQ(sent[0].Payload.size(), 76u);
    ulk::TAICoefO2 o2;
    std::memcpy(&o2, sent[0].Payload.data(), sizeof o2);
    EXPECT_EQ(o2.dPRS, 14u);
    EXPECT_EQ(o2.CoefP[0], float(180 + 0.1));
    EXPECT_EQ(o2.CoefP[1], float(4 + 0.1));
    EXPECT_EQ(o2.CoefP[2], float(3 + 0.1));
    EXPECT_EQ(o2.CoefP[3], 1.6f);
    EXPECT_EQ(o2.CoefP[4], 7.25f); // the hidden row, as the read-out left it
    // The hidden row stays in the table with zero height and cannot be selected, yet its value is
    // still written.
    EXPECT_EQ(Form->StringGridO2->rowHeight(18), 0);
    EXPECT_FALSE(Form->StringGridO2->item(18, 1)->flags() & Qt::ItemIsSelectable);
}

} // namespace
