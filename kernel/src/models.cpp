/*
 * Turns the environment and the ini file into the settings a board starts with. LoadSettings
 * resolves the product first, because the revision and capabilities fall back to that model's
 * values. The model, pacing and signal parsers answer 0 or -1 for text they cannot use, which
 * makes LoadSettings go on to the next source or the default.
 */
#include "models.h"

#include <cstdlib>
#include <string_view>

#include "vornplat/numbers.h"
#include "vornplat/profile.h"
#include "vornplat/text.h"
#include "vornsim.h"

namespace vsim {

namespace {

// Revisions are the simulator's own; only the 7200 lacks analog outputs.
constexpr Model kModels[] = {
    {7200, "Rer7200UD", 1, 0x0000},
    {7201, "Doz7201OD", 2, kDrvCapAnalogOutputs},
    {7202, "Ruv7202ER", 2, kDrvCapAnalogOutputs},
    {7203, "Zid7203UZ", 3, kDrvCapAnalogOutputs},
    {7204, "Zar7204AV", 3, kDrvCapAnalogOutputs},
};

struct Named {
    const char* text;
    int value;
};

constexpr Named kPacings[] = {
    {"realtime", VORN_SIM_PACE_REALTIME},
    {"fast", VORN_SIM_PACE_FAST},
    {"step", VORN_SIM_PACE_STEP},
};

constexpr Named kSignals[] = {
    {"ramp", VORN_SIM_SIGNAL_RAMP},
    {"sine", VORN_SIM_SIGNAL_SINE},
};

// A whole decimal or "0x" number, or fallback.
long ParseWhole(const std::string& text, long fallback) {
    std::string_view t = vp::TrimBlanks(text);
    if (t.empty()) return fallback;
    std::string copy(t);
    const char* end = nullptr;
    long value = vp::ParseLong32(copy.c_str(), &end);
    // The number must use up the whole text, so 12abc gives the fallback.
    return (end && *end == '\0' && end != copy.c_str()) ? value : fallback;
}

template <std::size_t N> int ParseNamed(const Named (&table)[N], const std::string& text) {
    std::string_view t = vp::TrimBlanks(text);
    for (const Named& n : table)
        if (vp::AsciiIEquals(t, n.text)) return n.value;
    // A number counts only when it is one of the table's values; anything else ends in -1.
    long v = ParseWhole(text, -1);
    for (const Named& n : table)
        if (v == n.value) return n.value;
    return -1;
}

std::string Env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

// VORN_SIM_MODEL_<NAME>: the name upper-cased, other characters than letters and digits as '_'.
std::string PerDeviceVariable(const char* prefix, const std::string& name) {
    std::string var = prefix;
    for (char c : name) {
        char u = vp::AsciiUpper(c);
        // dev-1 becomes DEV_1, the same as dev_1, so such names share a variable.
        var += ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) ? u : '_';
    }
    return var;
}

} // namespace

Model ModelOf(int productId) {
    for (const Model& m : kModels)
        if (m.productId == productId) return m;
    // An unlisted product still gets a model: its own id, an empty name, revision 1 and no
    // capabilities.
    return Model{productId, "", 1, 0};
}

int ParseModel(const std::string& text) {
    std::string_view t = vp::TrimBlanks(text);
    for (const Model& m : kModels) {
        std::string_view name = m.name;
        if (vp::AsciiIEquals(t, name)) return m.productId;
        // Accepts the name with -V appended, in either case. Checking the length first keeps
        // substr within range and rejects longer text.
        if (t.size() == name.size() + 2 && vp::AsciiIEquals(t.substr(0, name.size()), name) &&
            vp::AsciiIEquals(t.substr(name.size()), "-V"))
            return m.productId;
    }
    long v = ParseWhole(text, 0);
    // A plain number need not be in the table; ModelOf supplies defaults for the others.
    return (v >= 1 && v <= 0xFFFF) ? int(v) : 0;
}

int ParsePacing(const std::string& text) { return ParseNamed(kPacings, text); }
int ParseSignal(const std::string& text) { return ParseNamed(kSignals, text); }

BoardSettings LoadSettings(const std::string& name) {
    BoardSettings s;
    auto ini = [&](const char* key) {
        return vp::ProfileGet(name.c_str(), key, "", kVornSimIniFile);
    };

    int product = ParseModel(Env(PerDeviceVariable("VORN_SIM_MODEL_", name)));
    // The device's own variable wins over the general one, and both win over the ini file.
    if (!product) product = ParseModel(Env("VORN_SIM_MODEL"));
    if (!product) product = ParseModel(ini("Model"));
    if (product) s.productId = product;

    const Model model = ModelOf(s.productId);
    long revision = ParseWhole(ini("Revision"), -1);
    // A revision outside 0 to 255, such as 256, is treated as absent and the model's is used.
    s.revision = (revision >= 0 && revision <= 0xFF) ? int(revision) : model.revision;
    long caps = ParseWhole(ini("Capabilities"), -1);
    s.capabilities = (caps >= 0 && caps <= 0xFFFF) ? int(caps) : model.capabilities;

    int pacing = ParsePacing(Env(PerDeviceVariable("VORN_SIM_PACING_", name)));
    if (pacing < 0) pacing = ParsePacing(Env("VORN_SIM_PACING"));
    if (pacing < 0) pacing = ParsePacing(ini("Pacing"));
    s.pacing = pacing < 0 ? VORN_SIM_PACE_REALTIME : pacing;

    int signal = ParseSignal(ini("Signal"));
    s.signal = signal < 0 ? VORN_SIM_SIGNAL_RAMP : signal;
    long period = ParseWhole(ini("SinePeriod"), 0);
    // A period of 0 or 1 falls back to the default, as in Board::SetSignal.
    s.sinePeriod = period >= 2 ? std::uint32_t(period) : vornsim::kDefaultSinePeriod;
    return s;
}

std::string DeviceName(const char* name) {
    if (!name) return {};
    std::string_view n = name;
    // \\.\Dev0 and dev0 both give dev0, so they reach the same board.
    if (n.size() >= 4 && n.substr(0, 4) == "\\\\.\\") n.remove_prefix(4);
    return vp::AsciiLowerCopy(n);
}

} // namespace vsim
