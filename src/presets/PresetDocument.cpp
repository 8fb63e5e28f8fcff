/*
 * Converts between TPresetDoc and its XML text, and loads and saves it as a file. Writer emits
 * only the value fields that are set. Reading first builds a Node tree down to three levels with
 * ParseTree, then looks values up by name and converts them, leaving a field empty when it is
 * missing or does not convert. Writer and reader take the coefficient row names from the same
 * label arrays, and loading caps the bytes read before anything is parsed.
 */
#include "PresetDocument.h"

#include "CoefRows.h"
#include "ConversionError.h"
#include "SafeFileQt.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ulk
{

namespace
{

// A string_view need not end in a terminator, so its size is passed explicitly.
template <std::size_t N> std::vector<QString> Labels(const std::array<std::string_view, N> &labels)
{
    std::vector<QString> out;
    for (std::string_view l : labels)
        out.push_back(QString::fromLatin1(l.data(), qsizetype(l.size())));
    return out;
}

const std::vector<QString> &O2Labels()
{
    // Built once on first use, so the returned reference stays valid for the program's life.
    static const std::vector<QString> labels = Labels(kCoefO2Labels);
    return labels;
}

const std::vector<QString> &CellLabels()
{
    static const std::vector<QString> labels = Labels(kCoefCellLabels);
    return labels;
}

// ---- writing ----

class Writer
{
public:
    // The separator must fit in one char, so a non-ASCII separator is written as '.'.
    Writer(QByteArray *out, QChar sep) : FXml(out), FSep(char(sep.unicode() < 128 ? sep.unicode() : '.'))
    {
        // There is no indentation, and since writeStartDocument is never called, the text has no
        // declaration.
        FXml.setAutoFormatting(false);
    }

    void Begin(const char *name) { FXml.writeStartElement(QLatin1String(name)); }
    void End() { FXml.writeEndElement(); }
    void Text(const QString &name, const QString &text) { FXml.writeTextElement(name, text); }

    void Coef(const char *table, const std::optional<PresetCoefColumn> &column,
              const std::vector<QString> &labels)
    {
        if (!column)
            return;
        Begin(table);
        // One element is written per label, in label order, whatever the column holds. A missing
        // or empty row, or a column shorter than the labels, gives an empty element, and entries
        // past the last label are dropped.
        for (std::size_t row = 0; row < labels.size(); ++row) {
            const QString text = row < column->size() && (*column)[row] ? *(*column)[row] : QString();
            Text(labels[row], text);
        }
        End();
    }

    void Bool(const char *name, const std::optional<bool> &v)
    {
        // Only set values are written; false is written as "false", not left out.
        if (v)
            Text(QLatin1String(name), *v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void Int(const char *name, const std::optional<int> &v)
    {
        if (v)
            Text(QLatin1String(name), QString::number(*v));
    }
    void Decimal(const char *name, const std::optional<double> &v)
    {
        if (v)
            Text(QLatin1String(name), QString::fromStdString(GeneralNumberText(*v, FSep)));
    }

private:
    QXmlStreamWriter FXml;
    char FSep;
};

// ---- reading ----

// Elements down to the values (root, section, value); deeper ones are read
// past and ignored.
struct Node {
    QString Name;
    QString Text;
    std::vector<Node> Children;

    // Returns the first child with that name, so a later duplicate in the same section is never
    // read.
    const Node *Child(const QString &name) const
    {
        for (const Node &c : Children)
            if (c.Name == name)
                return &c;
        return nullptr;
    }
    // Trimmed text of a value element; nullopt when missing or empty.
    std::optional<QString> Value(const char *name) const
    {
        const Node *c = Child(QLatin1String(name));
        if (!c)
            return std::nullopt;
        const QString t = c->Text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        return t;
    }
};

std::optional<bool> ToBool(const std::optional<QString> &t)
{
    if (!t)
        return std::nullopt;
    // Besides true and false in any case, a number is accepted: "0" gives false, while "1" or
    // "2.5" give true. NaN, infinity and other text give nullopt.
    if (t->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    try {
        const double v = StrToFloatDot(t->toStdString());
        if (std::isfinite(v))
            return v != 0;
    } catch (const ConversionError &) {
    }
    return std::nullopt;
}

std::optional<int> ToInt(const std::optional<QString> &t)
{
    if (!t)
        return std::nullopt;
    bool ok = false;
    // Base 10 only, so "1.5", "0x10" or a value beyond the int range give nullopt rather than a
    // partial number.
    const int v = t->toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> ToDecimal(const std::optional<QString> &t, QChar sep)
{
    if (!t)
        return std::nullopt;
    QString s = *t;
    // A '.' or ',' separator is handed on unchanged; any other separator is first replaced by '.'.
    if (sep != QLatin1Char('.') && sep != QLatin1Char(','))
        s.replace(sep, QLatin1Char('.'));
    try {
        const double v = StrToFloatDot(s.toStdString());
        if (std::isfinite(v))
            return v;
    } catch (const ConversionError &) {
    }
    return std::nullopt;
}

std::optional<PresetCoefColumn> ReadCoef(const Node &root, const char *table,
                                         const std::vector<QString> &labels)
{
    const Node *t = root.Child(QLatin1String(table));
    if (!t)
        return std::nullopt;
    // The column always has one entry per label. A table that is found but empty gives all rows
    // nullopt, while a missing table gives nullopt for the whole column.
    PresetCoefColumn column(labels.size());
    for (std::size_t row = 0; row < labels.size(); ++row) {
        // Cells are looked up by label, so elements with other names in the table are ignored.
        const Node *cell = t->Child(labels[row]);
        // Trimmed like every other value: a line break around the number
        // would make it unreadable only when it is sent.
        if (cell && !cell->Text.trimmed().isEmpty())
            column[row] = cell->Text.trimmed();
    }
    return column;
}

bool ParseTree(const QByteArray &xml, Node &root, QString &error)
{
    QXmlStreamReader r(xml);
    // depth counts the open elements: 1 is the root, 2 a section and 3 a value. Deeper elements
    // only move the count.
    int depth = 0;
    bool haveRoot = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                haveRoot = true;
                // The root's name is recorded but never checked.
                root.Name = r.name().toString();
            } else if (depth == 2) {
                root.Children.push_back(Node{r.name().toString(), {}, {}});
            } else if (depth == 3) {
                root.Children.back().Children.push_back(Node{r.name().toString(), {}, {}});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 3) {
            // Only text at depth 3 is kept. Pieces of one value are joined, whether the reader
            // split them or a deeper element sat between them.
            root.Children.back().Children.back().Text += r.text();
        }
    }
    if (r.hasError()) {
        // A reader error wins over the tree built so far, and the caller then returns no document.
        error = QStringLiteral("%1 (line %2, column %3)")
                    .arg(r.errorString())
                    .arg(r.lineNumber())
                    .arg(r.columnNumber());
        return false;
    }
    if (!haveRoot) {
        error = QCoreApplication::translate("TPresetForm", "The document has no root element");
        return false;
    }
    return true;
}

} // namespace

QByteArray WritePresetXml(const TPresetDoc &d, QChar decimalSeparator)
{
    QByteArray out;
    {
        // Kept in its own block so the writer is destroyed before out is returned.
        Writer w(&out, decimalSeparator);
        w.Begin("Preset");
        w.Coef("CoefO2", d.CoefO2, O2Labels());
        w.Coef("CoefCO", d.CoefCO, CellLabels());
        w.Coef("CoefH2S", d.CoefH2S, CellLabels());

        // Gas and Misc are always written, as empty elements when none of their fields is set; a
        // coefficient table is written only when present.
        w.Begin("Gas");
        w.Bool("EnableCH4", d.EnableCH4);
        w.Bool("EnableCO2", d.EnableCO2);
        w.Bool("EnableCO", d.EnableCO);
        w.Bool("EnableO2", d.EnableO2);
        w.Int("COrange", d.COrange);
        w.Bool("EnableH2S", d.EnableH2S);
        w.Decimal("Alarm1CH4", d.Alarm1CH4);
        w.Decimal("Alarm1CO2", d.Alarm1CO2);
        // CO alarms are integers and are written without a separator.
        w.Int("Alarm1CO", d.Alarm1CO);
        w.Decimal("Alarm1O2", d.Alarm1O2);
        w.Decimal("Alarm1H2S", d.Alarm1H2S);
        w.Decimal("Alarm2CH4", d.Alarm2CH4);
        w.Decimal("Alarm2CO2", d.Alarm2CO2);
        w.Int("Alarm2CO", d.Alarm2CO);
        w.Decimal("Alarm2O2", d.Alarm2O2);
        w.Decimal("Alarm2H2S", d.Alarm2H2S);
        w.End();

        w.Begin("Misc");
        w.Int("LogInterval", d.LogInterval);
        w.Int("Language", d.Language);
        w.End();
        w.End();
    }
    return out;
}

TPresetReadResult ReadPresetXml(const QByteArray &xml, QChar sep)
{
    TPresetReadResult result;
    Node root;
    // On a parse error Ok stays false and Doc stays empty.
    if (!ParseTree(xml, root, result.Error))
        return result;

    TPresetDoc &d = result.Doc;
    d.CoefO2 = ReadCoef(root, "CoefO2", O2Labels());
    d.CoefCO = ReadCoef(root, "CoefCO", CellLabels());
    d.CoefH2S = ReadCoef(root, "CoefH2S", CellLabels());

    if (const Node *g = root.Child(QStringLiteral("Gas"))) {
        d.EnableCH4 = ToBool(g->Value("EnableCH4"));
        d.EnableCO2 = ToBool(g->Value("EnableCO2"));
        d.EnableCO = ToBool(g->Value("EnableCO"));
        d.EnableO2 = ToBool(g->Value("EnableO2"));
        d.COrange = ToInt(g->Value("COrange"));
        d.EnableH2S = ToBool(g->Value("EnableH2S"));
        d.Alarm1CH4 = ToDecimal(g->Value("Alarm1CH4"), sep);
        d.Alarm1CO2 = ToDecimal(g->Value("Alarm1CO2"), sep);
        d.Alarm1CO = ToInt(g->Value("Alarm1CO"));
        d.Alarm1O2 = ToDecimal(g->Value("Alarm1O2"), sep);
        d.Alarm1H2S = ToDecimal(g->Value("Alarm1H2S"), sep);
        d.Alarm2CH4 = ToDecimal(g->Value("Alarm2CH4"), sep);
        d.Alarm2CO2 = ToDecimal(g->Value("Alarm2CO2"), sep);
        d.Alarm2CO = ToInt(g->Value("Alarm2CO"));
        d.Alarm2O2 = ToDecimal(g->Value("Alarm2O2"), sep);
        d.Alarm2H2S = ToDecimal(g->Value("Alarm2H2S"), sep);
    }
    if (const Node *m = root.Child(QStringLiteral("Misc"))) {
        d.LogInterval = ToInt(m->Value("LogInterval"));
        d.Language = ToInt(m->Value("Language"));
    }
    // Ok only says that the XML was read. A document matching no element is Ok as well, and
    // SetsAnything tells whether it held any value.
    result.Ok = true;
    return result;
}

bool SavePresetFile(const QString &fileName, const TPresetDoc &doc, QChar decimalSeparator, QString *error)
{
    // Whole or not at all: a failed save never leaves half a preset in place
    // of the old one.
    const QString failure = SaveWholeFile(fileName, WritePresetXml(doc, decimalSeparator));
    // error may be null; an empty text from SaveWholeFile means success.
    if (error)
        *error = failure;
    return failure.isEmpty();
}

TPresetReadResult LoadPresetFile(const QString &fileName, QChar decimalSeparator)
{
    TPresetReadResult r;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        r.Error = f.errorString();
        return r;
    }
    // Read at most one byte past the limit, so that endless sources
    // (/dev/zero, a pipe) are refused as well as large files.
    const QByteArray xml = f.read(kPresetFileMaxSize + 1);
    // A file of exactly 1 MiB is read whole and accepted; one more byte and it is refused.
    if (xml.size() > kPresetFileMaxSize) {
        r.Error = PresetTooLargeText();
        return r;
    }
    // A read error is reported even when some bytes came in.
    if (f.error() != QFileDevice::NoError) {
        r.Error = f.errorString();
        return r;
    }
    r = ReadPresetXml(xml, decimalSeparator);
    // Bytes is kept even when the XML does not parse.
    r.Bytes = xml;
    return r;
}

QString PresetTooLargeText()
{
    return QCoreApplication::translate("TPresetForm", "The file is larger than 1 MiB and is not a preset");
}

bool TPresetDoc::SetsAnything() const
{
    // A row counts when it holds a value, even an empty text. A set optional counts whatever its
    // value, so EnableCO = false or COrange = 0 is enough.
    const auto anyRow = [](const std::optional<PresetCoefColumn> &c) {
        return c && std::any_of(c->begin(), c->end(), [](const auto &row) { return row.has_value(); });
    };
    return anyRow(CoefO2) || anyRow(CoefCO) || anyRow(CoefH2S) || EnableCH4 || EnableCO2 || EnableCO ||
           EnableO2 || COrange || EnableH2S || Alarm1CH4 || Alarm1CO2 || Alarm1CO || Alarm1O2 || Alarm1H2S ||
           Alarm2CH4 || Alarm2CO2 || Alarm2CO || Alarm2O2 || Alarm2H2S || LogInterval || Language;
}

QString WithPresetExtension(const QString &fileName)
{
    // A name that has a suffix, and the empty name, pass unchanged. The suffix is taken from the
    // file name alone, so "my.dir/name" still gets one.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    // A trailing dot is reused, so "name." becomes "name.prs" rather than "name..prs".
    return fileName + (fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("prs") : QStringLiteral(".prs"));
}

} // namespace ulk
