// The translation catalogues are complete and agree with the sources: every
// entry finished, placeholders, accelerators and edge blanks kept, and a fresh
// extraction over src/ finds no text the catalogue lacks.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <vector>

namespace
{

struct TsMessage {
    QString Context, Source, Translation, Type;
    bool Numerus = false;
    QStringList Forms = {}; // the numerus forms
    // Key joins Context and Source with a separator character, so the same source text in two
    // contexts gives two different keys; the extraction test splits the source back out of a key
    // by sectioning on that same character.
    QString Key() const { return Context + QLatin1Char('\x1f') + Source; }
};

struct TsFile {
    QString Language;
    std::vector<TsMessage> Messages;
    QString Error;
};

// Reads the XML in one pass, keeping the last context name seen and a pointer to the message being
// filled. A context start clears the pointer, so source, translation or numerusform elements
// outside a message are ignored. Failures go into Error instead of stopping the caller: an open
// failure returns at once with no messages, and a parse error keeps the messages read before it.
TsFile ReadTs(const QString &path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.Error = QStringLiteral("cannot open ") + path;
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage *message = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            ts.Language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("context")) {
            message = nullptr;
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            ts.Messages.push_back({});
            // Taken after push_back, so the pointer refers to the new element even if the vector
            // moved its storage.
            message = &ts.Messages.back();
            message->Context = context;
            // Numerus entries keep their texts in Forms and leave Translation empty.
            message->Numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (message && name == QLatin1String("source")) {
            message->Source = xml.readElementText();
        } else if (message && name == QLatin1String("translation")) {
            message->Type = xml.attributes().value(QLatin1String("type")).toString();
            // For a numerus message readElementText is not called, so the reader goes on into the
            // translation element and meets each numerusform child as its own start element.
            if (!message->Numerus)
                message->Translation = xml.readElementText();
        } else if (message && name == QLatin1String("numerusform")) {
            message->Forms << xml.readElementText();
        }
    }
    if (xml.hasError())
        ts.Error = path + QStringLiteral(": ") + xml.errorString();
    return ts;
}

const QString kTsDir = QStringLiteral(ULK_SOURCE_DIR "/translations/");
// Each language code names a catalogue file translations/ulk_<code>.ts.
const char *const kLanguages[] = {"pl", "ru"};

// Texts that read the same in every language: gas formulas, identifiers,
// the product caption and the sensor's make.
const QSet<QString> kSameInEveryLanguage = {
    "CH4", "CO", "CO2", "O2", "H2S", "CHEM3", "ID", "OK", " MIPEX", "ULKVazu5 1.4.11",
};

// Collects Qt argument markers such as %1 or %n and sorts them, so their order in the text does
// not matter. "%2 of %1" and "%1 of %2" both give [%1, %2]. "%1 z" gives [%1] against [%1, %2] for
// "%1 of %2", so they differ.
QStringList Placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression re(QStringLiteral("%(\\d+|n)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// Single '&' marks an accelerator; "&&" is a literal ampersand.
int Accelerators(const QString &text)
{
    // "D&ate && Time" becomes "D&ate  Time" with one '&', so it counts 1. "Plik" counts 0, which
    // does not match the 1 of "&File".
    return QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&'));
}

// Returns the whitespace before the first other character, or the whole string when it is all
// whitespace. Leading(" Flags ") is " " but Leading("Flagi ") is "", so that pair is a fault.
QString Leading(const QString &t)
{
    int i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    return t.left(i);
}
// Mirror of Leading from the end. Trailing("Meas: ") is " " and Trailing("Pomiar:") is "", so that
// pair is a fault.
QString Trailing(const QString &t)
{
    int i = t.size();
    while (i > 0 && t[i - 1].isSpace())
        --i;
    return t.mid(i);
}

// What is wrong with one entry, empty when nothing.
QString EntryFault(const TsMessage &m)
{
    // The type is checked before any text, so an obsolete or vanished entry is reported whatever
    // its translation holds.
    if (m.Type == QLatin1String("obsolete") || m.Type == QLatin1String("vanished"))
        return QStringLiteral("no longer in the sources");
    if (m.Type == QLatin1String("unfinished"))
        return QStringLiteral("unfinished");
    // Numerus entries are checked form by form, others as a single text. A numerus entry without
    // any numerusform gives an empty list and reports "no translation".
    const QStringList texts = m.Numerus ? m.Forms : QStringList{m.Translation};
    if (texts.isEmpty())
        return QStringLiteral("no translation");
    // Returns at the first fault found, so each entry reports at most one fault.
    for (const QString &t : texts) {
        if (t.isEmpty())
            return QStringLiteral("empty translation");
        // "CH4" translated as "CH4" passes because it is in the list. "Open" left as "Open" fails.
        if (t == m.Source && !kSameInEveryLanguage.contains(m.Source))
            return QStringLiteral("left in English");
        // Placeholders are compared only for non-numerus texts. Numerus forms still go through the
        // empty, English, accelerator and blank checks.
        if (!m.Numerus && Placeholders(t) != Placeholders(m.Source))
            return QStringLiteral("placeholders differ: ") + t;
        if (Accelerators(t) != Accelerators(m.Source))
            return QStringLiteral("accelerators differ: ") + t;
        if (Leading(t) != Leading(m.Source) || Trailing(t) != Trailing(m.Source))
            return QStringLiteral("leading or trailing blanks differ: [") + t + QLatin1Char(']');
    }
    return {};
}

TEST(TsCatalogue, EveryEntryIsFinishedAndKeepsPlaceholdersAcceleratorsAndBlanks)
{
    for (const char *lang : kLanguages) {
        // The language attribute only has to start with the code, so "pl" and "pl_PL" both pass.
        const TsFile ts = ReadTs(kTsDir + QStringLiteral("ulk_%1.ts").arg(QLatin1String(lang)));
        ASSERT_TRUE(ts.Error.isEmpty()) << ts.Error.toStdString();
        EXPECT_TRUE(ts.Language.startsWith(QLatin1String(lang))) << ts.Language.toStdString();
        // An ASSERT leaves the whole test, so a catalogue with 100 messages or fewer also skips
        // the languages after it.
        ASSERT_GT(ts.Messages.size(), 100u) << lang;
        QSet<QString> keys;
        for (const TsMessage &m : ts.Messages) {
            const QString fault = EntryFault(m);
            EXPECT_TRUE(fault.isEmpty()) << lang << " [" << m.Context.toStdString() << "] \""
                                         << m.Source.toStdString() << "\": " << fault.toStdString();
            // The key is inserted only after the check, so the second occurrence of a context and
            // source pair is the one reported.
            EXPECT_FALSE(keys.contains(m.Key())) << "twice: " << m.Source.toStdString();
            keys.insert(m.Key());
        }
    }
}

TEST(TsCatalogue, FaultsOfAnEntryAreFound)
{
    // Each TsMessage is filled in field order (Context, Source, Translation, Type). Numerus stays
    // false, so every case takes the single-text path.
    const struct {
        TsMessage Message;
        bool Faulty;
    } cases[] = {
        {{"C", "Open", "Otwórz", ""}, false},
        {{"C", "CH4", "CH4", ""}, false},
        {{"C", "D&ate && Time", "Dat&a && czas", ""}, false},
        {{"C", "Open", "", ""}, true},
        {{"C", "Open", "Otwórz", "unfinished"}, true},
        {{"C", "Open", "Otwórz", "vanished"}, true},
        {{"C", "Open", "Open", ""}, true},
        {{"C", "&File", "Plik", ""}, true},
        {{"C", "%1 of %2", "%1 z", ""}, true},
        {{"C", "Meas: ", "Pomiar:", ""}, true},
        {{"C", " Flags ", "Flagi ", ""}, true},
    };
    // Only whether some fault is found is compared, not which message EntryFault returns.
    for (const auto &c : cases)
        EXPECT_EQ(!EntryFault(c.Message).isEmpty(), c.Faulty) << c.Message.Translation.toStdString();
}

// The detector window switches to its reduced Russian layout by this prefix.
TEST(TsCatalogue, RussianDetectorCaptionBeginsWithThePrefixTheWindowLooksFor)
{
    // A read error is not asserted here. An unreadable file gives no messages, found stays false,
    // and the final check fails.
    const TsFile ts = ReadTs(kTsDir + QStringLiteral("ulk_ru.ts"));
    bool found = false;
    for (const TsMessage &m : ts.Messages)
        if (m.Context == QLatin1String("TDeviceForm") && m.Source == QStringLiteral("Device №: ")) {
            found = true;
            EXPECT_TRUE(m.Translation.startsWith(QStringLiteral("Прибор"))) << m.Translation.toStdString();
        }
    EXPECT_TRUE(found);
}

#ifdef ULK_LUPDATE
// A text added to the sources without a translation, or one that left them,
// shows up when the catalogue is extracted again.
TEST(TsCatalogue, FreshExtractionFindsNothingNewOrGone)
{
    // lupdate runs on copies in a temporary folder, so the committed catalogues are never
    // rewritten.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *lang : kLanguages) {
        const QString committed = kTsDir + QStringLiteral("ulk_%1.ts").arg(QLatin1String(lang));
        const QString fresh = dir.filePath(QStringLiteral("ulk_%1.ts").arg(QLatin1String(lang)));
        ASSERT_TRUE(QFile::copy(committed, fresh));
        // Owner read and write are set on the copy so lupdate can rewrite it, whatever permissions
        // the committed file has.
        QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // -no-obsolete drops entries whose text has left the sources. Their keys then appear in
        // before but not in after.
        lupdate.start(QStringLiteral(ULK_LUPDATE),
                      {QStringLiteral(ULK_SOURCE_DIR "/src"), QStringLiteral("-ts"), fresh,
                       QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none")});
        ASSERT_TRUE(lupdate.waitForFinished(120000));
        const QString log = QString::fromUtf8(lupdate.readAll());
        ASSERT_EQ(lupdate.exitCode(), 0) << log.toStdString();

        QSet<QString> before, after;
        for (const TsMessage &m : ReadTs(committed).Messages)
            before.insert(m.Key());
        for (const TsMessage &m : ReadTs(fresh).Messages) {
            after.insert(m.Key());
            // An entry that was already committed must come out of extraction still without a
            // fault, for example not turned unfinished.
            EXPECT_FALSE(before.contains(m.Key()) && !EntryFault(m).isEmpty())
                << lang << " changed by extraction: " << m.Source.toStdString();
            EXPECT_TRUE(before.contains(m.Key()))
                << lang << " [" << m.Context.toStdString() << "] \"" << m.Source.toStdString()
                << "\" is in the sources but not translated: run the ulk_shell_lupdate target and translate "
                   "it";
        }
        // Keys found only in the committed file were dropped by -no-obsolete. section(…, 1) prints
        // just the source part of such a key.
        for (const QString &key : before - after)
            ADD_FAILURE() << lang << " \"" << key.section(QLatin1Char('\x1f'), 1).toStdString()
                          << "\" is no longer in the sources";
    }
}
#endif

} // namespace
