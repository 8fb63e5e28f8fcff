#pragma once
// A detector's settings record as JSON, for `ulkctl settings` and the tests.
// Keys are the record's field names; thresholds and other stored values are
// in the detector's own units, coefficients keyed by their row labels.
#include "Records.h"

#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ulk
{

// A code-18 answer taken apart: the record (basic answers copied into the
// extended layout) and the generation it came from.
struct SettingsAnswer {
    TAllInfo Info{};
    bool Extended = false;
};

// nullopt when the packet is not a code-18 answer of either layout's size.
std::optional<SettingsAnswer> DecodeSettingsAnswer(const std::uint8_t *packet, std::size_t dataSize);

// Single-precision values become the shortest decimal that reads back to
// the same float; values that are not finite (erased flash) become the
// strings "NaN", "Infinity" and "-Infinity".
// Device times are local wall-clock text "yyyy-MM-ddTHH:mm:ss" without a
// zone. A basic detector has no H2S thresholds, no OptionFlags and no
// H2S or CHEM3 coefficients.
QJsonObject SettingsJson(const SettingsAnswer &answer);

} // namespace ulk
