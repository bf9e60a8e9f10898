// Board models of the 7200 series and the settings that pick one for a device name.
#pragma once

#include <cstdint>
#include <string>

namespace vsim {

struct Model {
    int productId;
    const char* name; // model string; "-V" variants carry the same id
    int revision;
    int capabilities; // bit 0: analog outputs
};

// The model of a product id; unknown ids get revision 1 and no analog outputs.
Model ModelOf(int productId);

// A product id from a setting: a number 1..65535 or a model string (any case, "-V" allowed).
// 0 when the text names neither.
int ParseModel(const std::string& text);

// Pacing mode from a setting ("realtime", "fast", "step" or the number); -1 when unknown.
int ParsePacing(const std::string& text);
// Signal from a setting ("ramp", "sine" or the number); -1 when unknown.
int ParseSignal(const std::string& text);

struct BoardSettings {
    int productId = 7201;
    int revision = 0;
    int capabilities = 0;
    int pacing = 0; // VORN_SIM_PACE_REALTIME
    int signal = 0; // VORN_SIM_SIGNAL_RAMP
    std::uint32_t sinePeriod = 0;
};

// The settings of a device name (lower case): environment first, then the simulator's INI
// file, then the defaults (a 7201 paced in real time with the ramp signal).
BoardSettings LoadSettings(const std::string& name);

// Lower-cases a device name and drops a leading "\\.\"; empty for a null name.
std::string DeviceName(const char* name);

} // namespace vsim
