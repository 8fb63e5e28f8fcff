#pragma once
// The rows of the calibration coefficient tables: labels, the text each row
// shows for a record, and the record a column of texts stands for. Shared by
// the detector window, the preset window and preset files, which all carry
// coefficients as these texts.
#include "Records.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ulk
{

enum class CoefTable { O2, CO, H2S, CHEM3 };

constexpr std::array<std::string_view, 19> kCoefO2Labels{
    "TarOfs", "TarAmp", "InitOfs", "InitAmp", "dT", "A0", "A1", "A2", "A3", "T0",
    "T1",     "T2",     "T3",      "dPRS",    "P0", "P1", "P2", "P3", "P4"};
constexpr std::array<std::string_view, 14> kCoefCellLabels{
    "TarOfs", "TarAmp", "InitOfs", "InitAmp", "dT", "A0", "A1", "T0", "T1", "T2", "T3", "B0", "B1", "B2"};
// Row of the O2 table that is carried but never shown.
constexpr int kCoefO2HiddenRow = 18;
// "Set default O2 Press. Coef.": texts of rows 13 to 17 (dPRS, P0 to P3).
constexpr int kCoefO2PressFirstRow = 13;
constexpr std::array<std::string_view, 5> kCoefO2PressDefaults{"14", "180", "4", "3", "1.6"};

std::vector<std::string_view> CoefLabels(CoefTable table);

// Row texts of a record. decimalSeparator is the user's locale's.
std::vector<std::string> CoefO2Texts(const TAICoefO2 &coef, char decimalSeparator = '.');
std::vector<std::string> CoefCellTexts(const TAICoefCO &coef, char decimalSeparator = '.');

// The record of a column of row texts, read in row order with
// StrToFloatDot. Throws ConversionError at the first text that is not a
// number (or, for dPRS, not a whole number in range after rounding); the
// rows after it are not read. Fewer texts than rows count as empty texts.
TAICoefO2 CoefO2FromTexts(const std::vector<std::string> &texts);
TAICoefCO CoefCellFromTexts(const std::vector<std::string> &texts);

} // namespace ulk
