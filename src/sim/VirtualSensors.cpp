/*
 * Fabricates live answers for the sensor, debug-sensor and battery reads and for sensor text
 * commands. Each read code has its own counter in one LiveState shared by the installed handlers.
 * That counter is the time axis of sine waves, so successive reads drift smoothly and repeat.
 * Sensor commands read the sensor counter without advancing it.
 */
#include "VirtualSensors.h"

#include "Catalogue.h"
#include "TextHelpers.h"
#include "VirtualDetector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ulk::sim
{

namespace
{

struct LiveState {
    unsigned Sensors = 0; // answers given per code, the drift's clock
    unsigned Debug = 0;
    unsigned Battery = 0;
};

// Raw copy in host byte order at a byte offset; the buffer must already be large enough.
template <class T> void Put(std::vector<uint8_t> &b, std::size_t offset, T v)
{
    std::memcpy(b.data() + offset, &v, sizeof v);
}

double Wave(unsigned n, double period, double amplitude)
{
    return amplitude * std::sin(2 * 3.14159265358979 * n / period);
}

// Rounds and clamps into 0..65535, so a negative value never wraps.
uint16_t U16(double v)
{
    return uint16_t(std::clamp(std::lround(v), 0L, 65535L));
}

// Readings in the detector's units: CH4, CO2 0.01 %vol, O2 0.1 %vol, CO ppm,
// H2S 0.1 ppm.
struct Readings {
    uint16_t CH4, CO2, O2, CO, H2S;
};
// Worked example: at n = 0 every wave is 0, giving CH4 52, CO2 4, O2 209, CO 6 and H2S 15; at n =
// 15 the CH4 wave peaks and CH4 is 60.
Readings ReadingsAt(unsigned n)
{
    return {U16(52 + Wave(n, 60, 8)), U16(4 + Wave(n, 90, 2)), U16(209 + Wave(n, 45, 2)),
            U16(6 + Wave(n, 30, 4)), U16(15 + Wave(n, 40, 5))};
}

std::vector<uint8_t> SensorValues(bool extended, unsigned n)
{
    // The buffer is one byte shorter than the catalogue size constant. Bytes 0..3 carry the answer
    // counter, the readings follow, and only the extended layout has H2S.
    std::vector<uint8_t> b(extended ? kExtendedSensorsSize - 1 : kBasicSensorsSize - 1, 0);
    const Readings r = ReadingsAt(n);
    Put<uint32_t>(b, 0, n);
    Put(b, 4, r.CH4);
    Put(b, 6, r.CO2);
    Put(b, 8, r.O2);
    Put(b, 10, r.CO);
    if (extended)
        Put(b, 12, r.H2S);
    return b;
}

std::vector<uint8_t> DebugValues(bool extended, unsigned n)
{
    std::vector<uint8_t> b(extended ? kExtendedDebugSensorsSize - 1 : kBasicDebugSensorsSize - 1, 0);
    const Readings r = ReadingsAt(n);
    Put<uint32_t>(b, 0, uint32_t(101325 + Wave(n, 120, 250)));
    Put<float>(b, 4, float(22.5 + Wave(n, 200, 0.8)));
    Put(b, 8, r.CH4);
    Put(b, 10, r.CO2);
    Put(b, 12, r.O2);
    Put(b, 14, r.CO);
    const float vTemp = float(0.75 + Wave(n, 200, 0.01));
    const float vO2 = float(0.32 + Wave(n, 45, 0.002));
    const float vCO = float(0.012 + Wave(n, 30, 0.004));
    // The two layouts order the voltages differently: extended puts O2 before CO at 24 and 28,
    // while basic puts CO at 22 and O2 at 26.
    if (extended) {
        Put(b, 16, r.H2S);
        Put(b, 20, vTemp);
        Put(b, 24, vO2);
        Put(b, 28, vCO);
        Put<float>(b, 32, float(0.0031 + Wave(n, 40, 0.001)));
        Put<float>(b, 36, float(0.41 + Wave(n, 70, 0.02)));
    } else {
        Put(b, 18, vTemp);
        Put(b, 22, vCO);
        Put(b, 26, vO2);
    }
    return b;
}

// Charge 0..59, charge done 60..89, discharge 90..209, low 210..229, empty
// 230..239; the gauge flags follow the phase, PORF only on the first answer.
std::vector<uint8_t> BatteryValues(unsigned n)
{
    // Voltage runs from 3.45 V empty to 4.2 V full. For example, p = 30 is charging with fraction
    // 0.7, current 0.3 A and 3.975 V.
    const unsigned p = n % kBattCycle;
    double fraction; // remaining charge 0..1
    double current;  // A
    uint8_t state, status;
    if (p < 60) {
        fraction = 0.4 + 0.6 * p / 60;
        current = 0.45 - 0.3 * p / 60;
        state = 3;
        status = 0x10;
    } else if (p < 90) {
        fraction = 1.0;
        current = 0.002;
        state = 4;
        status = 0x90;
    } else if (p < 210) {
        fraction = 1.0 - 0.8 * (p - 90) / 120.0;
        current = -0.06 + Wave(p, 20, 0.005);
        state = 2;
        status = 0x00;
    } else if (p < 230) {
        fraction = 0.2 - 0.15 * (p - 210) / 20.0;
        current = -0.06;
        state = 1;
        status = p < 220 ? 0x00 : 0x40;
    } else {
        fraction = 0.05 - 0.05 * (p - 230) / 10.0;
        current = -0.055;
        state = 0;
        status = p < 236 ? 0x60 : 0x64;
    }
    if (n == 0)
        status |= 0x02;
    std::vector<uint8_t> b(20, 0);
    b[0] = status;
    Put<float>(b, 1, float(3.45 + 0.75 * fraction));
    Put<float>(b, 5, float(current));
    Put<float>(b, 9, float(current * 0.95));
    Put<int16_t>(b, 13, int16_t(std::lround(1950 * fraction)));
    Put<int16_t>(b, 15, int16_t(std::lround(2000 * fraction)));
    // A 16-bit field, so it wraps after 65535 answers.
    Put<uint16_t>(b, 17, uint16_t(n)); // a minute per answer
    b[19] = state;
    return b;
}

} // namespace

SensorReply SensorCommandReply(uint8_t target, const std::string &command, unsigned tick)
{
    // Only targets 1 and 2 answer; any other target gets status 1 and no text.
    if (target != 1 && target != 2)
        return {1, ""};
    const bool ch4 = target == 1;
    const Readings r = ReadingsAt(tick);
    if (command == "VER")
        return {0, ch4 ? "IRS-CH4 1.07\r\n" : "IRS-CO2 1.03\r\n"};
    // Scaled by 1/100 with two decimals: a CH4 reading of 52 becomes 0.52.
    if (command == "CONC")
        return {0, FloatToStrDot((ch4 ? r.CH4 : r.CO2) / 100.0, 2) + "\r\n"};
    if (command == "TEMP")
        return {0, "22.5\r\n"};
    if (command == "ZERO")
        return {0, "OK\r\n"};
    return {1, "ERR\r\n"};
}

void InstallSensorHandlers(VirtualDetector &detector)
{
    // One state is shared by all four handlers and kept alive by their captures, so the counters
    // persist between requests to this detector.
    auto state = std::make_shared<LiveState>();
    detector.SetHandler(code::ReadSensors, [state](VirtualDetector &d, const uint8_t *, std::size_t) {
        return Answer::Data(SensorValues(d.Extended(), state->Sensors++));
    });
    detector.SetHandler(code::ReadDebugSensors, [state](VirtualDetector &d, const uint8_t *, std::size_t) {
        return Answer::Data(DebugValues(d.Extended(), state->Debug++));
    });
    detector.SetHandler(code::ReadBattery, [state](VirtualDetector &, const uint8_t *, std::size_t) {
        return Answer::Data(BatteryValues(state->Battery++));
    });
    detector.SetHandler(code::SensorCommand, [state](VirtualDetector &, const uint8_t *p, std::size_t n) {
        // Target, text, CR; a request without its CR is not a command.
        if (n < 2 || p[n - 1] != 13)
            return Answer::Data({1});
        // The command text lies between the target byte and the CR. The Sensors counter is read
        // but not advanced, so CONC matches the next sensor read.
        const SensorReply reply = SensorCommandReply(p[0], std::string(p + 1, p + n - 1), state->Sensors);
        std::vector<uint8_t> payload{reply.Status};
        payload.insert(payload.end(), reply.Text.begin(), reply.Text.end());
        return Answer::Data(payload);
    });
}

} // namespace ulk::sim
