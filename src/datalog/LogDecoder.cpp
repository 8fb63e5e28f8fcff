/*
 * Turns stored log records into the grid's text cells. Decode fills the row number, date and time,
 * then branches on the record type. Measurement records fill the gas, pressure, temperature,
 * state, work time, voltage and capacity cells through DecodeMeasurement. Known event types get
 * their parameter text in cell 4 through DecodeParameter, and all other types get "---". The
 * number formatters append to the caller's strings, so one row object can be reused, and the
 * constructor picks the record layout once from the record size and log version.
 */
#include "LogDecoder.h"

#include "TextHelpers.h"

#include <charconv>
#include <chrono>

namespace ulk::datalog
{

namespace
{

void AppendInt(std::string &out, std::int64_t v)
{
    char buf[24];
    // A 24-byte buffer holds any int64, which needs at most 20 characters including the sign.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void Append2(std::string &out, unsigned v)
{
    // Writes exactly two digits, so only the last two digits of a larger value appear.
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

} // namespace

// `raw` carries scaleDecimals implied decimals. Showing fewer decimals rounds half away from zero,
// and showing more pads with zeros. For example, raw 12345 with scale 3 and decimals 2 gives
// (12345 + 5) / 10 = 1235, shown as 12.35, and raw 5 with scale 0 and decimals 2 gives 5.00.
void AppendFixed(std::string &out, std::int64_t raw, int scaleDecimals, int decimals)
{
    const bool negative = raw < 0;
    std::uint64_t mag = negative ? static_cast<std::uint64_t>(-raw) : static_cast<std::uint64_t>(raw);
    int have = scaleDecimals;
    if (decimals < have) {
        const auto q = static_cast<std::uint64_t>(kPow10[have - decimals]);
        mag = (mag + q / 2) / q;
        have = decimals;
    }
    // A value that rounds to zero prints without a sign: raw -4 with scale 2 and decimals 1 gives
    // 0.0.
    if (negative && mag != 0)
        out.push_back('-');
    const auto unit = static_cast<std::uint64_t>(kPow10[have]);
    AppendInt(out, static_cast<std::int64_t>(mag / unit));
    if (decimals == 0)
        return;
    out.push_back('.');
    char frac[8];
    std::uint64_t f = mag % unit;
    // Fills the fraction from the right so its leading zeros stay: the fraction of 12.05 keeps its
    // 0.
    for (int i = have - 1; i >= 0; --i, f /= 10)
        frac[i] = static_cast<char>('0' + f % 10);
    out.append(frac, static_cast<std::size_t>(have));
    out.append(static_cast<std::size_t>(decimals - have), '0');
}

void AppendDate(std::string &out, std::uint32_t deviceTime)
{
    using namespace std::chrono;
    // Counts whole days since 1970-01-01 with no zone shift and prints them as dd.mm.yy: 86400
    // gives 02.01.70.
    const year_month_day ymd{sys_days{days{deviceTime / 86400}}};
    Append2(out, static_cast<unsigned>(ymd.day()));
    out.push_back('.');
    Append2(out, static_cast<unsigned>(ymd.month()));
    out.push_back('.');
    Append2(out, static_cast<unsigned>(static_cast<int>(ymd.year()) % 100));
}

void AppendTime(std::string &out, std::uint32_t deviceTime)
{
    // Takes the time of day from the same seconds: 3661 gives 01:01:01.
    const std::uint32_t s = deviceTime % 86400;
    Append2(out, s / 3600);
    out.push_back(':');
    Append2(out, s / 60 % 60);
    out.push_back(':');
    Append2(out, s % 60);
}

void AppendWorkTime(std::string &out, std::uint32_t minutes)
{
    // Hours are neither padded nor capped: 125 minutes give 2:05, and 1500 give 25:00.
    AppendInt(out, minutes / 60);
    out.push_back(':');
    Append2(out, minutes % 60);
}

TLogRowDecoder::TLogRowDecoder(const TLogUserAll &store, int logVersion, TLogTexts texts,
                               char decimalSeparator)
    : FStore(store), FLayout(MeasLayout(store.Records32(), logVersion)), FTexts(std::move(texts)),
      FDecimalSeparator(decimalSeparator)
{
}

TLogRow TLogRowDecoder::Decode(std::size_t index, int rowNumber) const
{
    TLogRow row;
    Decode(index, rowNumber, row);
    return row;
}

void TLogRowDecoder::Decode(std::size_t index, int rowNumber, TLogRow &row) const
{
    // Clearing lets a reused row be decoded into, and any cell not filled below stays empty.
    for (auto &c : row.Cells)
        c.clear();
    row.Merged = false;
    const std::uint8_t *rec = FStore.Record(index);
    const std::uint32_t stamp = U32(rec + kRecTime);
    AppendInt(row.Cells[0], rowNumber);
    AppendDate(row.Cells[1], stamp);
    AppendTime(row.Cells[2], stamp);

    const std::uint8_t type = rec[kRecType];
    // Event types above the last known type for this record size fall through to the "---" branch.
    const std::uint8_t lastType = FStore.Records32() ? kLastType32 : kLastType29;
    if (type == kTypeMeasurement) {
        // Measurement rows take the text of Events[0], while events index Events by their type, so
        // Events needs lastType + 1 entries.
        row.Cells[3] = FTexts.Events[0];
        DecodeMeasurement(rec, row);
    } else if (type <= lastType) {
        row.Cells[3] = FTexts.Events[type];
        row.Merged = true;
        DecodeParameter(type, rec, row.Cells[4]);
    } else {
        row.Cells[3] = "---";
    }
}

void TLogRowDecoder::DecodeMeasurement(const std::uint8_t *rec, TLogRow &row) const
{
    const TMeasLayout &l = FLayout;
    static constexpr int kCellDecimals[kGasCount] = {2, 2, 0, 1, 1};
    for (int g = gasCH4; g <= gasH2S; ++g) {
        const auto gas = static_cast<TGas>(g);
        const std::int64_t raw = RawGas(rec, l, gas);
        if (raw < 0)
            continue; // no H2S in 29-byte records
        std::string &cell = row.Cells[4 + g];
        // An over-limit value shows as "---" in the grid, while the chart plots it as 0.
        if (GasOverLimit(ScaledGas(raw, gas), gas))
            cell = "---";
        else
            AppendFixed(cell, raw, kGasScaleDecimals[g], kCellDecimals[g]);
    }
    AppendFixed(row.Cells[9], U32(rec + l.Pressure), l.PressureDecimals, 2);
    AppendFixed(row.Cells[10], I16(rec + l.Temperature), 1, 1);
    // For each set bit, appends that bit's state text, going from bit 0 upwards.
    for (int b = 0; b < 8; ++b) {
        if (rec[l.StateCH4] >> b & 1)
            row.Cells[11] += FTexts.StateBits[b];
        if (rec[l.StateCO2] >> b & 1)
            row.Cells[12] += FTexts.StateBits[b];
    }
    AppendWorkTime(row.Cells[13], U16(rec + l.WorkTime));
    // The voltage byte is an offset from 200 in hundredths and is shown with one decimal: byte 170
    // gives 370, which rounds to 3.7.
    AppendFixed(row.Cells[14], rec[l.Voltage] + 200, 2, 1);
    AppendInt(row.Cells[15], I16(rec + l.Capacity));
}

void TLogRowDecoder::DecodeParameter(std::uint8_t type, const std::uint8_t *rec, std::string &out) const
{
    const TLogTexts &t = FTexts;
    // Calibration events carry two floats at offsets 5 and 9 and a status byte at 13, where 0
    // prints "  OK".
    auto calibration = [&](int n) {
        out += t.CalMeas;
        out += FloatToStrDot(F32(rec + 5), n);
        out += t.CalPoint;
        out += FloatToStrDot(F32(rec + 9), n);
        out += rec[13] == 0 ? std::string("  OK") : t.CalError;
    };
    // Alarm events carry an old and a new value as floats at offsets 5 and 9, each divided by
    // `divisor` before printing.
    auto alarm = [&](const std::string &prefix, double divisor, int n) {
        out += prefix;
        out += t.AlarmOld;
        out += FloatToStrDot(static_cast<double>(F32(rec + 5)) / divisor, n);
        out += t.AlarmNew;
        out += FloatToStrDot(static_cast<double>(F32(rec + 9)) / divisor, n);
    };
    switch (type) {
    case 2:
        out = t.ChangeFromPC;
        break;
    case kTypeSetTime: {
        const std::uint32_t set = U32(rec + 5);
        AppendDate(out, set);
        out.push_back(' ');
        AppendTime(out, set);
        break;
    }
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        // Charge events carry an I16 at offset 9, a byte at 11 that is offset by 200 and shown
        // with two decimals, and a U16 at 12.
        out += t.ChargeCap;
        AppendInt(out, I16(rec + 9));
        out += t.ChargeVolt;
        AppendFixed(out, rec[11] + 200, 2, 2);
        out += t.ChargeTime;
        AppendInt(out, U16(rec + 12));
        break;
    case 12:
        out += t.Entered;
        AppendInt(out, U16(rec + 5));
        break;
    case 13:
        // A zero value prints DISABLED instead of a number.
        if (U16(rec + 5) == 0) {
            out = "DISABLED";
        } else {
            out = "New: ";
            AppendInt(out, U16(rec + 5));
        }
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        calibration(2);
        break;
    case 20:
    case 21:
        calibration(0);
        break;
    case 22:
    case 23:
        calibration(1);
        break;
    case 24:
        out = t.RangeLow;
        break;
    case 25:
        out = t.RangeHigh;
        break;
    case 26:
        alarm(t.AlarmWarning, 100, 2);
        break;
    case 27:
        alarm(t.AlarmWarning, 100, 2);
        break;
    case 28:
        alarm(t.AlarmWarning, 1, 0);
        break;
    case 29:
        alarm(t.AlarmWarning, 10, 1);
        break;
    case 30:
        alarm(t.AlarmDanger, 100, 2);
        break;
    case 31:
        alarm(t.AlarmDanger, 100, 2);
        break;
    case 32:
        alarm(t.AlarmDanger, 1, 0);
        break;
    case 33:
        alarm(t.AlarmDanger, 10, 1);
        break;
    case 34:
        alarm(t.AlarmDanger, 1, 1);
        break;
    case 35:
        alarm(t.AlarmWarning, 1, 1);
        break;
    case 36:
    case 37:
        calibration(0);
        break;
    case kTypeZeroChanged: {
        const std::uint16_t o2 = U16(rec + 11);
        out = "O2Diff=";
        // Values above 100 encode negatives: 105 gives -0.5 and 25 gives 2.5, printed with the
        // decoder's decimal separator.
        if (o2 <= 100) {
            out += GeneralNumberText(o2 / 10.0, FDecimalSeparator);
        } else {
            out += "-";
            out += GeneralNumberText((o2 - 100) / 10.0, FDecimalSeparator);
        }
        out += "; COdiff=";
        AppendInt(out, U16(rec + 9));
        out += "; H2Sdiff=";
        AppendInt(out, U16(rec + 13));
        out += ";";
        break;
    }
    default:
        break; // no parameters
    }
}

} // namespace ulk::datalog
