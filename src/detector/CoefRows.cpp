/*
 * Converts calibration coefficient records to per-row display texts and parses a column of such
 * texts back into a record. The texts are written field by field in table row order. RowReader
 * then walks the texts in that same order, keeping the current row so each value is converted
 * together with its own row's text. P0 to P2 of the O2 table take an added 0.1 when read and are
 * shown truncated, and dPRS is handled as a whole number.
 */
#include "CoefRows.h"

#include "ConversionError.h"
#include "Conversions.h"
#include "TextHelpers.h"

#include <cmath>
#include <cstdio>

namespace ulk
{

namespace
{

std::string Text(float v, char sep)
{
    return GeneralNumberText(double(v), sep);
}

// P0 to P2 are stored with 0.1 added and shown truncated, so a whole number
// typed there comes back unchanged.
std::string TruncText(float v, char sep)
{
    const double d = double(v);
    if (!std::isfinite(d))
        return Text(v, sep);
    char buf[64];
    // Truncation, not rounding: a stored 3.1 shows as "3", and reading "3" back stores 3.1 again.
    std::snprintf(buf, sizeof buf, "%.0f", std::trunc(d));
    // Truncating a value between -1 and 0 prints "-0", which is shown as "0".
    return std::string(buf) == "-0" ? std::string("0") : std::string(buf);
}

class RowReader
{
public:
    explicit RowReader(const std::vector<std::string> &texts) : FTexts(texts) {}
    double Next()
    {
        // The row advances even if conversion fails, but callers stop at the first failure.
        const std::size_t row = FRow++;
        return StrToFloatDot(Text(row));
    }
    float Single()
    {
        // The row is captured before Next advances it, so ToSingle receives the text of the row
        // just read.
        const std::size_t row = FRow;
        return ToSingle(Next(), Text(row));
    }
    // P0 to P2 go out with 0.1 added.
    float SinglePlusTenth()
    {
        const std::size_t row = FRow;
        return ToSingle(Next() + 0.1, Text(row));
    }

private:
    // Rows past the end of the list read as empty text.
    std::string Text(std::size_t row) const { return row < FTexts.size() ? FTexts[row] : std::string(); }

    const std::vector<std::string> &FTexts;
    std::size_t FRow = 0;
};

// Round (halves to even), then the low 32 bits. A value too large for any
// whole number is refused like a text that is not a number.
std::uint32_t RoundLow32(double v, const std::string &text)
{
    // The bound keeps the value below 2^63 (about 9.22e18), so the conversion to a 64-bit integer
    // stays in range; only the low 32 bits are kept.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        throw ConversionError(text);
    return std::uint32_t(std::uint64_t(Round(v)));
}

} // namespace

std::vector<std::string_view> CoefLabels(CoefTable table)
{
    if (table == CoefTable::O2)
        return {kCoefO2Labels.begin(), kCoefO2Labels.end()};
    return {kCoefCellLabels.begin(), kCoefCellLabels.end()};
}

std::vector<std::string> CoefO2Texts(const TAICoefO2 &c, char sep)
{
    std::vector<std::string> t{Text(c.TarOfs, sep), Text(c.TarAmp, sep), Text(c.InitOfs, sep),
                               Text(c.InitAmp, sep), Text(c.dT, sep)};
    for (float v : c.CoefD)
        t.push_back(Text(v, sep));
    for (float v : c.CoefT)
        t.push_back(Text(v, sep));
    // dPRS is an integer field and is written without a decimal separator.
    t.push_back(std::to_string(c.dPRS));
    // P3 and P4 are written exactly with Text rather than truncated.
    for (int i = 0; i < 3; ++i)
        t.push_back(TruncText(c.CoefP[i], sep));
    t.push_back(Text(c.CoefP[3], sep));
    t.push_back(Text(c.CoefP[4], sep));
    return t;
}

std::vector<std::string> CoefCellTexts(const TAICoefCO &c, char sep)
{
    std::vector<std::string> t{Text(c.TarOfs, sep), Text(c.TarAmp, sep), Text(c.InitOfs, sep),
                               Text(c.InitAmp, sep), Text(c.dT, sep)};
    for (float v : c.CoefD)
        t.push_back(Text(v, sep));
    for (float v : c.CoefT)
        t.push_back(Text(v, sep));
    for (float v : c.CoefB)
        t.push_back(Text(v, sep));
    return t;
}

TAICoefO2 CoefO2FromTexts(const std::vector<std::string> &texts)
{
    TAICoefO2 c{};
    RowReader r(texts);
    c.TarOfs = r.Single();
    c.TarAmp = r.Single();
    c.InitOfs = r.Single();
    c.InitAmp = r.Single();
    c.dT = r.Single();
    for (float &v : c.CoefD)
        v = r.Single();
    for (float &v : c.CoefT)
        v = r.Single();
    // dPRS goes through RoundLow32 rather than Single, so its error text is taken directly from
    // row kCoefO2PressFirstRow.
    const std::size_t dPRSRow = kCoefO2PressFirstRow;
    c.dPRS = RoundLow32(r.Next(), dPRSRow < texts.size() ? texts[dPRSRow] : std::string());
    for (int i = 0; i < 3; ++i)
        c.CoefP[i] = r.SinglePlusTenth();
    c.CoefP[3] = r.Single();
    c.CoefP[4] = r.Single();
    return c;
}

TAICoefCO CoefCellFromTexts(const std::vector<std::string> &texts)
{
    TAICoefCO c{};
    RowReader r(texts);
    c.TarOfs = r.Single();
    c.TarAmp = r.Single();
    c.InitOfs = r.Single();
    c.InitAmp = r.Single();
    c.dT = r.Single();
    for (float &v : c.CoefD)
        v = r.Single();
    for (float &v : c.CoefT)
        v = r.Single();
    for (float &v : c.CoefB)
        v = r.Single();
    return c;
}

} // namespace ulk
