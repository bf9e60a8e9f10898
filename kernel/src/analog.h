// The two kinds of analog stream: the input, which writes samples into its blocks, and an
// output, which takes the samples of its blocks and logs what it "put out".
#pragma once

#include <cstdint>
#include <vector>

#include "stream.h"
#include "vorndm32.h"
#include "vornsim.h"

namespace vsim {

class AdcStream final : public Stream {
  public:
    explicit AdcStream(Board& board) : Stream(board, 0) {}
    ~AdcStream() override { Shutdown(); }

    // The last record received by configure or start; false when none.
    bool LastRecord(DrvAdcRecord* out);
    // Writes samples [first, first + samples) of the current run into data as its fills do,
    // without touching the run; false when no run was started since the records were
    // forgotten.
    bool FillOutside(void* data, std::uint32_t samples, std::uint64_t first);

  protected:
    std::uint32_t RecordSize() const override { return sizeof(DrvAdcRecord); }
    void StoreRecord(const void* record) override;
    void ForgetRecords() override {
        seen_ = false;
        scan_.clear();
        ramp_.clear();
    }
    bool SingleBlock() const override { return record_.transferMethod == kDrvTransferSingle; }
    bool Continuous() const override { return record_.cycleMode == kDrvCycleContinuous; }
    std::uint32_t SampleBytes() const override { return record_.packedData == 1 ? 4 : 2; }
    double SampleRate() const override;
    std::int32_t RecordGate() const override { return record_.swGate; }
    void PrepareRun() override;
    void Transfer(void* data, std::uint32_t samples, std::uint64_t first) override;
    bool TransfersUnlocked() const override { return true; }

  private:
    DrvAdcRecord record_{};
    bool seen_ = false;
    // The run's scan: what each entry of the channel-gain list converts.
    std::vector<vornsim::ScanEntry> scan_;
    // The ramp of each entry: its word is (phase + shift) mod the period, times scale, plus
    // offset, for the run's phase (its sample number mod the period); high holds the channel
    // and gain bytes of a packed entry.
    struct RampEntry {
        vornsim::RampParts parts;
        std::uint32_t high;
    };
    std::vector<RampEntry> ramp_;
    bool highRes_ = false;
    int signal_ = VORN_SIM_SIGNAL_RAMP;
    std::uint32_t sinePeriod_ = vornsim::kDefaultSinePeriod;
};

class DacStream final : public Stream {
  public:
    DacStream(Board& board, int ldev) : Stream(board, ldev) {}
    ~DacStream() override { Shutdown(); }

    // DrvIoDacWriteValue: puts out the record's single output code.
    void WriteValue(const DrvDacRecord& record);
    // The last record received by configure, start or write; false when none.
    bool LastRecord(DrvDacRecord* out);
    // Copies up to max entries, returns how many were logged.
    int Log(VornSimDacEntry* out, int max);
    void ClearLog();

  protected:
    std::uint32_t RecordSize() const override { return sizeof(DrvDacRecord); }
    void StoreRecord(const void* record) override;
    void ForgetRecords() override;
    bool Continuous() const override { return record_.cycleMode == kDrvCycleContinuous; }
    std::uint32_t SampleBytes() const override { return record_.packedData == 1 ? 4 : 2; }
    double SampleRate() const override;
    std::int32_t RecordGate() const override { return record_.swGate; }
    void Transfer(void* data, std::uint32_t samples, std::uint64_t first) override;

  private:
    void Put(std::int32_t code, bool fromBuffer, bool bipolar);

    DrvDacRecord record_{}; // what the runs use: configure and start
    DrvDacRecord last_{};   // last received, single values included
    bool seen_ = false;
    std::vector<VornSimDacEntry> log_;
    std::uint64_t logged_ = 0;
};

} // namespace vsim
