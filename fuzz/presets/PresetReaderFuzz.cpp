// The preset reader on arbitrary bytes: never crashes, and whatever it
// accepts can be written and read back.
#include "PresetDocument.h"
#include "PresetState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const ulk::TPresetReadResult r = ulk::ReadPresetXml(xml, QLatin1Char(','));
    if (!r.Ok)
        return 0;
    ulk::TPresetState s = ulk::TPresetState::Created({});
    s.ApplyPreset(r.Doc, true);
    const ulk::TPresetReadResult again =
        ulk::ReadPresetXml(ulk::WritePresetXml(s.ToPreset(true), QLatin1Char(',')), QLatin1Char(','));
    if (!again.Ok)
        __builtin_trap();
    return 0;
}
