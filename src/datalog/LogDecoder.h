#pragma once
// Turns one stored record into the 16 cell texts of its viewer row, and tells
// whether cells 4 to 9 form one merged cell (event rows).
#include "LogStore.h"
#include "LogTexts.h"

#include <array>
#include <string>

namespace ulk::datalog
{

struct TLogRow {
    std::array<std::string, kColumnCount> Cells;
    bool Merged = false; // cells 4..9 are one cell holding the parameter text
};

class TLogRowDecoder
{
public:
    // The store must outlive the decoder. `decimalSeparator` is the user's locale's, used only by the
    // zero-change text; every other number is written with '.'.
    TLogRowDecoder(const TLogUserAll &store, int logVersion, TLogTexts texts = TLogTexts::Current(),
                   char decimalSeparator = '.');

    // Decodes record `index` as grid row `rowNumber` (counted from 1) into
    // `row`, reusing its strings.
    void Decode(std::size_t index, int rowNumber, TLogRow &row) const;
    TLogRow Decode(std::size_t index, int rowNumber) const;

    const TLogTexts &Texts() const { return FTexts; }
    const TLogUserAll &Store() const { return FStore; }

private:
    void DecodeMeasurement(const std::uint8_t *rec, TLogRow &row) const;
    void DecodeParameter(std::uint8_t type, const std::uint8_t *rec, std::string &out) const;

    const TLogUserAll &FStore;
    const TMeasLayout &FLayout;
    TLogTexts FTexts;
    char FDecimalSeparator;
};

// Fixed-point text of raw / 10^scaleDecimals with `decimals` decimals, halves
// away from zero: the same text FloatToStrDot gives for values of up to ten
// digits, without going through floating point.
void AppendFixed(std::string &out, std::int64_t raw, int scaleDecimals, int decimals);
// "dd.MM.yy" and "HH:mm:ss" of a device time stamp.
void AppendDate(std::string &out, std::uint32_t deviceTime);
void AppendTime(std::string &out, std::uint32_t deviceTime);
// Minutes as hours ":" two-digit minutes (61 gives 1:01).
void AppendWorkTime(std::string &out, std::uint32_t minutes);

} // namespace ulk::datalog
