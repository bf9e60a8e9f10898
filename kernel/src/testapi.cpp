// The VornSim test interface.
#include <exception>

#include "board.h"
#include "requests.h"
#include "vornsim.h"

namespace {

using vsim::Board;

// Exported entry points by which a test sets up and observes simulated boards next to the ordinary
// requests. A name is resolved through Find, the arguments are checked here, and the call goes on
// to the board or to its stream, converter or ports. A name without a board gives -1, also when
// the lookup throws, since Find turns the exception into null. No state is kept here, so effects
// last in the board until another call or VornSimReset changes them.
Board* Find(const char* name) {
    try {
        return vsim::BoardOf(vsim::DeviceName(name));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// For calls that either worked or were refused; those that also have a "nothing there" answer
// return 0 for it themselves.
int Result(bool ok) { return ok ? 1 : -1; }

} // namespace

VORN_SIM_API int VornSimSetBoard(const char* name, int productId, int revision,
                                 int capabilities) {
    Board* b = Find(name);
    // Negative revision and capabilities pass on purpose: -1 leaves the model's default. Product
    // id 0 passes too and hands the choice of model back to the settings.
    if (!b || productId < 0 || productId > 0xFFFF || revision > 0xFF || capabilities > 0xFFFF)
        return -1;
    b->SetIdentity(productId, revision, capabilities);
    return 1;
}

VORN_SIM_API int VornSimGetBoard(const char* name, int* productId, int* revision,
                                 int* capabilities) {
    Board* b = Find(name);
    if (!b) return -1;
    // A null pointer skips its value, so a caller may ask for just one of the three.
    if (productId) *productId = b->ProductId();
    if (revision) *revision = b->Revision();
    if (capabilities) *capabilities = b->Capabilities();
    return 1;
}

VORN_SIM_API int VornSimSetPacing(const char* name, int mode) {
    Board* b = Find(name);
    // The range test relies on realtime being the lowest mode constant and step the highest; a new
    // mode has to lie between them.
    if (!b || mode < VORN_SIM_PACE_REALTIME || mode > VORN_SIM_PACE_STEP) return -1;
    b->SetPacing(mode);
    return 1;
}

VORN_SIM_API int VornSimSetSignal(const char* name, int signal, int periodSamples) {
    Board* b = Find(name);
    if (!b || (signal != VORN_SIM_SIGNAL_RAMP && signal != VORN_SIM_SIGNAL_SINE)) return -1;
    // Clamped before the conversion, because a period of -1 would otherwise become 4294967295
    // samples.
    b->SetSignal(signal, periodSamples > 0 ? std::uint32_t(periodSamples) : 0u);
    return 1;
}

VORN_SIM_API int VornSimSetGating(const char* name, int on) {
    Board* b = Find(name);
    if (!b) return -1;
    b->SetGating(on != 0);
    return 1;
}

VORN_SIM_API int VornSimStep(const char* name, int ldev, int count) {
    Board* b = Find(name);
    vsim::Stream* s = b ? b->StreamOf(ldev) : nullptr;
    if (!s) return -1;
    // Passed on as it is: five steps with three armed blocks give 3, and 0 means that nothing
    // could be filled.
    return s->Step(count);
}

VORN_SIM_API int VornSimFill(const char* name, void* data, std::uint32_t samples,
                             std::uint64_t first) {
    Board* b = Find(name);
    if (!b || !data) return -1;
    return Result(b->adc().FillOutside(data, samples, first));
}

VORN_SIM_API int VornSimWaitFills(const char* name, int ldev, std::uint64_t buffersFilled,
                                  std::uint32_t timeoutMs) {
    Board* b = Find(name);
    vsim::Stream* s = b ? b->StreamOf(ldev) : nullptr;
    if (!s) return -1;
    // A timeout is 0, distinct from the -1 of a missing stream.
    return s->WaitFills(buffersFilled, timeoutMs) ? 1 : 0;
}

VORN_SIM_API int VornSimFailRequest(const char* name, std::uint32_t code, std::uint32_t error,
                                    int times) {
    Board* b = Find(name);
    if (!b || !vsim::IsRequestCode(code)) return -1;
    // A positive count fails that many requests; -1 goes on failing them until a call with error 0
    // and count 0.
    b->FailRequest(code, error, times);
    return 1;
}

VORN_SIM_API int VornSimInjectBufferError(const char* name, int ldev, int fillIndex,
                                          int errorWord) {
    Board* b = Find(name);
    vsim::Stream* s = b ? b->StreamOf(ldev) : nullptr;
    // The stream's own index starts at -1, so only indexes from 0 can name a fill.
    if (!s || fillIndex < 0) return -1;
    s->InjectError(fillIndex, errorWord);
    return 1;
}

VORN_SIM_API int VornSimGetAdcRecord(const char* name, DrvAdcRecord* out) {
    Board* b = Find(name);
    if (!b) return -1;
    return b->adc().LastRecord(out) ? 1 : 0;
}

VORN_SIM_API int VornSimGetDacRecord(const char* name, int ldev, DrvDacRecord* out) {
    Board* b = Find(name);
    if (!b || (ldev != 16 && ldev != 17)) return -1;
    // Devices 16 and 17 become converters 0 and 1; the check above keeps other indexes out.
    return b->dac(ldev - 16).LastRecord(out) ? 1 : 0;
}

VORN_SIM_API int VornSimGetCounterRecord(const char* name, int ldev, DrvCounterRecord* out) {
    Board* b = Find(name);
    if (!b || !vsim::Ports::IsCounter(ldev)) return -1;
    return b->ports().LastCounterRecord(ldev, out) ? 1 : 0;
}

VORN_SIM_API int VornSimGetDacLog(const char* name, int ldev, VornSimDacEntry* out, int max) {
    Board* b = Find(name);
    if (!b || (ldev != 16 && ldev != 17)) return -1;
    return b->dac(ldev - 16).Log(out, max);
}

VORN_SIM_API int VornSimClearDacLog(const char* name, int ldev) {
    Board* b = Find(name);
    if (!b || (ldev != 16 && ldev != 17)) return -1;
    b->dac(ldev - 16).ClearLog();
    return 1;
}

VORN_SIM_API int VornSimSetDigitalInput(const char* name, int port, int value) {
    Board* b = Find(name);
    return Result(b && b->ports().SetInput(port, value));
}

VORN_SIM_API int VornSimGetDigitalOutput(const char* name, int port) {
    Board* b = Find(name);
    std::uint32_t latch = 0;
    if (!b || !b->ports().Output(port, &latch)) return -1;
    // Latches hold 16 bits, so no latch value can be mistaken for -1.
    return int(latch);
}

VORN_SIM_API int VornSimSetCounterCounts(const char* name, int ldev, const std::int32_t* counts,
                                         int n) {
    Board* b = Find(name);
    try {
        return Result(b && b->ports().SetCounts(ldev, counts, n));
    } catch (const std::exception&) {
        // An exception must not leave an exported function; it is reported like a refused counter.
        return -1;
    }
}

VORN_SIM_API int VornSimGetCounterLoad(const char* name, int ldev, std::uint32_t* loadWord,
                                       double* hertz) {
    Board* b = Find(name);
    return Result(b && b->ports().Load(ldev, loadWord, hertz));
}

VORN_SIM_API int VornSimGetStats(const char* name, int ldev, VornSimStats* out) {
    Board* b = Find(name);
    vsim::Stream* s = b ? b->StreamOf(ldev) : nullptr;
    if (!s || !out) return -1;
    *out = s->Stats();
    return 1;
}

VORN_SIM_API void VornSimReset(void) {
    // Devices stay open across this, but their streams need a new configuration.
    vsim::ForEachBoard([](Board& b) { b.Reset(); });
}
