/*
 * Encodes sensor command requests and decodes their answers. The command is trimmed at both ends
 * of characters with codes up to 32 and sent as low bytes closed by a CR. The answer's text is
 * read up to the first CR and trimmed the same way.
 */
#include "SensorCommand.h"

#include "Catalogue.h"

namespace ulk::diag
{

namespace
{

constexpr std::uint8_t kCR = 13;

template <class S> S Trimmed(S s)
{
    std::size_t b = 0, e = s.size();
    // The cast makes Latin-1 bytes 128..255, which are negative when char is signed, compare as
    // large numbers, so they are kept instead of trimmed.
    while (b < e && static_cast<std::uint32_t>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<std::uint32_t>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

} // namespace

std::u16string TrimCommand(std::u16string_view text)
{
    return std::u16string(Trimmed(text));
}

std::optional<std::vector<std::uint8_t>> SensorCommandPayload(std::uint8_t target, std::u16string_view text)
{
    const std::u16string_view command = Trimmed(text);
    if (command.size() > kMaxCommandChars)
        return std::nullopt;
    std::vector<std::uint8_t> payload;
    payload.reserve(command.size() + 2);
    payload.push_back(target);
    for (char16_t c : command)
        payload.push_back(static_cast<std::uint8_t>(c & 0xFF));
    payload.push_back(kCR);
    return payload;
}

std::optional<TSensorAnswer> DecodeSensorAnswer(const std::uint8_t *packet, std::size_t dataSize)
{
    if (!packet || dataSize < 1 || packet[0] != code::SensorCommand)
        return std::nullopt;
    TSensorAnswer a;
    if (dataSize >= 2)
        a.Status = packet[1];
    if (dataSize > 2) {
        a.HasText = true;
        std::string text;
        for (std::size_t i = 2; i < dataSize && packet[i] != kCR; ++i)
            text += static_cast<char>(packet[i]);
        a.Text = Trimmed(std::string_view(text));
    }
    return a;
}

} // namespace ulk::diag
