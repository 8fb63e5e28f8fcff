/*
 * Turns a received settings record into one DetectorSettings value. Decode reads the Flags word,
 * both threshold sets and FlagsSys, and DecodeOptions splits the 40 option bytes into fields using
 * the opt offsets and masks and the list lookups of Options. The option bytes are decoded for both
 * generations alike.
 */
#include "DetectorSettings.h"

namespace ulk
{

namespace
{

bool Bit(uint32_t word, uint32_t mask)
{
    return (word & mask) != 0;
}

// Little-endian u16 built from two consecutive option bytes, as for the bias words at bytes 5-6
// and 7-8; the caller keeps byte + 1 inside the array.
uint16_t Word(const uint8_t (&o)[40], int byte)
{
    return uint16_t(o[byte] | (o[byte + 1] << 8));
}

OptionSettings DecodeOptions(const uint8_t (&o)[40])
{
    OptionSettings s;
    s.Chem3Amp = o[opt::Chem3Amp];
    s.H2SAmp = o[opt::H2SAmp];
    const uint8_t display = o[opt::Display];
    s.DisplayModel2 = Bit(display, opt::DisplayModel2);
    s.COInMg = Bit(display, opt::COInMg);
    s.H2SInMg = Bit(display, opt::H2SInMg);
    s.CH4InLel = Bit(display, opt::CH4InLel);
    s.COH2SCombo = Bit(display, opt::COH2SCombo);
    s.AutoZero = Bit(o[opt::Sensor], opt::AutoZero);
    s.CH4Gas = o[opt::CH4Gas];
    s.COTitle = COTitlePositionOf(o);
    s.CustomCellGas = CO2SensorTypePositionOf(o[opt::Chem3Gas]);
    s.Chem3InMg = Bit(o[opt::Chem3Gas], opt::Chem3InMg);
    s.H2SBias = BiasOf(Word(o, opt::H2SBias));
    s.Chem3Bias = BiasOf(Word(o, opt::Chem3Bias));
    s.COZero = o[opt::COZero];
    s.Chem3Zero = o[opt::Chem3Zero];
    s.H2SZero = o[opt::H2SZero];
    s.CH4Zero = o[opt::CH4Zero];
    s.Chem3ZeroFilter = o[opt::Chem3ZeroFilter];
    s.COZeroFilter = o[opt::COZeroFilter];
    s.H2SZeroFilter = o[opt::H2SZeroFilter];
    s.StartUpDelay = o[opt::StartUpDelay];
    s.MaxThreshold = o[opt::MaxThreshold];
    return s;
}

} // namespace

DetectorSettings Decode(const TAllInfo &record, Generation generation)
{
    const TGasSettings &g = record.GasSettings;
    const bool extended = generation == Generation::Extended;
    DetectorSettings s;
    s.Gen = generation;
    s.CH4Enabled = Bit(g.Flags, flags::CH4);
    s.CO2Enabled = Bit(g.Flags, flags::CO2);
    s.O2Enabled = Bit(g.Flags, flags::O2);
    s.COEnabled = Bit(g.Flags, flags::CO);
    // Flags bit 0x10 means H2S only on an extended detector; a basic one uses the same bit for the
    // CO range, so it must not switch H2S on.
    s.H2SEnabled = extended && Bit(g.Flags, flags::H2S);
    s.CustomCell = Bit(g.Flags, flags::Chem3);
    s.RangeCO2000 = Bit(g.Flags, extended ? flags::RangeCO : flags::BasicRangeCO);
    s.Alarm1 = g.Alarm1;
    s.Alarm2 = g.Alarm2;
    // Basic thresholds have no H2S field, so whatever the copied record holds there is zeroed.
    if (!extended)
        s.Alarm1.H2S = s.Alarm2.H2S = 0;
    s.BeepOff = Bit(record.FlagsSys, sysflags::BeepOff);
    s.Debug = Bit(record.FlagsSys, sysflags::Debug);
    s.Options = DecodeOptions(g.OptionFlags);
    return s;
}

} // namespace ulk
