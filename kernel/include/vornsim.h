// The board simulator behind "\\.\vorndm32": its test interface and its sample data.
//
// libvorndm32.so stands in for the kernel-mode driver. Besides the platform's entry point it
// exports the VornSim functions below, which tests (and demonstrations) call directly: they
// link libvorndm32.so, and the platform's device layer loads the very same library for the
// device path. A board is named by its device name, the NAME of "\\.\NAME" in any case ("\\.\"
// may be given too); one library serves several names when it is reached under several file
// names (a link libvorndm32b.so serves "\\.\vorndm32b").
//
// Board identity, first match wins: VornSimSetBoard; the environment variable
// VORN_SIM_MODEL_<NAME> (NAME upper case), then VORN_SIM_MODEL; the section [NAME] of
// "vorndm32.ini" in the Windows directory (keys Model, Revision, Capabilities, Pacing,
// Signal, SinePeriod); else a 7201. Model is a product id (7200..7204, or any 1..65535) or a
// model string such as "Zid7203UZ-V". Pacing may also come from VORN_SIM_PACING.
//
// Sample data. The analog input of a run numbers its samples from 0 at start (the global
// sample index g, across buffers). Sample g converts the channel-gain list entry g mod E
// (E = the list count on a 7200, where the list holds channels only, else count / 2 pairs of
// (channel, gain); an empty list reads channel 0 with gain 1). The channel is bipolar when its
// pair in the data-offset list holds 1800, else unipolar; its panel gain is its pair's value in
// the panel-gain list (1 when absent or not positive). The raw word is RampRaw (default) or
// SineRaw of (g, channel, polarity, resolution); each channel's input sweeps the same part of
// its range at any gain, so the raw word does not depend on the gains, and the volts are
// ExpectedVolts. A sample is one 16-bit word, or with the packed-data flag a 32-bit entry:
// the word, then the channel number (third byte), then the gain's low byte (fourth byte).
//
// What the simulator writes into the BufferHeader of a filled block, before it releases the
// registered semaphore by one: count1 = samples in the block, count2 = g of its first sample
// (low 31 bits), position2 = data, position1 = data + bytes written, errorFlags (0, or an
// injected word), statusFlags = 8 last (release store).
#pragma once

#include <cmath>
#include <cstdint>

#include "vorndm32.h"

#define VORN_SIM_API extern "C" __attribute__((visibility("default")))

// Pacing of the fills of a run.
enum {
    VORN_SIM_PACE_REALTIME = 0, // one buffer per (samples / clock rate); the default
    VORN_SIM_PACE_FAST = 1,     // as soon as the next block is armed
    VORN_SIM_PACE_STEP = 2,     // only by VornSimStep
};

// Sample signal of the analog input.
enum { VORN_SIM_SIGNAL_RAMP = 0, VORN_SIM_SIGNAL_SINE = 1 };

// Counters of one analog stream (ldev 0, 16 or 17).
typedef struct VornSimStats {
    std::uint64_t buffersFilled;     // blocks filled (input) or consumed (outputs), all runs
    std::uint64_t semaphoreReleases; // successful releases of the registered semaphore
    std::uint64_t releaseFailures;   // releases the platform refused (bad handle, maximum)
    std::uint64_t samples;           // samples of the current or last run
    std::uint64_t stalls;            // times a run waited for the next block to be re-armed
    std::uint64_t cancelled;         // queue requests completed as cancelled
    std::int32_t running;            // 1 while a run fills
    std::int32_t queued;             // blocks the stream holds, in queue order
    std::int32_t armed;              // of those, armed (waiting to be filled)
    std::int32_t runFills;           // blocks filled in the current or last run
    std::int32_t gate;               // the software gate value
    std::uint32_t semaphore;         // the registered semaphore handle id
    std::int64_t lastReleaseNs;      // when the last release was made: steady clock, ns
} VornSimStats;

// One value that an analog output "put out": from DrvIoDacWriteValue or a queued block.
typedef struct VornSimDacEntry {
    std::int32_t code;       // the output code, signed when bipolar
    std::int32_t fromBuffer; // 1 for a sample of a block, 0 for a single value
    double volts;            // code × 20 / 65444 (bipolar) or × 10 / 65444 (unipolar)
} VornSimDacEntry;

// All functions return 1 (or a count) on success and -1 for a null or empty name or an
// ldev/port that the function does not serve.

// The board's identity. revision/capabilities -1 take the model's default; productId 0
// drops the override (the settings decide again, at once).
VORN_SIM_API int VornSimSetBoard(const char* name, int productId, int revision, int capabilities);
// The identity that DrvIoBoardInfo reports now (any pointer may be null).
VORN_SIM_API int VornSimGetBoard(const char* name, int* productId, int* revision,
                                 int* capabilities);
VORN_SIM_API int VornSimSetPacing(const char* name, int mode);
// Signal of the analog input, taken at the next start; periodSamples is the sine's period in
// samples (0: 1000).
VORN_SIM_API int VornSimSetSignal(const char* name, int signal, int periodSamples);
// With gating on, a run fills only while its software gate is non-zero. Off by default.
VORN_SIM_API int VornSimSetGating(const char* name, int on);

// Fills up to count blocks of the running stream ldev on the caller's thread, in any pacing
// mode; stops early at a block that is not armed or at the end of the run. Returns the
// number filled.
VORN_SIM_API int VornSimStep(const char* name, int ldev, int count);
// Writes samples [first, first + samples) of the analog input's current (or last) run into
// data, exactly as the run's fills write them, on the caller's thread; the run's blocks,
// counts and semaphore are not touched. For benchmarks that set the fill beside the road of a
// buffer. 1, or -1 when the input was not started since the last VornSimReset or data is null.
VORN_SIM_API int VornSimFill(const char* name, void* data, std::uint32_t samples,
                             std::uint64_t first);
// Waits until the stream has filled at least buffersFilled blocks (all runs); 1, or 0 on
// time-out.
VORN_SIM_API int VornSimWaitFills(const char* name, int ldev, std::uint64_t buffersFilled,
                                  std::uint32_t timeoutMs);

// The next `times` requests with this code (times < 0: every one) fail with the system error
// `error` (0 clears). Queue requests then fail instead of pending.
VORN_SIM_API int VornSimFailRequest(const char* name, std::uint32_t code, std::uint32_t error,
                                    int times);
// The fill number fillIndex of a run (0 = its first block) of stream ldev gets errorFlags =
// errorWord, and the run ends after it. Applies once; errorWord 0 clears.
VORN_SIM_API int VornSimInjectBufferError(const char* name, int ldev, int fillIndex,
                                          int errorWord);

// The last record received (configure or start for the streams, any counter request for the
// counters): 1 and a copy, or 0 when none was seen.
VORN_SIM_API int VornSimGetAdcRecord(const char* name, DrvAdcRecord* out);
VORN_SIM_API int VornSimGetDacRecord(const char* name, int ldev, DrvDacRecord* out);
VORN_SIM_API int VornSimGetCounterRecord(const char* name, int ldev, DrvCounterRecord* out);
// Copies the first max entries that output ldev put out (oldest first) and returns how many
// were logged. The log keeps the first kVornSimDacLogMax entries and counts the rest.
VORN_SIM_API int VornSimGetDacLog(const char* name, int ldev, VornSimDacEntry* out, int max);
VORN_SIM_API int VornSimClearDacLog(const char* name, int ldev);

// An input port (32-35) reads value instead of its output port's latch (64-67 looped back);
// value < 0 restores the loop-back.
VORN_SIM_API int VornSimSetDigitalInput(const char* name, int port, int value);
// The latch of an output port (64-67), or -1.
VORN_SIM_API int VornSimGetDigitalOutput(const char* name, int port);
// Successive DrvIoCtrRead of counter ldev (96-99) return these counts, then 0.
VORN_SIM_API int VornSimSetCounterCounts(const char* name, int ldev, const std::int32_t* counts,
                                         int n);
// The last load word of counter ldev and the frequency it programs (1e6 / (2 × half period
// in µs), the half period being 65536 minus the word's high 16 bits); 0 when none was loaded.
VORN_SIM_API int VornSimGetCounterLoad(const char* name, int ldev, std::uint32_t* loadWord,
                                       double* hertz);

VORN_SIM_API int VornSimGetStats(const char* name, int ldev, VornSimStats* out);
// Stops every run (pending requests complete as cancelled) and forgets every board's
// overrides, captures, logs and scripts. Open devices stay open.
VORN_SIM_API void VornSimReset(void);

constexpr int kVornSimDacLogMax = 1 << 20;
constexpr char kVornSimIniFile[] = "vorndm32.ini";

// The sample data, as the simulator produces it. Tests use these to check what arrives.
namespace vornsim {

constexpr bool IsHighResolution(int productId) { return productId == 7203 || productId == 7204; }

// Conversion scale of the board driver: 4000 (12-bit models and unknown ids), 64483.
constexpr float AdcScale(int productId) { return IsHighResolution(productId) ? 64483.0f : 4000.0f; }

constexpr std::uint32_t kRampPeriod = 4000;
constexpr std::uint32_t kRampChannelShift = 131;
constexpr std::uint32_t kDefaultSinePeriod = 1000;

// Ramp: phase p = (g + 131 × channel) mod 4000. 12-bit: p, minus 2000 when bipolar
// (-2000..1999). 16-bit: 16 × p + (channel mod 16), minus 32000 when bipolar.
// A channel's part of the ramp: p = (g + shift) mod 4000, and the code p × scale + offset.
struct RampParts {
    std::uint32_t shift;
    std::int32_t scale, offset;
};
constexpr RampParts RampPartsOf(int channel, bool bipolar, bool highRes) {
    const std::uint32_t ch = std::uint32_t(channel) & 0xFFu;
    const std::int32_t base = bipolar ? (highRes ? 32000 : 2000) : 0;
    return {kRampChannelShift * ch % kRampPeriod, highRes ? 16 : 1,
            (highRes ? std::int32_t(ch & 15u) : 0) - base};
}
constexpr std::int32_t RampRaw(std::uint64_t g, int channel, bool bipolar, bool highRes) {
    const RampParts r = RampPartsOf(channel, bipolar, highRes);
    return std::int32_t((g + r.shift) % kRampPeriod) * r.scale + r.offset;
}

// Sine: round(A × sin(2π (g mod period) / period + channel × π / 8)) with A = 1600 (12-bit) or
// 25600 (16-bit), plus 2000 / 32000 when unipolar.
inline std::int32_t SineRaw(std::uint64_t g, int channel, bool bipolar, bool highRes,
                            std::uint32_t period) {
    if (period < 2) period = kDefaultSinePeriod;
    const double pi = 3.14159265358979323846;
    const double angle = 2.0 * pi * double(g % period) / double(period) +
                         double(std::uint32_t(channel) & 0xFFu) * pi / 8.0;
    const double amplitude = highRes ? 25600.0 : 1600.0;
    const auto code = std::int32_t(std::lround(amplitude * std::sin(angle)));
    return bipolar ? code : code + (highRes ? 32000 : 2000);
}

// What sample g of a run converts.
struct ScanEntry {
    int channel = 0;
    int gain = 1;
    int panelGain = 1;
    bool bipolar = false;
};

inline int ListCount(std::int32_t count) {
    return count < 0 ? 0 : (count > kDrvListMax ? kDrvListMax : int(count));
}

// The value of channel's first pair in a (channel, value) list, or def.
inline std::int32_t PairValue(const std::int32_t* list, std::int32_t count, int channel,
                              std::int32_t def) {
    const int n = ListCount(count);
    for (int i = 0; i + 1 < n; i += 2)
        if (list[i] == channel) return list[i + 1];
    return def;
}

inline ScanEntry EntryAt(const DrvAdcRecord& record, int productId, std::uint64_t g) {
    ScanEntry e;
    const int count = ListCount(record.chanGainCount);
    if (productId == 7200) {
        if (count > 0) e.channel = record.chanGainList[g % std::uint64_t(count)];
    } else if (count / 2 > 0) {
        const auto i = 2 * int(g % std::uint64_t(count / 2));
        e.channel = record.chanGainList[i];
        e.gain = record.chanGainList[i + 1];
    }
    e.bipolar = PairValue(record.dataOffsetList, record.dataOffsetCount, e.channel, 0) ==
                kDrvDataOffsetBipolar;
    const std::int32_t panel = PairValue(record.panelGainList, record.panelGainCount, e.channel, 1);
    e.panelGain = panel > 0 ? panel : 1;
    return e;
}

// The raw word of sample g of a run (signal VORN_SIM_SIGNAL_RAMP or _SINE).
inline std::int32_t ExpectedRaw(const DrvAdcRecord& record, int productId, std::uint64_t g,
                                int signal = VORN_SIM_SIGNAL_RAMP,
                                std::uint32_t sinePeriod = kDefaultSinePeriod) {
    const ScanEntry e = EntryAt(record, productId, g);
    const bool hi = IsHighResolution(productId);
    return signal == VORN_SIM_SIGNAL_SINE ? SineRaw(g, e.channel, e.bipolar, hi, sinePeriod)
                                          : RampRaw(g, e.channel, e.bipolar, hi);
}

// The volts of a raw word as the board driver converts it (single precision): 20 (bipolar)
// or 10 over the scale, divided by the gain and the panel gain except on a 7200, times the
// word read as signed (bipolar) or unsigned 16 bits. Compare within a few ULPs.
inline float ExpectedVolts(std::int32_t raw, int productId, int gain, int panelGain,
                           bool bipolar) {
    float factor = (bipolar ? 20.0f : 10.0f) / AdcScale(productId);
    if (productId != 7200) factor = factor / float(gain) / float(panelGain);
    const auto word = std::uint16_t(raw);
    return factor * (bipolar ? float(std::int16_t(word)) : float(word));
}

// Volts of an analog-output code.
inline double DacVolts(std::int32_t code, bool bipolar) {
    return double(code) * (bipolar ? 20.0 : 10.0) / 65444.0;
}

} // namespace vornsim
