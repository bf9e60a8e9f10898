#include "stream.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>

#include "board.h"
#include "host.h"
#include "vorn/bufblock.h"
#include "vornplat/handles.h"

namespace vsim {

namespace {

constexpr std::size_t kMaxBlocks = 65536;

// Up to this size a block re-armed in fast pacing is filled by the thread that re-armed it:
// filling it costs less than waking the pacing thread. A larger block is left to the pacing
// thread, so that its fill runs beside the application's work on the block before it.
constexpr std::uint32_t kRearmFillBytes = 2048;

void CompleteCancelled(const std::vector<VornKernelRequest*>& requests) {
    for (VornKernelRequest* r : requests) HostComplete(r, vp::kErrOperationAborted, 0);
}

} // namespace

double ClockRate(std::int32_t timebase, std::int32_t divider, double rate) {
    const double divided = DrvDecodeClock(timebase, divider);
    if (divided > 0) return divided;
    if (std::isfinite(rate) && rate > 0) return rate;
    return 1000.0;
}

Stream::Stream(Board& board, int ldev) : board_(board), ldev_(ldev) {}

Stream::~Stream() = default;

void Stream::Shutdown() {
    std::lock_guard control(controlMu_);
    Lock lock(mu_);
    EndRun(lock);
    Requests cancelled = DropBlocks(lock, nullptr);
    lock.unlock();
    JoinWorker();
    CompleteCancelled(cancelled);
}

// ---- requests --------------------------------------------------------------------------

std::uint32_t Stream::Configure(const OpenDevice& dev, const void* record) {
    std::lock_guard control(controlMu_);
    Lock lock(mu_);
    EndRun(lock);
    Requests cancelled = DropBlocks(lock, nullptr);
    StoreRecord(record);
    configured_ = true;
    owner_ = &dev;
    gate_ = RecordGate();
    lock.unlock();
    JoinWorker();
    CompleteCancelled(cancelled);
    return 0;
}

std::uint32_t Stream::RegisterSemaphore(const OpenDevice& dev, std::uint32_t semaphore) {
    std::lock_guard lock(mu_);
    semaphore_ = semaphore;
    owner_ = &dev;
    return 0;
}

std::uint32_t Stream::Stop() {
    Shutdown();
    return 0;
}

void Stream::SetGate(std::int32_t gate) {
    std::lock_guard lock(mu_);
    gate_ = gate;
    pacerCv_.notify_all();
}

std::int32_t Stream::Gate() {
    std::lock_guard lock(mu_);
    return gate_;
}

std::uint32_t Stream::Queue(const OpenDevice& dev, void* data, std::uint32_t size,
                            VornKernelRequest* request) {
    std::lock_guard lock(mu_);
    if (!configured_) return kErrNotReady;
    if (SingleBlock()) return vp::kErrInvalidFunction; // the block comes with the start
    BufferHeader* header = vorn::HeaderOfBlock(data);
    if (!header) return vp::kErrInvalidParameter;
    if (std::uint32_t(header->byteSize) != size || size < SampleBytes() ||
        size > vorn::BlockCapacity(data))
        return vp::kErrBadLength;
    if (blocks_.size() >= kMaxBlocks) return vp::kErrNotEnoughMemory;
    for (const Block& b : blocks_)
        if (b.data == data) return vp::kErrInvalidParameter; // filling it twice would be nonsense
    blocks_.push_back(Block{data, size, header, header->bufferNumber, true, request, &dev});
    pacerCv_.notify_all();
    return vp::kErrIoPending;
}

std::uint32_t Stream::Rearm(std::int32_t bufferNumber) {
    Lock lock(mu_);
    if (!configured_) return kErrNotReady;
    // A number the stream does not hold (a block handed back after a stop) is no error.
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        Block& b = blocks_[i];
        if (b.number != bufferNumber || b.armed) continue;
        b.armed = true;
        // Only the pacing thread waits for re-arms, and only for the block it fills next.
        if (!awaitingRearm_ || i != cursor_) break;
        if (FillsOnRearm(i)) {
            FillNext(lock);
        } else {
            lock.unlock();
            pacerCv_.notify_all();
        }
        break;
    }
    return 0;
}

std::uint32_t Stream::Start(const OpenDevice& dev, void* buffer, std::uint32_t size) {
    std::lock_guard control(controlMu_);
    Lock lock(mu_);
    if (!configured_) return kErrNotReady;
    const bool single = SingleBlock(); // of the configuration, whatever the start record says
    if (single) {
        BufferHeader* header = vorn::HeaderOfBlock(buffer);
        if (!header) return vp::kErrInvalidParameter;
        if (std::uint32_t(header->byteSize) != size || size < SampleBytes() ||
            size > vorn::BlockCapacity(buffer))
            return vp::kErrBadLength;
    } else if (size != RecordSize()) {
        return vp::kErrBadLength;
    }
    if (run_ == Run::Running) return kErrBusy;
    if (!single) StoreRecord(buffer);
    owner_ = &dev;
    // A run that ended by itself still has its pacing thread to collect.
    lock.unlock();
    JoinWorker();
    lock.lock();
    BeginRun();
    if (single) {
        FillBlock(buffer, size, vorn::HeaderOfBlock(buffer), TakeInjectedError());
        run_ = Run::Ended;
        ReleaseUnlocked(lock);
        return 0;
    }
    try {
        worker_ = std::thread(&Stream::Worker, this, generation_);
    } catch (const std::system_error&) {
        run_ = Run::Idle;
        return vp::kErrNotEnoughMemory;
    }
    return 0;
}

void Stream::Close(const OpenDevice& dev) {
    std::lock_guard control(controlMu_);
    Lock lock(mu_);
    const bool owner = owner_ == &dev;
    Requests cancelled;
    if (owner) {
        EndRun(lock);
        cancelled = DropBlocks(lock, nullptr);
        owner_ = nullptr;
        semaphore_ = 0;
    } else {
        cancelled = DropBlocks(lock, &dev); // the run of the owner goes on
    }
    lock.unlock();
    if (owner) JoinWorker();
    CompleteCancelled(cancelled);
}

void Stream::Reset() {
    std::lock_guard control(controlMu_);
    Lock lock(mu_);
    EndRun(lock);
    Requests cancelled = DropBlocks(lock, nullptr);
    configured_ = false;
    owner_ = nullptr;
    semaphore_ = 0;
    gate_ = 0;
    runSamples_ = 0;
    runFills_ = 0;
    injectIndex_ = -1;
    stats_ = VornSimStats{};
    ForgetRecords();
    lock.unlock();
    JoinWorker();
    CompleteCancelled(cancelled);
}

// ---- test interface --------------------------------------------------------------------

int Stream::Step(int count) {
    Lock lock(mu_);
    int filled = 0;
    for (;;) {
        cv_.wait(lock, [&] { return !filling_; }); // the pacing thread's block comes first
        if (filled >= count || run_ != Run::Running || !GateOpen()) break;
        if (!NextArmed()) {
            if (!stalled_) ++stats_.stalls;
            stalled_ = true;
            break;
        }
        FillNext(lock);
        ++filled;
    }
    return filled;
}

bool Stream::WaitFills(std::uint64_t filled, std::uint32_t timeoutMs) {
    Lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [&] { return stats_.buffersFilled >= filled && inFlight_ == 0; });
}

void Stream::InjectError(int fillIndex, std::int32_t errorWord) {
    std::lock_guard lock(mu_);
    injectIndex_ = errorWord != 0 ? fillIndex : -1;
    injectWord_ = errorWord;
}

VornSimStats Stream::Stats() {
    std::lock_guard lock(mu_);
    VornSimStats s = stats_;
    s.running = run_ == Run::Running ? 1 : 0;
    s.queued = std::int32_t(blocks_.size());
    s.armed = 0;
    for (const Block& b : blocks_) s.armed += b.armed ? 1 : 0;
    s.runFills = std::int32_t(std::min<std::uint64_t>(runFills_, 0x7FFFFFFF));
    s.gate = gate_;
    s.semaphore = semaphore_;
    return s;
}

void Stream::Wake() {
    std::lock_guard lock(mu_);
    pacerCv_.notify_all();
}

// ---- filling ---------------------------------------------------------------------------

bool Stream::GateOpen() const { return !board_.Gating() || gate_ != 0; }

bool Stream::NextArmed() const { return cursor_ < blocks_.size() && blocks_[cursor_].armed; }

void Stream::BeginRun() {
    run_ = Run::Running;
    ++generation_;
    cursor_ = 0;
    stalled_ = false;
    runSamples_ = 0;
    runFills_ = 0;
    stats_.samples = 0;
    PrepareRun();
}

std::int32_t Stream::TakeInjectedError() {
    if (injectIndex_ < 0 || runFills_ != std::uint64_t(injectIndex_)) return 0;
    injectIndex_ = -1;
    return injectWord_;
}

void Stream::FillBlock(void* data, std::uint32_t size, BufferHeader* header, std::int32_t error) {
    const std::uint32_t samples = size / SampleBytes();
    Transfer(data, samples, runSamples_);
    Publish(data, samples, header, error);
}

void Stream::Publish(void* data, std::uint32_t samples, BufferHeader* header, std::int32_t error) {
    const std::uint32_t sampleBytes = SampleBytes();
    header->count1 = std::int32_t(samples);
    header->count2 = std::int32_t(runSamples_ & 0x7FFFFFFFu);
    header->position2 = data;
    header->position1 = static_cast<char*>(data) + std::size_t(samples) * sampleBytes;
    std::atomic_ref<std::int32_t>(header->errorFlags).store(error, std::memory_order_release);
    std::atomic_ref<std::int32_t>(header->statusFlags)
        .store(VORN_BUFFER_STATUS_DONE, std::memory_order_release);
    runSamples_ += samples;
    ++runFills_;
    ++stats_.buffersFilled;
    stats_.samples = runSamples_;
    stalled_ = false;
}

void Stream::FillNext(Lock& lock) {
    // The block stays where it is while it is written: whatever drops blocks waits for it, and
    // a queued block only adds to the end.
    const std::size_t index = cursor_;
    const Block block = blocks_[index];
    const std::int32_t error = TakeInjectedError();
    const std::uint32_t samples = block.size / SampleBytes();
    const std::uint64_t first = runSamples_;
    if (TransfersUnlocked()) {
        filling_ = true;
        ++inFlight_;
        lock.unlock();
        Transfer(block.data, samples, first);
        lock.lock();
        --inFlight_;
        filling_ = false;
    } else {
        Transfer(block.data, samples, first);
    }
    Publish(block.data, samples, block.header, error);
    blocks_[index].armed = false;
    cursor_ = index + 1;
    if (error != 0) {
        run_ = Run::Ended; // a block with an error word is the run's last
    } else if (cursor_ == blocks_.size()) {
        if (Continuous())
            cursor_ = 0;
        else
            run_ = Run::Ended;
    }
    WakePacer();
    ReleaseUnlocked(lock);
}

bool Stream::FillsOnRearm(std::size_t index) const {
    // The pacing thread waits for this block in the re-arm wait, so it writes nothing now.
    return board_.Pacing() == VORN_SIM_PACE_FAST && run_ == Run::Running && GateOpen() &&
           !filling_ && blocks_[index].size <= kRearmFillBytes;
}

void Stream::WakePacer() {
    if (run_ != Run::Running || awaitingFill_) {
        pacerCv_.notify_all();
        return;
    }
    if (!awaitingRearm_) return; // it waits for a step, the gate or a due time: a fill ends none
    if (NextArmed()) {
        pacerCv_.notify_all();
        return;
    }
    // It would wake only to find the run stalled at the next block: it sleeps on, and the
    // stall is counted as it would have counted it.
    if (!stalled_) ++stats_.stalls;
    stalled_ = true;
}

void Stream::ReleaseUnlocked(Lock& lock) {
    const std::uint32_t semaphore = semaphore_;
    ++inFlight_;
    if (semaphore != 0)
        stats_.lastReleaseNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count();
    lock.unlock();
    const bool released = semaphore != 0 && HostReleaseSemaphore(semaphore);
    lock.lock();
    if (semaphore != 0) ++(released ? stats_.semaphoreReleases : stats_.releaseFailures);
    --inFlight_;
    cv_.notify_all();
}

void Stream::EndRun(Lock& lock) {
    run_ = Run::Idle;
    ++generation_;
    pacerCv_.notify_all();
    cv_.wait(lock, [&] { return inFlight_ == 0; });
}

Stream::Requests Stream::DropBlocks(Lock& lock, const OpenDevice* owner) {
    cv_.wait(lock, [&] { return !filling_; }); // the block being written stays until it is out
    Requests cancelled;
    std::vector<Block> kept;
    std::size_t cursor = cursor_;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        Block& b = blocks_[i];
        if (owner && b.owner != owner) {
            kept.push_back(b);
            continue;
        }
        if (b.request) cancelled.push_back(b.request);
        if (i < cursor_) --cursor;
    }
    blocks_.swap(kept);
    cursor_ = cursor;
    if (cursor_ >= blocks_.size()) {
        cursor_ = 0;
        if (run_ == Run::Running && !Continuous()) run_ = Run::Ended;
    }
    stats_.cancelled += cancelled.size();
    pacerCv_.notify_all();
    return cancelled;
}

void Stream::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

void Stream::Worker(std::uint64_t generation) {
    Lock lock(mu_);
    Clock::time_point last = Clock::now(); // when the previous block was due
    bool resync = false;
    while (generation_ == generation && run_ == Run::Running) {
        const int pacing = board_.Pacing();
        if (pacing == VORN_SIM_PACE_STEP || !GateOpen()) {
            resync = true;
            pacerCv_.wait(lock);
            continue;
        }
        if (filling_) { // a step of the test interface or a re-arm is writing the next block
            awaitingFill_ = true;
            pacerCv_.wait(lock);
            awaitingFill_ = false;
            continue;
        }
        if (!NextArmed()) {
            if (!stalled_) ++stats_.stalls;
            stalled_ = true;
            resync = true;
            awaitingRearm_ = true;
            pacerCv_.wait(lock);
            awaitingRearm_ = false;
            continue;
        }
        if (pacing == VORN_SIM_PACE_REALTIME) {
            // After a stall the clock starts again from the re-arm: stall, never catch up.
            if (resync) last = Clock::now();
            resync = false;
            const double seconds = double(blocks_[cursor_].size / SampleBytes()) / SampleRate();
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(std::min(seconds, 86400.0)));
            const Clock::time_point due = last + period;
            if (Clock::now() < due) {
                pacerCv_.wait_until(lock, due);
                continue;
            }
            last = due;
        }
        FillNext(lock);
    }
}

} // namespace vsim
