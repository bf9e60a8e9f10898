// One analog stream of a simulated board (the input, or one of the two outputs): its queued
// blocks in queue order, its run and the pacing thread that fills (or empties) the blocks.
//
// Locking: mu_ guards the state; controlMu_ orders the requests that end a run and join the
// pacing thread (configure, start, stop, close, reset). A block is taken under mu_, written
// without it (so that re-arms and queries never wait for a transfer) and published under it
// again; one block at a time is written, and whatever ends a run or drops blocks waits for the
// block being written. The semaphore is released and pending requests are completed with
// neither lock held; a stop waits until no release is under way, so none follows it.
//
// In fast pacing a re-arm of the very block the pacing thread waits for fills that block on
// the caller's thread, as the pacing thread would, and leaves the pacing thread asleep: an
// application that re-arms from its buffer-done callback then wakes neither thread. The
// pacing thread sleeps on a condition variable of its own, so that the ends of fills and
// releases that others wait for do not wake it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "vorn/bufrec.h"
#include "vornplat/kernel.h"
#include "vornsim.h"

namespace vsim {

class Board;

// One DeviceOpen of a board. Requests remember the open that sent them, so that closing it
// cancels exactly its own.
struct OpenDevice {
    Board* board;
};

// System errors of the simulator beyond the platform's list.
constexpr std::uint32_t kErrNotReady = 21; // the stream was never configured
constexpr std::uint32_t kErrBusy = 170;    // a run is under way

// Samples per second of a clock programmed as divider and time base (DrvDecodeClock of what
// the board driver encoded), else the stored rate, else 1000.
double ClockRate(std::int32_t timebase, std::int32_t divider, double rate);

class Stream {
  public:
    Stream(Board& board, int ldev);
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int ldev() const { return ldev_; }

    // Requests; each returns 0, kErrIoPending (queued) or a system error.
    std::uint32_t Configure(const OpenDevice& dev, const void* record);
    std::uint32_t RegisterSemaphore(const OpenDevice& dev, std::uint32_t semaphore);
    std::uint32_t Stop();
    void SetGate(std::int32_t gate);
    std::int32_t Gate();
    std::uint32_t Queue(const OpenDevice& dev, void* data, std::uint32_t size,
                        VornKernelRequest* request);
    std::uint32_t Rearm(std::int32_t bufferNumber);
    std::uint32_t Start(const OpenDevice& dev, void* buffer, std::uint32_t size);
    // Cancels the requests of dev; stops the stream and forgets its semaphore when dev set it up.
    void Close(const OpenDevice& dev);
    // Stops and forgets everything, captures included.
    void Reset();

    // Test interface.
    int Step(int count);
    bool WaitFills(std::uint64_t filled, std::uint32_t timeoutMs);
    void InjectError(int fillIndex, std::int32_t errorWord);
    VornSimStats Stats();
    // Pacing, gating or the signal changed.
    void Wake();

  protected:
    virtual std::uint32_t RecordSize() const = 0;
    // The rest run under mu_.
    virtual void StoreRecord(const void* record) = 0;
    virtual void ForgetRecords() = 0;
    virtual bool SingleBlock() const { return false; }
    virtual bool Continuous() const = 0;
    virtual std::uint32_t SampleBytes() const = 0;
    virtual double SampleRate() const = 0;
    virtual std::int32_t RecordGate() const = 0;
    virtual void PrepareRun() {}
    // Produces (input) or consumes (output) samples [first, first + samples) of the run.
    virtual void Transfer(void* data, std::uint32_t samples, std::uint64_t first) = 0;
    // True when Transfer of a running stream may run without mu_: it then reads only what
    // cannot change while a block is written (no other block is written and no run starts or
    // ends meanwhile) and writes only the block.
    virtual bool TransfersUnlocked() const { return false; }

    // Ends the run and collects the pacing thread; every concrete stream calls it from its
    // destructor, before its own members go.
    void Shutdown();

    Board& board_;
    std::mutex mu_;

  private:
    using Clock = std::chrono::steady_clock;
    enum class Run { Idle, Running, Ended };
    struct Block {
        void* data;
        std::uint32_t size;
        BufferHeader* header;
        std::int32_t number;
        bool armed;
        VornKernelRequest* request;
        const OpenDevice* owner;
    };
    using Requests = std::vector<VornKernelRequest*>;
    using Lock = std::unique_lock<std::mutex>;

    bool GateOpen() const;
    bool NextArmed() const;
    void BeginRun();
    std::int32_t TakeInjectedError();
    void FillBlock(void* data, std::uint32_t size, BufferHeader* header, std::int32_t error);
    void Publish(void* data, std::uint32_t samples, BufferHeader* header, std::int32_t error);
    void FillNext(Lock& lock);
    bool FillsOnRearm(std::size_t index) const;
    void WakePacer();
    void ReleaseUnlocked(Lock& lock);
    void EndRun(Lock& lock);
    Requests DropBlocks(Lock& lock, const OpenDevice* owner);
    void JoinWorker();
    void Worker(std::uint64_t generation);

    const int ldev_;
    std::mutex controlMu_;
    std::condition_variable cv_;      // a fill or release is out; the counts changed
    std::condition_variable pacerCv_; // what the pacing thread waits for changed
    std::thread worker_; // touched only under controlMu_

    bool configured_ = false;
    const OpenDevice* owner_ = nullptr;
    std::uint32_t semaphore_ = 0;
    std::int32_t gate_ = 0;
    std::vector<Block> blocks_;
    std::size_t cursor_ = 0;
    Run run_ = Run::Idle;
    std::uint64_t generation_ = 0;
    int inFlight_ = 0;           // blocks being written or released
    bool filling_ = false;       // a block is being written without mu_
    bool awaitingRearm_ = false; // the pacing thread sleeps until the block at cursor_ is re-armed
    bool awaitingFill_ = false;  // the pacing thread sleeps until filling_ ends
    bool stalled_ = false;
    std::uint64_t runSamples_ = 0;
    std::uint64_t runFills_ = 0; // a continuous run may outlast 2^31 blocks
    int injectIndex_ = -1;
    std::int32_t injectWord_ = 0;
    VornSimStats stats_{};
};

} // namespace vsim
