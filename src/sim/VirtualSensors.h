#pragma once
// The virtual detector's live values: sensor values (code 36) and debug
// sensor values (code 32) of its generation, drifting slowly; a battery gauge
// (code 37) that charges and discharges in a cycle of 240 answers with its
// flags and charge state changing; and a few text commands of the infrared
// sensors (code 24).
#include <cstdint>
#include <string>
#include <vector>

namespace ulk::sim
{

class VirtualDetector;

// Registers the four handlers; their state lives with the handlers.
void InstallSensorHandlers(VirtualDetector &detector);

// Battery cycle, by answer number (0 = first answer after power-on).
constexpr unsigned kBattCycle = 240;

// The sensor's answer to a command: status and text (ending in CR LF).
struct SensorReply {
    uint8_t Status = 0;
    std::string Text;
};
// target 1 (CH4 sensor) or 2 (CO2 sensor); command without its CR.
// "VER", "CONC", "TEMP" and "ZERO" are known; anything else is an error.
SensorReply SensorCommandReply(uint8_t target, const std::string &command, unsigned tick);

} // namespace ulk::sim
