/*
 * Maps list positions to the codes and bits that the option bytes store, and back again. Decoders
 * turn an unmatched code into position 0 or kNoSelection; encoders turn an out-of-range position
 * into 0.
 */
#include "Options.h"

namespace ulk
{

namespace
{
constexpr std::array<uint8_t, 7> kChem3GasBits{0x00, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80};
// Indexed like kCO2SensorTypeItems; CustomCellGas never reads position 0.
constexpr std::array<Gas, 7> kCO2SensorGases{Gas::CO, Gas::NO,  Gas::NO2, Gas::SO2,
                                             Gas::CO, Gas::H2S, Gas::NH3};
} // namespace

int AmplifierSelectionOf(uint8_t code)
{
    for (int i = 0; i < int(kAmplifierCodes.size()); ++i)
        if (kAmplifierCodes[i] == code)
            return i;
    return kNoSelection;
}

int AmplifierPositionOf(uint8_t code)
{
    const int position = AmplifierSelectionOf(code);
    return position == kNoSelection ? 0 : position;
}

uint8_t AmplifierCodeOf(int position)
{
    if (position < 0 || position >= int(kAmplifierCodes.size()))
        return 0;
    return kAmplifierCodes[position];
}

Bias BiasOf(uint16_t word)
{
    Bias b;
    b.Negative = (word & kBiasNegative) != 0;
    // With the sign bit removed, the level must be exactly one bit 1 << k for k from 1 to 13. A
    // level of 0x0001, zero or several bits leaves position 0. Example: 0x4008 gives position 3
    // ("4"), negative.
    const uint16_t level = word & ~kBiasNegative;
    for (int k = 1; k < int(kBiasItems.size()); ++k)
        if (level == (1u << k))
            b.Position = k;
    return b;
}

uint16_t BiasWordOf(int position, bool negative)
{
    if (position < 0 || position >= int(kBiasItems.size()))
        position = 0;
    // Example: position 3, negative gives 0x0008 | 0x4000 = 0x4008, which BiasOf reads back
    // unchanged.
    return uint16_t((1u << position) | (negative ? kBiasNegative : 0));
}

int COTitlePositionOf(const uint8_t (&o)[40])
{
    if (o[opt::Display] & opt::COGasNO)
        return 1;
    if (o[opt::Display] & opt::COGasNO2)
        return 2;
    if (o[opt::Display] & opt::COGasSO2)
        return 3;
    if (o[opt::Chem3Gas] & opt::COGasH2S)
        return 4;
    if (o[opt::Sensor] & opt::COGasNH3)
        return 5;
    return 0;
}

uint8_t Chem3GasBitOf(int position)
{
    if (position < 0 || position >= int(kChem3GasBits.size()))
        return 0;
    return kChem3GasBits[position];
}

int CO2SensorTypePositionOf(uint8_t byte9)
{
    // Starts at 1 because position 0 has no bit. Chem3InMg (0x01) and COGasH2S (0x40) are not in
    // the table, so a byte of 0x41 gives kNoSelection.
    for (int i = 1; i < int(kChem3GasBits.size()); ++i)
        if (byte9 & kChem3GasBits[i])
            return i;
    return kNoSelection;
}

bool COTitleGas(int position, Gas &gas)
{
    if (position < 0 || position >= int(kCOTitleItems.size()))
        return false;
    // The Gas enumerators are declared in the same order as kCOTitleItems, so the position
    // converts directly.
    gas = Gas(position);
    return true;
}

bool CustomCellGas(int position, Gas &gas)
{
    if (position < 1 || position >= int(kCO2SensorGases.size()))
        return false;
    gas = kCO2SensorGases[position];
    return true;
}

} // namespace ulk
