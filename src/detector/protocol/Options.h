#pragma once
// Lists that stand for codes in the settings record, and the codes behind
// them: amplifiers, biases, gases and units. A "position" is the item index
// of the list a window shows; -1 means no item selected.
#include "Records.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ulk
{

constexpr int kNoSelection = -1;

// Amplifier list (CHEM3SensorAMP, H2SSensorAMP) and the code of each item.
constexpr std::array<std::string_view, 8> kAmplifierItems{"2.75k", "3.5k", "7k",   "14k",
                                                          "35k",   "120k", "350k", "External"};
constexpr std::array<uint8_t, 8> kAmplifierCodes{0, 1, 2, 4, 16, 32, 64, 128};
// A code not in the table reads as position 0 ("2.75k").
int AmplifierPositionOf(uint8_t code);
// The position of a code, or kNoSelection for a code the list does not offer.
int AmplifierSelectionOf(uint8_t code);
// No selection (or an out-of-range position) writes 0.
uint8_t AmplifierCodeOf(int position);

// Bias list (H2SBias, CHEM3Bias): one level bit (1 << position), bit 14 the sign.
constexpr std::array<std::string_view, 14> kBiasItems{"0",  "1",  "2",  "4",  "6",  "8",  "10",
                                                      "12", "14", "16", "18", "20", "22", "24"};
constexpr uint16_t kBiasNegative = 0x4000;
struct Bias {
    int Position = 0;
    bool Negative = false;
};
Bias BiasOf(uint16_t word);
// Position 0, no selection or out of range give the level bit 0x0001.
uint16_t BiasWordOf(int position, bool negative);

// Gases with a mg/m3 conversion.
enum class Gas { CO, NO, NO2, SO2, H2S, NH3 };

// COTitle list: the gas of the CO slot.
constexpr std::array<std::string_view, 6> kCOTitleItems{"CO", "NO", "NO2", "SO2", "H2S", "NH3"};
// CO2SensorType list: position 0 the infrared CO2 sensor, 1..6 a custom cell.
constexpr std::array<std::string_view, 7> kCO2SensorTypeItems{"CO2", "NO", "NO2", "SO2", "CO", "H2S", "NH3"};
// CH4TypeCombo list: OptionFlags byte 3.
constexpr std::array<std::string_view, 4> kCH4TypeItems{"CH4", "C3H8", "C2H6", "CO2"};
// ComboBoxRangeCO list.
constexpr std::array<std::string_view, 2> kRangeCOItems{"0-500", "0-2000"};
// LangComboBox list: LangMode.
constexpr std::array<std::string_view, 3> kLanguageItems{"Polish", "English", "Russian"};
// Unit lists. The mg/m3 label is the detector window's own text.
constexpr std::array<std::string_view, 2> kCH4UnitItems{"VOL %", "LEL"};
constexpr std::array<std::string_view, 2> kPpmUnitItems{"ppm", "мг/м3"};
constexpr int kUnitVol = 0, kUnitLel = 1;
constexpr int kUnitPpm = 0, kUnitMg = 1;

// Gas of the CO slot from the option bytes: byte 2 bits 3, 4, 5, byte 9
// bit 6, byte 4 bit 1, first set bit wins; none is CO. Returns the COTitle position.
int COTitlePositionOf(const uint8_t (&optionFlags)[40]);

// Gas bit of a custom cell in OptionFlags byte 9, by CO2SensorType position
// (0 for position 0 or no selection).
uint8_t Chem3GasBitOf(int co2SensorTypePosition);
// CO2SensorType position from byte 9 (bits 1, 2, 3, 4, 5, 7 in this order);
// none set gives kNoSelection.
int CO2SensorTypePositionOf(uint8_t byte9);

// Gas of a list position; false when the position names no gas (position 0
// of CO2SensorType, or no selection).
bool COTitleGas(int position, Gas &gas);
bool CustomCellGas(int co2SensorTypePosition, Gas &gas);

} // namespace ulk
