#pragma once
// The preset file (".prs"): an XML document with the root Preset and the
// children CoefO2, CoefCO, CoefH2S, Gas and Misc, all content as element
// text. Both writers (the preset window and the detector window's "Save
// preset") and the one reader share this code; which elements a writer puts
// in follows from which fields it fills.
#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace ulk
{

// One coefficient table: the value text of each row, in row order, carried
// unchanged. A row read from a file is empty (nullopt) when its element is
// missing or has no text.
using PresetCoefColumn = std::vector<std::optional<QString>>;

struct TPresetDoc {
    // nullopt: the table is not written / was not found.
    std::optional<PresetCoefColumn> CoefO2; // 19 rows
    std::optional<PresetCoefColumn> CoefCO; // 14 rows
    std::optional<PresetCoefColumn> CoefH2S;

    // Gas. A field without a value is not written, and reading leaves it
    // empty when its element is missing, empty or does not convert.
    std::optional<bool> EnableCH4, EnableCO2, EnableCO, EnableO2;
    std::optional<int> COrange;
    std::optional<bool> EnableH2S;
    // Decimal alarms as the float spin edits hold them (single precision).
    std::optional<double> Alarm1CH4, Alarm1CO2;
    std::optional<int> Alarm1CO;
    std::optional<double> Alarm1O2, Alarm1H2S;
    std::optional<double> Alarm2CH4, Alarm2CO2;
    std::optional<int> Alarm2CO;
    std::optional<double> Alarm2O2, Alarm2H2S;

    // Misc.
    std::optional<int> LogInterval;
    std::optional<int> Language;

    // True when at least one value (a coefficient row included) is set.
    bool SetsAnything() const;
};

// The document text: no declaration, no indentation. Decimal alarms are
// written in the general number text with the given decimal separator.
QByteArray WritePresetXml(const TPresetDoc &doc, QChar decimalSeparator);

struct TPresetReadResult {
    bool Ok = false;
    QString Error; // the XML reader's message, with line and column
    TPresetDoc Doc;
    QByteArray Bytes; // the file as read (LoadPresetFile), for the record of a run
};

// Reads a document. The first element is the root whatever its name; a
// declaration, comments or processing instructions before it are accepted.
// Decimal alarms are read with the locale's separator (a '.' is accepted as
// well, so a file keeps its numbers across locales).
TPresetReadResult ReadPresetXml(const QByteArray &xml, QChar decimalSeparator);

// File wrappers. SavePresetFile replaces an existing file whole or not at
// all; on failure the old file is kept and the error text names the file and
// the system's reason.
bool SavePresetFile(const QString &fileName, const TPresetDoc &doc, QChar decimalSeparator, QString *error);
// A larger file is refused unread (PresetTooLargeText).
TPresetReadResult LoadPresetFile(const QString &fileName, QChar decimalSeparator);
constexpr qint64 kPresetFileMaxSize = 1024 * 1024;
QString PresetTooLargeText();

// A typed name without an extension gets ".prs".
QString WithPresetExtension(const QString &fileName);

} // namespace ulk
