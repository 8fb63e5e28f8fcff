#pragma once
// Packed settings records exactly as the detector sends and receives them.
// All multi-byte fields are little-endian on the wire; the host must be too,
// so a record is copied to and from the payload byte for byte.
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "records are copied as little-endian bytes");
static_assert(sizeof(float) == 4, "f32 fields need IEEE single precision");

namespace ulk
{

#pragma pack(push, 1)

// One alarm threshold per gas, in the detector's stored units.
struct TAIAlarm {
    uint16_t CH4; // 0.01 %vol
    uint16_t CO2; // 0.01 %vol (infrared) or ppm (custom cell)
    uint16_t O2;  // 0.1 %vol
    uint16_t CO;  // ppm
    uint16_t H2S; // 0.1 ppm
};

// Extended gas settings (code 20 payload, and part of TAllInfo).
struct TGasSettings {
    TAIAlarm Alarm1;
    TAIAlarm Alarm2;
    uint32_t Flags;
    uint8_t ChemType;
    uint8_t Reserved[3];
    uint8_t OptionFlags[40];
    uint8_t ReserverdBytes[52];
};

struct TAICoefO2 {
    float InitOfs;
    float InitAmp;
    float TarOfs;
    float TarAmp;
    float dT;
    float CoefD[4];
    float CoefT[4];
    uint32_t dPRS;
    float CoefP[5];
};

// CO, H2S and CHEM3 cells share one layout.
struct TAICoefCO {
    float InitOfs;
    float InitAmp;
    float TarOfs;
    float TarAmp;
    float dT;
    float CoefD[2];
    float CoefT[4];
    float CoefB[3];
};
using TAICoefH2S = TAICoefCO;
using TAICoefCHEM3 = TAICoefCO;

// Extended all-settings record (code 18 answer of an extended detector).
struct TAllInfo {
    uint32_t Features;
    uint8_t CPUid[12];
    uint8_t SWversionH;
    uint8_t SWversionL;
    uint8_t HWversionH;
    uint8_t HWversionL;
    uint32_t Time;
    uint16_t InitFlag;
    uint16_t DeviceNum;
    uint32_t DeviceManufDate;
    uint16_t LangMode;
    uint16_t TarPassword;
    uint16_t LogPeriod;
    uint16_t Reserved;
    TGasSettings GasSettings;
    uint32_t FlagsSys;
    TAICoefO2 CoefO2;
    TAICoefCO CoefCO;
    TAICoefH2S CoefH2S;
    TAICoefCHEM3 CoefCHEM3;
    uint16_t CheckSum;
};

// Thresholds of the basic generation: no H2S.
struct TBasicAlarm {
    uint16_t CH4;
    uint16_t CO2;
    uint16_t O2;
    uint16_t CO;
};

// Basic gas settings (code 20 payload of a basic detector).
struct TBasicGasSettings {
    TBasicAlarm Alarm1;
    TBasicAlarm Alarm2;
    uint32_t Flags;
};

// Basic all-settings record (code 18 answer of a basic detector, 200 bytes).
struct TBasicAllInfo {
    uint32_t Features;
    uint8_t CPUid[12];
    uint8_t SWversionH;
    uint8_t SWversionL;
    uint8_t HWversionH;
    uint8_t HWversionL;
    uint32_t Time;
    uint16_t InitFlag;
    uint16_t DeviceNum;
    uint32_t DeviceManufDate;
    uint16_t LangMode;
    uint16_t TarPassword;
    uint16_t LogPeriod;
    uint16_t Reserved;
    TBasicAlarm Alarm1;
    TBasicAlarm Alarm2;
    uint32_t Flags;
    uint32_t FlagsSys;
    TAICoefO2 CoefO2;
    TAICoefCO CoefCO;
    uint16_t CheckSum;
    uint8_t Unused[2];
};

#pragma pack(pop)

static_assert(sizeof(TAIAlarm) == 10);
static_assert(sizeof(TGasSettings) == 120);
static_assert(offsetof(TGasSettings, Flags) == 20);
static_assert(offsetof(TGasSettings, OptionFlags) == 28);
static_assert(offsetof(TGasSettings, ReserverdBytes) == 68);
static_assert(sizeof(TAICoefO2) == 76);
static_assert(offsetof(TAICoefO2, dPRS) == 52);
static_assert(sizeof(TAICoefCO) == 56);
static_assert(offsetof(TAICoefCO, TarOfs) == 8);
static_assert(offsetof(TAICoefCO, CoefB) == 44);
static_assert(sizeof(TAllInfo) == 410);
static_assert(offsetof(TAllInfo, DeviceNum) == 26);
static_assert(offsetof(TAllInfo, GasSettings) == 40);
static_assert(offsetof(TAllInfo, FlagsSys) == 160);
static_assert(offsetof(TAllInfo, CoefO2) == 164);
static_assert(offsetof(TAllInfo, CoefCO) == 240);
static_assert(offsetof(TAllInfo, CoefH2S) == 296);
static_assert(offsetof(TAllInfo, CoefCHEM3) == 352);
static_assert(offsetof(TAllInfo, CheckSum) == 408);
static_assert(sizeof(TBasicGasSettings) == 20);
static_assert(sizeof(TBasicAllInfo) == 200);
static_assert(offsetof(TBasicAllInfo, Alarm1) == 40);
static_assert(offsetof(TBasicAllInfo, Flags) == 56);
static_assert(offsetof(TBasicAllInfo, FlagsSys) == 60);
static_assert(offsetof(TBasicAllInfo, CoefO2) == 64);
static_assert(offsetof(TBasicAllInfo, CoefCO) == 140);
static_assert(offsetof(TBasicAllInfo, CheckSum) == 196);

// Bytes of OptionFlags by meaning.
namespace opt
{
constexpr int Chem3Amp = 0;
constexpr int H2SAmp = 1;
constexpr int Display = 2; // bit flags below
constexpr int CH4Gas = 3;
constexpr int Sensor = 4;    // bit 0 auto zero, bit 1 CO slot gas NH3
constexpr int H2SBias = 5;   // u16 at 5, 6
constexpr int Chem3Bias = 7; // u16 at 7, 8
constexpr int Chem3Gas = 9;
constexpr int COZero = 10;
constexpr int Chem3Zero = 11;
constexpr int StartUpDelay = 12;
constexpr int H2SZero = 13;
constexpr int Chem3ZeroFilter = 14;
constexpr int COZeroFilter = 15;
constexpr int H2SZeroFilter = 16;
constexpr int CH4Zero = 17;
constexpr int MaxThreshold = 18;

// Byte 2
constexpr uint8_t DisplayModel2 = 0x01;
constexpr uint8_t COInMg = 0x02;
constexpr uint8_t H2SInMg = 0x04;
constexpr uint8_t COGasNO = 0x08;
constexpr uint8_t COGasNO2 = 0x10;
constexpr uint8_t COGasSO2 = 0x20;
constexpr uint8_t CH4InLel = 0x40;
constexpr uint8_t COH2SCombo = 0x80;
// Byte 4
constexpr uint8_t AutoZero = 0x01;
constexpr uint8_t COGasNH3 = 0x02;
// Byte 9
constexpr uint8_t Chem3InMg = 0x01;
constexpr uint8_t COGasH2S = 0x40;
} // namespace opt

// Flags word of the gas settings.
namespace flags
{
constexpr uint32_t CH4 = 0x01;
constexpr uint32_t CO2 = 0x02;
constexpr uint32_t O2 = 0x04;
constexpr uint32_t CO = 0x08;
constexpr uint32_t H2S = 0x10;          // extended
constexpr uint32_t BasicRangeCO = 0x10; // basic: CO range 0-2000
constexpr uint32_t RangeCO = 0x20;      // extended: CO range 0-2000
constexpr uint32_t Chem3 = 0x40;
} // namespace flags

// FlagsSys word.
namespace sysflags
{
constexpr uint32_t BeepOff = 0x01;
constexpr uint32_t Debug = 0x02;
} // namespace sysflags

} // namespace ulk
