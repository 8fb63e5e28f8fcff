// Preset files: exact text written, round trip through the reader, and what
// the reader does with missing, empty, odd or broken content.
#include "PresetDocument.h"
#include "PresetState.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace ulk;

namespace
{

// Gives each coefficient row its own text (O2 row 3 is "o3", CO row 3 is "3,25", H2S row 3 is
// "-3E-6") and sets every control that ExpectSameStored compares. A field lost or swapped on the
// way through a file therefore shows up as a mismatch.
TPresetState Distinct()
{
    TPresetState s = TPresetState::Created({});
    for (int i = 0; i < kPresetO2Rows; ++i)
        s.CoefO2[i] = QStringLiteral("o%1").arg(i);
    for (int i = 0; i < kPresetCellRows; ++i) {
        s.CoefCO[i] = QStringLiteral("%1,25").arg(i); // texts go through unchanged
        // H2S texts use exponent notation with a leading minus. Row 0 gives "-0E-6", which the
        // extended-write test below expects to find verbatim in TarOfs.
        s.CoefH2S[i] = QStringLiteral("-%1E-6").arg(i);
    }
    s.CH4Enabled = true;
    s.CO2Enabled = false;
    s.COEnabled = true;
    s.O2Enabled = true;
    s.H2SEnabled = true;
    s.RangeCO = 1;
    s.Alarm1CH4.Set(1.1f);
    s.Alarm2CH4.Set(2.35f);
    s.Alarm1CO2.Set(3.33f);
    s.Alarm2CO2.Set(4.5f);
    s.Alarm1CO.Set(25);
    s.Alarm2CO.Set(1999);
    s.Alarm1O2.Set(19.5f);
    s.Alarm2O2.Set(18.1f);
    s.Alarm1H2S.Set(10.5f);
    s.Alarm2H2S.Set(150.7f);
    s.LogPeriod.Set(30);
    s.Language = 2;
    return s;
}

// Compares only what a preset file carries. Pass withH2SCoef as false when the basic layout was
// written: that file has no CoefH2S element, so the H2S coefficients have nothing to be restored
// from.
void ExpectSameStored(const TPresetState &a, const TPresetState &b, bool withH2SCoef)
{
    EXPECT_EQ(a.CoefO2, b.CoefO2);
    EXPECT_EQ(a.CoefCO, b.CoefCO);
    if (withH2SCoef) {
        EXPECT_EQ(a.CoefH2S, b.CoefH2S);
    }
    EXPECT_EQ(a.CH4Enabled, b.CH4Enabled);
    EXPECT_EQ(a.CO2Enabled, b.CO2Enabled);
    EXPECT_EQ(a.COEnabled, b.COEnabled);
    EXPECT_EQ(a.O2Enabled, b.O2Enabled);
    EXPECT_EQ(a.H2SEnabled, b.H2SEnabled);
    EXPECT_EQ(a.RangeCO, b.RangeCO);
    // Member pointers let one check cover all eight float alarms. Exact equality is expected
    // because both sides come from the same text form. The CO pair and LogPeriod are compared one
    // by one after the loop.
    for (auto f : {&TPresetState::Alarm1CH4, &TPresetState::Alarm2CH4, &TPresetState::Alarm1CO2,
                   &TPresetState::Alarm2CO2, &TPresetState::Alarm1O2, &TPresetState::Alarm2O2,
                   &TPresetState::Alarm1H2S, &TPresetState::Alarm2H2S})
        EXPECT_EQ((a.*f).Value, (b.*f).Value);
    EXPECT_EQ(a.Alarm1CO.Value, b.Alarm1CO.Value);
    EXPECT_EQ(a.Alarm2CO.Value, b.Alarm2CO.Value);
    EXPECT_EQ(a.LogPeriod.Value, b.LogPeriod.Value);
    EXPECT_EQ(a.Language, b.Language);
}

} // namespace

// Fixes the byte-for-byte layout. There is no declaration and no whitespace, elements come in a
// fixed order, coefficient texts are copied as given, and alarm numbers carry up to 15 significant
// digits with an upper-case exponent.
TEST(PresetDocument, WritesTheExactText)
{
    TPresetDoc d;
    // A 19-row O2 column filled with "0", with row 4 (dT) replaced. Its comma is written
    // unchanged, even though the separator passed below is '.'.
    d.CoefO2 = PresetCoefColumn(kPresetO2Rows, QStringLiteral("0"));
    (*d.CoefO2)[4] = QStringLiteral("4,40000009536743");
    // Unset cells are still written, as an open and close pair with nothing between them. The
    // check on CoefCO below shows this.
    d.CoefCO = PresetCoefColumn(kPresetCellRows, std::nullopt); // empty cells
    d.EnableCH4 = true;
    d.EnableCO2 = false;
    d.EnableCO = false;
    d.EnableO2 = true;
    d.COrange = 1;
    // Widening 1.1f to double, rather than writing 1.1, makes the float's binary error visible:
    // the text becomes 1.10000002384186.
    d.Alarm1CH4 = double(1.1f);
    d.Alarm1CO2 = 0.5;
    d.Alarm1CO = -3;
    d.Alarm1O2 = 2;
    d.Alarm2CH4 = 4.09585009037983e-6;
    d.Alarm2CO2 = 1;
    d.Alarm2CO = 20;
    d.Alarm2O2 = 18;
    d.LogInterval = 10;
    d.Language = 1;

    const QString text = QString::fromUtf8(WritePresetXml(d, QLatin1Char('.')));
    const QString o2 =
        QStringLiteral("<CoefO2><TarOfs>0</TarOfs><TarAmp>0</TarAmp><InitOfs>0</InitOfs>"
                       "<InitAmp>0</InitAmp><dT>4,40000009536743</dT><A0>0</A0><A1>0</A1>"
                       "<A2>0</A2><A3>0</A3><T0>0</T0><T1>0</T1><T2>0</T2><T3>0</T3>"
                       "<dPRS>0</dPRS><P0>0</P0><P1>0</P1><P2>0</P2><P3>0</P3><P4>0</P4></CoefO2>");
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Preset>") + o2)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<CoefCO><TarOfs></TarOfs>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "<Gas><EnableCH4>true</EnableCH4><EnableCO2>false</EnableCO2><EnableCO>false</EnableCO>"
        "<EnableO2>true</EnableO2><COrange>1</COrange><Alarm1CH4>1.10000002384186</Alarm1CH4>"
        "<Alarm1CO2>0.5</Alarm1CO2><Alarm1CO>-3</Alarm1CO><Alarm1O2>2</Alarm1O2>"
        "<Alarm2CH4>4.09585009037983E-6</Alarm2CH4><Alarm2CO2>1</Alarm2CO2><Alarm2CO>20</Alarm2CO>"
        "<Alarm2O2>18</Alarm2O2></Gas><Misc><LogInterval>10</LogInterval><Language>1</Language></Misc>"
        "</Preset>")))
        << text.toStdString();
    // None of the H2S fields are set in this document, so neither the coefficient block nor any
    // H2S gas element is written.
    EXPECT_FALSE(text.contains(QLatin1String("CoefH2S")));
    EXPECT_FALSE(text.contains(QLatin1String("H2S")));

    // The locale's separator goes into the alarm texts.
    const QString comma = QString::fromUtf8(WritePresetXml(d, QLatin1Char(',')));
    EXPECT_TRUE(comma.contains(QLatin1String("<Alarm1CO2>0,5</Alarm1CO2>")));
    EXPECT_TRUE(comma.contains(QLatin1String("<Alarm1CH4>1,10000002384186</Alarm1CH4>")));
}

// The reader must get the same separator the writer used. Both separators and both layouts are
// tried, four runs in all.
TEST(PresetDocument, RoundTripRestoresEveryStoredControl)
{
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        for (bool h2sMode : {false, true}) {
            const TPresetState original = Distinct();
            // ToPreset's flag decides whether the CoefH2S column is present in the document. The
            // next check confirms that the reader reproduces its presence or absence.
            const TPresetReadResult r = ReadPresetXml(WritePresetXml(original.ToPreset(h2sMode), sep), sep);
            ASSERT_TRUE(r.Ok) << r.Error.toStdString();
            EXPECT_EQ(r.Doc.CoefH2S.has_value(), h2sMode);
            // A freshly created state means every compared value can only have come from the file.
            TPresetState back = TPresetState::Created({});
            back.ApplyPreset(r.Doc, h2sMode);
            ExpectSameStored(original, back, h2sMode);
        }
    }
}

// Only the coefficient block depends on the mode. EnableH2S and both H2S alarms are written by the
// basic layout as well.
TEST(PresetDocument, PresetWindowWritesH2SGasElementsForEitherGeneration)
{
    const TPresetState s = Distinct();
    const QString basic = QString::fromUtf8(WritePresetXml(s.ToPreset(false), QLatin1Char('.')));
    EXPECT_FALSE(basic.contains(QLatin1String("<CoefH2S>")));
    for (const char *e : {"<EnableH2S>true</EnableH2S>", "<Alarm1H2S>10.5</Alarm1H2S>", "<Alarm2H2S>"})
        EXPECT_TRUE(basic.contains(QLatin1String(e))) << e;
    const QString extended = QString::fromUtf8(WritePresetXml(s.ToPreset(true), QLatin1Char('.')));
    // "-0E-6" is row 0 of Distinct's H2S column.
    EXPECT_TRUE(extended.contains(QLatin1String("<CoefH2S><TarOfs>-0E-6</TarOfs>")));
    // CoefH2S sits between CoefCO and Gas.
    EXPECT_LT(extended.indexOf(QLatin1String("</CoefCO><CoefH2S>")),
              extended.indexOf(QLatin1String("<Gas>")));
}

TEST(PresetDocument, ReaderLeavesControlsUnchangedForMissingEmptyOrOddElements)
{
    // A hand-written file with a declaration, a comment, an arbitrary root name and whitespace
    // between elements. Each element tests one reader rule for blank, malformed, out-of-range or
    // nested content.
    const QByteArray xml = "<?xml version=\"1.0\"?><!-- made by hand -->\n"
                           "<Anything>\n  <CoefO2><dT>7.5</dT><A0></A0><P4>  </P4></CoefO2>\n"
                           "  <Gas><EnableCH4>TRUE</EnableCH4><EnableCO2>0</EnableCO2><EnableCO>2</EnableCO>"
                           "<EnableO2>maybe</EnableO2><COrange>5</COrange>"
                           "<Alarm1CH4>0,5</Alarm1CH4><Alarm2CH4>abc</Alarm2CH4><Alarm1CO>1.5</Alarm1CO>"
                           "<Alarm2CO2>9</Alarm2CO2><Alarm1O2></Alarm1O2><Alarm1H2S>1e3</Alarm1H2S>"
                           "<Alarm2CO><x>deeper</x>12</Alarm2CO></Gas>\n"
                           "  <Misc><Language>7</Language><LogInterval>-5</LogInterval></Misc>\n"
                           "</Anything>";
    const TPresetReadResult r = ReadPresetXml(xml, QLatin1Char('.'));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();

    // Values set here differ from what the document would give, so "left unchanged" can be told
    // apart from "overwritten".
    TPresetState s = TPresetState::Created({});
    s.CoefO2[5] = QStringLiteral("kept");
    s.O2Enabled = true;
    s.Alarm2CH4.Set(3);
    s.Alarm1CO.Set(40);
    s.Alarm1O2.Set(20);
    s.Language = 1;
    s.ApplyPreset(r.Doc, false);

    EXPECT_EQ(s.CoefO2[4], QStringLiteral("7.5"));
    EXPECT_EQ(s.CoefO2[5], QStringLiteral("kept")); // empty element
    EXPECT_EQ(s.CoefO2[18], QStringLiteral("0"));   // blank element
    EXPECT_EQ(s.CoefO2[0], QStringLiteral("0"));    // missing element
    EXPECT_TRUE(s.CH4Enabled);
    EXPECT_FALSE(s.CO2Enabled);
    EXPECT_TRUE(s.COEnabled);
    EXPECT_TRUE(s.O2Enabled); // "maybe" is no Boolean
    EXPECT_EQ(s.RangeCO, 0);  // no such list entry
    // "0,5" is read as 0.5 even though the separator given was '.', so the reader also accepts a
    // comma.
    EXPECT_FLOAT_EQ(s.Alarm1CH4.Value, 0.5f);
    EXPECT_FLOAT_EQ(s.Alarm2CH4.Value, 3.0f);
    // "1.5" is not a whole number, so the integer CO alarm keeps its 40.
    EXPECT_EQ(s.Alarm1CO.Value, 40);
    EXPECT_EQ(s.Alarm2CO.Value, 12);          // text around a deeper element still counts
    EXPECT_FLOAT_EQ(s.Alarm2CO2.Value, 5.0f); // clamped to the custom alarm 2 maximum
    EXPECT_FLOAT_EQ(s.Alarm1O2.Value, 20.0f);
    EXPECT_FLOAT_EQ(s.Alarm1H2S.Value, 200.0f); // clamped
    // Language 7 is out of range, so the earlier 1 stays.
    EXPECT_EQ(s.Language, 1);
    EXPECT_EQ(s.LogPeriod.Value, 0); // clamped to the 16-bit field
}

// Covers empty input, a mismatched end tag, two root elements, plain text and an unclosed root.
// Each must give Ok false together with a non-empty Error.
TEST(PresetDocument, BrokenXmlIsAnErrorWithThePosition)
{
    for (const char *bad : {"", "<Preset><Gas></Preset>", "<Preset/><Second/>", "not xml at all",
                            "<Preset><Misc><Language>1</Language></Misc>"}) {
        const TPresetReadResult r = ReadPresetXml(QByteArray(bad), QLatin1Char('.'));
        EXPECT_FALSE(r.Ok) << bad;
        EXPECT_FALSE(r.Error.isEmpty()) << bad;
    }
}

// The .prs suffix is added when there is no suffix or only a trailing dot. Any other suffix, such
// as .xml, is kept.
TEST(PresetDocument, FilesAndExtension)
{
    EXPECT_EQ(WithPresetExtension(QStringLiteral("/p/line1")), QStringLiteral("/p/line1.prs"));
    EXPECT_EQ(WithPresetExtension(QStringLiteral("/p/line1.")), QStringLiteral("/p/line1.prs"));
    EXPECT_EQ(WithPresetExtension(QStringLiteral("/p/line1.xml")), QStringLiteral("/p/line1.xml"));

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.prs"));
    QString error;
    ASSERT_TRUE(SavePresetFile(name, Distinct().ToPreset(true), QLatin1Char('.'), &error));
    // Saving again under the same name replaces the file. The missing CoefH2S in the read-back
    // shows that the second, basic save is what got stored.
    ASSERT_TRUE(SavePresetFile(name, Distinct().ToPreset(false), QLatin1Char('.'), &error)); // replaces
    const TPresetReadResult r = LoadPresetFile(name, QLatin1Char('.'));
    ASSERT_TRUE(r.Ok);
    EXPECT_FALSE(r.Doc.CoefH2S.has_value());

    // A default document saved into a directory that does not exist fails and fills in the error
    // text.
    EXPECT_FALSE(
        SavePresetFile(dir.filePath(QStringLiteral("no/such/dir/a.prs")), {}, QLatin1Char('.'), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(LoadPresetFile(dir.filePath(QStringLiteral("missing.prs")), QLatin1Char('.')).Ok);
}

// Leading and trailing newline, tab, space and CR are trimmed. Out-of-range numbers clamp to the
// alarm limits instead of being converted as-is into a float.
TEST(PresetDocument, ValuesAreTrimmedAndHugeAlarmsClampedNotCast)
{
    const TPresetReadResult r =
        ReadPresetXml("<Preset><CoefCO><A0>\n\t-808.5 \r\n</A0></CoefCO>"
                      "<Gas><Alarm1H2S>1e39</Alarm1H2S><Alarm2H2S>-1e300</Alarm2H2S></Gas></Preset>",
                      QLatin1Char('.'));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // Index 5 is A0, counting TarOfs, TarAmp, InitOfs, InitAmp and dT before it.
    EXPECT_EQ(r.Doc.CoefCO->at(5), QStringLiteral("-808.5"));
    TPresetState s = TPresetState::Created({});
    s.ApplyPreset(r.Doc, true);
    EXPECT_FLOAT_EQ(s.Alarm1H2S.Value, 200.0f);
    // -1e300 clamps to 1.0, the lowest value Alarm2H2S accepts here.
    EXPECT_FLOAT_EQ(s.Alarm2H2S.Value, 1.0f);
}

// SetsAnything is false when nothing usable was read: a bare root, an empty Gas with an unknown
// Misc child, or only blank and non-Boolean values. A single usable value anywhere makes it true,
// whatever the root is called.
TEST(PresetDocument, ADocumentThatSetsNothingSaysSo)
{
    for (const char *xml :
         {"<foo/>", "<Preset><Gas/><Misc><Other>1</Other></Misc></Preset>",
          "<Preset><CoefO2><dT> </dT></CoefO2><Gas><EnableCH4>maybe</EnableCH4></Gas></Preset>"})
        EXPECT_FALSE(ReadPresetXml(xml, QLatin1Char('.')).Doc.SetsAnything()) << xml;
    for (const char *xml :
         {"<p><CoefH2S><B2>1</B2></CoefH2S></p>", "<p><Misc><Language>2</Language></Misc></p>",
          "<p><Gas><Alarm2CO>5</Alarm2CO></Gas></p>"})
        EXPECT_TRUE(ReadPresetXml(xml, QLatin1Char('.')).Doc.SetsAnything()) << xml;
}

// A file over kPresetFileMaxSize must be refused with PresetTooLargeText. /dev/zero never ends, so
// the limit has to hold for the bytes actually read, not only for a size reported up front.
TEST(PresetDocument, FilesLargerThanOneMebibyteAreRefusedUnread)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.prs"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Preset><Misc><Language>2</Language></Misc>");
    // The padding alone equals the limit, so the tags push the file past it.
    f.write(QByteArray(int(kPresetFileMaxSize), ' '));
    f.write("</Preset>");
    f.close();
    for (const QString &path : {name, QStringLiteral("/dev/zero")}) {
        const TPresetReadResult r = LoadPresetFile(path, QLatin1Char('.'));
        EXPECT_FALSE(r.Ok) << path.toStdString();
        EXPECT_EQ(r.Error, PresetTooLargeText());
    }
    // Truncating to exactly the limit cuts off the closing tag, so the file may still fail as XML.
    // That is why only the too-large message is ruled out and Ok is not asserted.
    ASSERT_TRUE(f.resize(kPresetFileMaxSize)); // exactly the limit still reads
    const TPresetReadResult r = LoadPresetFile(name, QLatin1Char('.'));
    EXPECT_NE(r.Error, PresetTooLargeText());
}
