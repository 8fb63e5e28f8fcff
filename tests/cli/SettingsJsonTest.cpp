// The settings record as `ulkctl settings` prints it.
#include "SettingsJson.h"
#include "Catalogue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace ulk;

namespace
{

// Fills the record with distinct values plus floats that text formatting easily spoils: the most
// negative float, 1/3, a many-digit value, NaN and both infinities.
TAllInfo SampleRecord()
{
    TAllInfo e{};
    e.SWversionH = 2;
    e.SWversionL = 26;
    e.HWversionH = 1;
    e.HWversionL = 4;
    e.DeviceNum = 12345;
    for (int i = 0; i < 12; ++i)
        e.CPUid[i] = std::uint8_t(0x10 * i + 0x0A);
    e.Time = 1577836800; // 2020-01-01 00:00:00
    // One day plus 3661 s (1 h 1 min 1 s) after 2020-01-01 gives "2020-01-02T01:01:01".
    e.DeviceManufDate = 1577836800 + 86400 + 3661;
    e.LangMode = 1;
    e.TarPassword = 4321;
    e.LogPeriod = 10;
    // The checks below read the third entry as O2, the fourth as CO and the fifth as H2S.
    e.GasSettings.Alarm1 = {100, 50, 195, 20, 100};
    e.GasSettings.Alarm2 = {200, 100, 230, 60, 150};
    e.GasSettings.Flags = 0x1F;
    e.FlagsSys = 0x02;
    e.GasSettings.OptionFlags[opt::Chem3Amp] = 16;
    e.GasSettings.OptionFlags[opt::Display] = opt::CH4InLel | opt::COGasNO2;
    e.GasSettings.OptionFlags[opt::CH4Gas] = 1;
    e.GasSettings.OptionFlags[opt::H2SBias] = 0x00;
    e.GasSettings.OptionFlags[opt::H2SBias + 1] = 0x60; // level "24", negative
    e.GasSettings.OptionFlags[opt::Chem3Gas] = 0x04;    // NO2
    e.GasSettings.OptionFlags[opt::MaxThreshold] = 255;
    e.CoefO2.InitOfs = 0.1f;
    e.CoefO2.TarAmp = 4.09585009037983E-5f;
    e.CoefO2.CoefD[3] = -3.4028235e38f;
    e.CoefO2.dPRS = 14;
    e.CoefO2.CoefP[4] = 1.6f;
    e.CoefCO.CoefB[2] = 1.0f / 3.0f;
    e.CoefH2S.dT = std::numeric_limits<float>::quiet_NaN();
    e.CoefH2S.TarOfs = std::numeric_limits<float>::infinity();
    e.CoefH2S.TarAmp = -std::numeric_limits<float>::infinity();
    e.CoefCHEM3.CoefT[0] = 123456.789f;
    return e;
}

// Builds a full answer packet (the code byte, then the encoded record), decodes it, and passes it
// through compact JSON text. The checks therefore see exactly what a reader of the output would
// parse.
QJsonObject JsonOfAnswer(const TAllInfo &record, bool extended)
{
    std::vector<std::uint8_t> packet{code::ReadAllSettings};
    const auto payload = EncodeAllSettings(record, extended);
    packet.insert(packet.end(), payload.begin(), payload.end());
    const auto answer = DecodeSettingsAnswer(packet.data(), packet.size());
    EXPECT_TRUE(answer.has_value());
    // Through the text and back, as a reader of ulkctl's output sees it.
    const QByteArray text = QJsonDocument(SettingsJson(*answer)).toJson(QJsonDocument::Compact);
    return QJsonDocument::fromJson(text).object();
}

// Reads one table row as a float, so it compares exactly with the float stored in the record.
float F(const QJsonObject &o, const char *table, const char *row)
{
    return float(o[table].toObject()[row].toDouble());
}

} // namespace

TEST(SettingsJson, ExtendedRecordKeysAndValues)
{
    const QJsonObject o = JsonOfAnswer(SampleRecord(), true);
    EXPECT_EQ(o["generation"].toString(), "extended");
    EXPECT_EQ(o["DeviceNum"].toInt(), 12345);
    EXPECT_EQ(o["SWversionL"].toInt(), 26);
    EXPECT_EQ(o["HWversionL"].toInt(), 4);
    EXPECT_EQ(o["CPUid"].toString(), "0A1A2A3A4A5A6A7A8A9AAABA");
    EXPECT_EQ(o["Time"].toString(), "2020-01-01T00:00:00");
    EXPECT_EQ(o["DeviceManufDate"].toString(), "2020-01-02T01:01:01");
    EXPECT_EQ(o["TarPassword"].toInt(), 4321);
    EXPECT_EQ(o["Flags"].toInt(), 0x1F);
    EXPECT_EQ(o["FlagsSys"].toInt(), 2);
    EXPECT_EQ(o["Alarm1"].toObject()["O2"].toInt(), 195);
    EXPECT_EQ(o["Alarm2"].toObject()["H2S"].toInt(), 150);

    const QJsonObject of = o["OptionFlags"].toObject();
    EXPECT_EQ(of["CHEM3Amplifier"].toString(), "35k");
    EXPECT_EQ(of["H2SAmplifier"].toString(), "2.75k");
    EXPECT_TRUE(of["CH4InLEL"].toBool());
    EXPECT_EQ(of["CH4Gas"].toString(), "C3H8");
    EXPECT_EQ(of["COGas"].toString(), "NO2");
    EXPECT_EQ(of["H2SBias"].toObject()["level"].toString(), "24");
    EXPECT_TRUE(of["H2SBias"].toObject()["negative"].toBool());
    EXPECT_EQ(of["CHEM3Gas"].toString(), "NO2");
    EXPECT_EQ(of["MaxThreshold"].toInt(), 255);

    for (const char *table : {"CoefO2", "CoefCO", "CoefH2S", "CoefCHEM3"})
        EXPECT_TRUE(o[table].isObject()) << table;
    // The row counts fix each table's layout, so a row that is dropped or added fails here.
    EXPECT_EQ(o["CoefO2"].toObject().size(), 19);
    EXPECT_EQ(o["CoefCO"].toObject().size(), 14);
    EXPECT_TRUE(o["CoefO2"].toObject()["dPRS"].isDouble());
    // dPRS is printed as a JSON number, not as text.
    EXPECT_EQ(o["CoefO2"].toObject()["dPRS"].toInt(), 14);
}

TEST(SettingsJson, FloatsReadBackToTheSameFloat)
{
    const TAllInfo e = SampleRecord();
    const QJsonObject o = JsonOfAnswer(e, true);
    EXPECT_EQ(F(o, "CoefO2", "InitOfs"), e.CoefO2.InitOfs);
    EXPECT_EQ(F(o, "CoefO2", "TarAmp"), e.CoefO2.TarAmp);
    // CoefD entries appear as rows A0, A1, …, so CoefD[3] reads back as "A3".
    EXPECT_EQ(F(o, "CoefO2", "A3"), e.CoefO2.CoefD[3]);
    EXPECT_EQ(F(o, "CoefO2", "P4"), e.CoefO2.CoefP[4]);
    EXPECT_EQ(F(o, "CoefCO", "B2"), e.CoefCO.CoefB[2]);
    EXPECT_EQ(F(o, "CoefCHEM3", "T0"), e.CoefCHEM3.CoefT[0]);
    // The short text, not the double expansion of the float.
    const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(text.contains("\"InitOfs\":0.1,")) << text.constData();
    // Erased flash is not a number: texts rather than invalid JSON, one for each.
    const QJsonObject h2s = o["CoefH2S"].toObject();
    EXPECT_EQ(h2s["dT"], QJsonValue("NaN"));
    EXPECT_EQ(h2s["TarOfs"], QJsonValue("Infinity"));
    EXPECT_EQ(h2s["TarAmp"], QJsonValue("-Infinity"));
}

TEST(SettingsJson, BasicRecordHasNoH2SParts)
{
    // The same record encoded in the basic layout loses its H2S, CHEM3 and option parts, but
    // DeviceNum and the O2 coefficients come through unchanged.
    const QJsonObject o = JsonOfAnswer(SampleRecord(), false);
    EXPECT_EQ(o["generation"].toString(), "basic");
    EXPECT_EQ(o["DeviceNum"].toInt(), 12345);
    EXPECT_FALSE(o["Alarm1"].toObject().contains("H2S"));
    EXPECT_EQ(o["Alarm1"].toObject()["CO"].toInt(), 20);
    for (const char *key : {"CoefH2S", "CoefCHEM3", "OptionFlags"})
        EXPECT_FALSE(o.contains(key)) << key;
    EXPECT_EQ(F(o, "CoefO2", "InitOfs"), 0.1f);
}

// Only answers with code 18 and one of the two record lengths decode. The lengths 300 and 1 fit
// neither layout, a sensor-code packet of the right size is refused, and so is a null pointer with
// length 0.
TEST(SettingsJson, OnlyCode18AnswersOfEitherSizeDecode)
{
    std::vector<std::uint8_t> packet(kExtendedAllSettingsSize, 0);
    packet[0] = code::ReadAllSettings;
    EXPECT_TRUE(DecodeSettingsAnswer(packet.data(), packet.size()));
    EXPECT_TRUE(DecodeSettingsAnswer(packet.data(), kBasicAllSettingsSize));
    EXPECT_FALSE(DecodeSettingsAnswer(packet.data(), 300)); // neither layout
    EXPECT_FALSE(DecodeSettingsAnswer(packet.data(), 1));
    packet[0] = code::ReadSensors;
    EXPECT_FALSE(DecodeSettingsAnswer(packet.data(), packet.size()));
    EXPECT_FALSE(DecodeSettingsAnswer(nullptr, 0));
}
