/*
 * Keeps the output latches, scripted input values and counter state of one board in three arrays,
 * indexed by port or counter number minus 32, 64 or 96. Each method checks the number first, since
 * it becomes an array index, and takes the one mutex only when it goes on to that state. Requests
 * and the test interface meet here: tests script what Read and CounterRead return, and look at
 * what Write, CounterLoad and the other counter requests left behind. No order of calls is
 * demanded; a counter can be read or loaded without being configured.
 */
#include "ports.h"

#include "vornplat/handles.h"

namespace vsim {

namespace {

constexpr std::uint32_t kPortMask = 0xFFFF;

bool IsPort(int port) { return Ports::IsInputPort(port) || Ports::IsOutputPort(port); }

} // namespace

std::uint32_t Ports::InitPort(std::int32_t port) {
    return IsPort(port) ? 0 : vp::kErrInvalidParameter;
}

// The caller holds mu_ and has checked the port; another number would index outside the arrays.
std::uint32_t Ports::ValueOf(int port) const {
    if (IsOutputPort(port)) return latch_[port - 64];
    const int k = port - 32;
    // A scripted 0 counts as a value, so a test can hold an input low; only a negative entry falls
    // back to the latch, port 33 then reading that of port 65.
    return script_[k] >= 0 ? std::uint32_t(script_[k]) & kPortMask : latch_[k];
}

std::uint32_t Ports::Read(DrvDioRequest& request) {
    if (!IsPort(request.port)) return vp::kErrInvalidParameter;
    std::lock_guard lock(mu_);
    request.data = ValueOf(request.port);
    return 0;
}

std::uint32_t Ports::Write(const DrvDioRequest& request) {
    if (!IsOutputPort(request.port)) return vp::kErrInvalidParameter;
    std::lock_guard lock(mu_);
    std::uint32_t& latch = latch_[request.port - 64];
    const std::uint32_t mask = request.mask & kPortMask;
    // Bits outside the mask keep their state: latch 0x00F0 with mask 0x000F and data 0x0005
    // becomes 0x00F5.
    latch = (latch & ~mask) | (request.data & mask);
    return 0;
}

void Ports::Capture(Counter& c, const DrvCounterRecord& record) {
    c.last = record;
    c.seen = true;
}

std::uint32_t Ports::CounterConfigure(const DrvCounterRecord& record) {
    if (!IsCounter(record.ldev)) return vp::kErrInvalidParameter;
    std::lock_guard lock(mu_);
    Capture(counters_[record.ldev - 96], record);
    return 0;
}

std::uint32_t Ports::CounterRead(DrvCounterRecord& record) {
    if (!IsCounter(record.ldev)) return vp::kErrInvalidParameter;
    std::lock_guard lock(mu_);
    Counter& c = counters_[record.ldev - 96];
    // Counts since the previous read: the script's next, then nothing more happened.
    record.count = 0;
    if (!c.script.empty()) {
        record.count = c.script.front();
        c.script.pop_front();
    }
    // Captured after the count is filled in, so LastCounterRecord shows the record as the caller
    // got it.
    Capture(c, record);
    return 0;
}

std::uint32_t Ports::CounterLoad(const DrvCounterRecord& record) {
    if (!IsCounter(record.ldev)) return vp::kErrInvalidParameter;
    std::lock_guard lock(mu_);
    Counter& c = counters_[record.ldev - 96];
    c.loadWord = record.loadWord;
    c.loaded = true;
    Capture(c, record);
    return 0;
}

bool Ports::SetInput(int port, int value) {
    if (!IsInputPort(port)) return false;
    std::lock_guard lock(mu_);
    // Any negative value removes the script; others are cut to 16 bits, 0x12345 to 0x2345.
    script_[port - 32] = value < 0 ? -1 : std::int32_t(std::uint32_t(value) & kPortMask);
    return true;
}

bool Ports::Output(int port, std::uint32_t* latch) {
    if (!IsOutputPort(port)) return false;
    std::lock_guard lock(mu_);
    if (latch) *latch = latch_[port - 64];
    return true;
}

bool Ports::SetCounts(int ldev, const std::int32_t* counts, int n) {
    if (!IsCounter(ldev) || n < 0 || (n > 0 && !counts)) return false;
    std::lock_guard lock(mu_);
    Counter& c = counters_[ldev - 96];
    // Replaces counts not yet read; n = 0 just empties the script.
    c.script.assign(counts, counts + n);
    return true;
}

bool Ports::Load(int ldev, std::uint32_t* loadWord, double* hertz) {
    if (!IsCounter(ldev)) return false;
    std::lock_guard lock(mu_);
    const Counter& c = counters_[ldev - 96];
    // The high 16 bits count up from there to 65536 each half period of 1 µs ticks.
    const std::uint32_t half = c.loaded ? 65536u - (c.loadWord >> 16) : 0u;
    if (loadWord) *loadWord = c.loaded ? c.loadWord : 0;
    // A high word of 65036 leaves 500 ticks per half period, so 1e6 / 1000 = 1000 Hz. After a load
    // half is at least 1, so the division is never by zero.
    if (hertz) *hertz = (c.loaded && half != 65536u) ? 1e6 / (2.0 * half) : 0.0;
    return true;
}

bool Ports::LastCounterRecord(int ldev, DrvCounterRecord* out) {
    if (!IsCounter(ldev)) return false;
    std::lock_guard lock(mu_);
    const Counter& c = counters_[ldev - 96];
    if (c.seen && out) *out = c.last;
    return c.seen;
}

void Ports::Reset() {
    std::lock_guard lock(mu_);
    for (auto& l : latch_) l = 0;
    // Not 0, which would script every input low.
    for (auto& s : script_) s = -1;
    for (Counter& c : counters_) c = Counter{};
}

} // namespace vsim
