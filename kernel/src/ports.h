// The digital ports and counters of a simulated board.
//
// Output ports 64-67 latch what is written; input port 32 + k reads output port 64 + k (a
// loop-back cable) unless a test scripted its value. Ports are 16 bits wide. A counter read
// returns the next scripted count (then 0); a load keeps its word, reported as a frequency.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "vorndm32.h"

namespace vsim {

class Ports {
  public:
    // Requests; each returns 0 or a system error.
    std::uint32_t InitPort(std::int32_t port);
    std::uint32_t Read(DrvDioRequest& request);
    std::uint32_t Write(const DrvDioRequest& request);
    std::uint32_t CounterConfigure(const DrvCounterRecord& record);
    std::uint32_t CounterRead(DrvCounterRecord& record);
    std::uint32_t CounterLoad(const DrvCounterRecord& record);

    // Test interface; false for a port or counter that does not exist.
    bool SetInput(int port, int value);
    bool Output(int port, std::uint32_t* latch);
    bool SetCounts(int ldev, const std::int32_t* counts, int n);
    bool Load(int ldev, std::uint32_t* loadWord, double* hertz);
    bool LastCounterRecord(int ldev, DrvCounterRecord* out);
    void Reset();

    static bool IsInputPort(int port) { return port >= 32 && port <= 35; }
    static bool IsOutputPort(int port) { return port >= 64 && port <= 67; }
    static bool IsCounter(int ldev) { return ldev >= 96 && ldev <= 99; }

  private:
    struct Counter {
        DrvCounterRecord last{};
        bool seen = false;
        std::deque<std::int32_t> script;
        std::uint32_t loadWord = 0;
        bool loaded = false;
    };

    std::uint32_t ValueOf(int port) const;
    void Capture(Counter& c, const DrvCounterRecord& record);

    std::mutex mu_;
    std::uint32_t latch_[4] = {};
    std::int32_t script_[4] = {-1, -1, -1, -1}; // -1: loop-back
    Counter counters_[4];
};

} // namespace vsim
