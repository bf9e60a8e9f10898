/*
 * Keeps one board per device name for the whole process and decides which settings it runs with.
 * LoadSettings supplies the base values, and those a test has set replace them until Reset.
 * ApplySettings merges the two at construction, on a first open, on an identity change and on
 * Reset. mu_ is released before the streams are called and before ApplySettings, which takes it
 * itself.
 */
#include "board.h"

#include <memory>
#include <vector>

namespace vsim {

Board::Board(std::string name) : name_(std::move(name)), adc_(*this), dac0_(*this, 16),
                                 dac1_(*this, 17) {
    ApplySettings();
}

void Board::ApplySettings() {
    const BoardSettings s = LoadSettings(name_);
    std::lock_guard lock(mu_);
    // SetIdentity(7202, -1, -1) yields the model's revision 2 and its capabilities; values from 0
    // up replace them.
    if (identitySet_) {
        const Model m = ModelOf(identity_[0]);
        productId_ = identity_[0];
        revision_ = identity_[1] >= 0 ? identity_[1] : m.revision;
        capabilities_ = identity_[2] >= 0 ? identity_[2] : m.capabilities;
    } else {
        productId_ = s.productId;
        revision_ = s.revision;
        capabilities_ = s.capabilities;
    }
    if (!pacingSet_) pacing_ = s.pacing;
    if (!signalSet_) {
        signal_ = s.signal;
        sinePeriod_ = s.sinePeriod;
    }
}

void Board::Opened() {
    bool first;
    {
        std::lock_guard lock(mu_);
        // Only the step from 0 to 1 counts, so a second open does not reload the settings under a
        // device in use.
        first = opens_++ == 0;
    }
    if (first) ApplySettings();
}

void Board::Closed(const OpenDevice& dev) {
    adc_.Close(dev);
    dac0_.Close(dev);
    dac1_.Close(dev);
    std::lock_guard lock(mu_);
    --opens_;
}

Stream* Board::StreamOf(int ldev) {
    switch (ldev) {
    case 0: return &adc_;
    case 16: return &dac0_;
    case 17: return &dac1_;
    default: return nullptr;
    }
}

void Board::SetIdentity(int productId, int revision, int capabilities) {
    {
        std::lock_guard lock(mu_);
        // A product id of 0 or less withdraws the override, and ApplySettings then restores the
        // loaded identity.
        identitySet_ = productId > 0;
        identity_[0] = productId;
        identity_[1] = revision;
        identity_[2] = capabilities;
    }
    ApplySettings();
}

void Board::SetPacing(int mode) {
    {
        std::lock_guard lock(mu_);
        pacingSet_ = true;
        pacing_ = mode;
    }
    WakeStreams();
}

void Board::SetSignal(int signal, std::uint32_t sinePeriod) {
    std::lock_guard lock(mu_);
    signalSet_ = true;
    signal_ = signal;
    sinePeriod_ = sinePeriod >= 2 ? sinePeriod : vornsim::kDefaultSinePeriod;
}

void Board::SetGating(bool on) {
    gating_ = on;
    WakeStreams();
}

void Board::WakeStreams() {
    adc_.Wake();
    dac0_.Wake();
    dac1_.Wake();
}

void Board::FailRequest(std::uint32_t code, std::uint32_t error, int times) {
    std::lock_guard lock(mu_);
    if (error == 0 || times == 0)
        failures_.erase(code);
    else
        failures_[code] = Failure{error, times};
}

std::uint32_t Board::TakeFailure(std::uint32_t code) {
    std::lock_guard lock(mu_);
    auto it = failures_.find(code);
    if (it == failures_.end()) return 0;
    const std::uint32_t error = it->second.error;
    // With times 2, the second call erases the entry and the third returns 0. A negative times is
    // never counted down.
    if (it->second.times > 0 && --it->second.times == 0) failures_.erase(it);
    return error;
}

void Board::Reset() {
    adc_.Reset();
    dac0_.Reset();
    dac1_.Reset();
    ports_.Reset();
    {
        std::lock_guard lock(mu_);
        // Cleared before ApplySettings, which would otherwise keep the test's values. opens_
        // stays, since devices may still be open.
        identitySet_ = pacingSet_ = signalSet_ = false;
        failures_.clear();
    }
    gating_ = false;
    ApplySettings();
}

// ---- the boards of the process ---------------------------------------------------------

namespace {

struct Registry {
    std::mutex mu;
    std::vector<std::unique_ptr<Board>> boards;
};

// Never destroyed: pacing threads and device handles may still use a board at exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

Board* BoardOf(const std::string& name) {
    if (name.empty()) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mu);
    for (auto& b : r.boards)
        if (b->name() == name) return b.get();
    // Still under the lock of the search, so two callers cannot create the same board twice.
    // Returned pointers survive growth of the vector, which holds only the owning pointers.
    r.boards.push_back(std::make_unique<Board>(name));
    return r.boards.back().get();
}

void ForEachBoardImpl(void (*f)(Board&, void*), void* context) {
    // Collecting first lets f run without the registry lock, so it may call BoardOf itself.
    std::vector<Board*> boards;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mu);
        for (auto& b : r.boards) boards.push_back(b.get());
    }
    for (Board* b : boards) f(*b, context);
}

} // namespace vsim
