#pragma once
// The one error type for a text that is not a number (the float spin edit's
// Value, StrToFloatDot, coefficient cells, preset fields). Callers catch it
// where a conversion may fail and show their own message.
#include <stdexcept>
#include <string>

namespace ulk {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string &text)
        : std::runtime_error("'" + text + "' is not a valid floating point value"), Text(text)
    {
    }
    std::string Text;
};

} // namespace ulk
