// Code-18 answers of both generations through everything that takes a
// settings record apart: the answer decoding, the generation rule, the JSON
// of `ulkctl settings`, the option bytes and the coefficient rows. The record
// read back must encode to the bytes it came from.
//
// Input: one byte picks the answer's size (a basic or an extended record, or
// the input's own length), the rest is the record after the code byte.
#include "Catalogue.h"
#include "CoefRows.h"
#include "Options.h"
#include "SettingsJson.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

void TakeApart(const ulk::TAllInfo &info)
{
    const std::uint8_t(&options)[40] = info.GasSettings.OptionFlags;
    ulk::Gas gas;
    (void)ulk::COTitleGas(ulk::COTitlePositionOf(options), gas);
    (void)ulk::CustomCellGas(ulk::CO2SensorTypePositionOf(options[ulk::opt::Chem3Gas]), gas);
    (void)ulk::AmplifierPositionOf(options[ulk::opt::H2SAmp]);
    (void)ulk::BiasOf(
        static_cast<std::uint16_t>(options[ulk::opt::H2SBias] | options[ulk::opt::H2SBias + 1] << 8));
    (void)ulk::CoefO2Texts(info.CoefO2, ',');
    for (const ulk::TAICoefCO *cell : {&info.CoefCO, &info.CoefH2S, &info.CoefCHEM3})
        (void)ulk::CoefCellTexts(*cell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t answerSize = size; // code byte + the rest of the input
    switch (data[0] % 3) {
    case 0:
        answerSize = ulk::kBasicAllSettingsSize;
        break;
    case 1:
        answerSize = ulk::kExtendedAllSettingsSize;
        break;
    }
    // Exactly the answer's bytes on the heap, so that a read past its end is caught.
    std::vector<std::uint8_t> packet(answerSize, 0);
    std::memcpy(packet.data() + 1, data + 1, std::min(size, answerSize) - 1);
    packet[0] = ulk::code::ReadAllSettings;

    (void)ulk::DeviceNumFromAnswer(packet.data(), packet.size());
    (void)ulk::GenerationFromAnswer(ulk::code::ReadAllSettings, packet.size());
    const auto answer = ulk::DecodeSettingsAnswer(packet.data(), packet.size());
    if (!answer)
        return 0;
    (void)QJsonDocument(ulk::SettingsJson(*answer)).toJson();
    TakeApart(answer->Info);

    // Every byte a generation's record carries survives decoding and encoding
    // (the basic record's two unused bytes are not carried).
    const std::vector<std::uint8_t> again = ulk::EncodeAllSettings(answer->Info, answer->Extended);
    const std::size_t carried =
        answer->Extended ? sizeof(ulk::TAllInfo) : offsetof(ulk::TBasicAllInfo, Unused);
    if (again.size() < carried || std::memcmp(again.data(), packet.data() + 1, carried) != 0)
        __builtin_trap();
    return 0;
}
