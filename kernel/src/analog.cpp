/*
 * Generates the samples of the analog input and records what the analog outputs receive. For the
 * input, PrepareRun turns the stored record and the board's identity and signal into per-entry
 * tables, and Transfer then computes each word from its sample number, so a stretch of a run can
 * be written again. For an output, Transfer and WriteValue both feed Put, which keeps a bounded
 * log. The public methods take mu_ themselves, while the overridden hooks take no lock.
 */
#include "analog.h"

#include <algorithm>
#include <cstring>

#include "board.h"

namespace vsim {

// ---- input -----------------------------------------------------------------------------

bool AdcStream::LastRecord(DrvAdcRecord* out) {
    std::lock_guard lock(mu_);
    if (seen_ && out) *out = record_;
    return seen_;
}

bool AdcStream::FillOutside(void* data, std::uint32_t samples, std::uint64_t first) {
    // Under the lock, so that no start prepares another run meanwhile.
    std::lock_guard lock(mu_);
    // The scan table is empty until PrepareRun fills it, and again after ForgetRecords. Going on
    // with it empty would make Transfer take a remainder by zero.
    if (scan_.empty()) return false;
    Transfer(data, samples, first);
    return true;
}

void AdcStream::StoreRecord(const void* record) {
    std::memcpy(&record_, record, sizeof record_);
    seen_ = true;
}

double AdcStream::SampleRate() const {
    return ClockRate(record_.timebase, record_.clockDivider, record_.clockRate);
}

void AdcStream::PrepareRun() {
    // The identity and signal are those of the start; the scan table spares a list search
    // per sample and is built with the same function the tests use.
    const int productId = board_.ProductId();
    highRes_ = vornsim::IsHighResolution(productId);
    signal_ = board_.Signal();
    sinePeriod_ = board_.SinePeriod();
    const int count = vornsim::ListCount(record_.chanGainCount);
    // Only the 7200 gets one entry per list item; elsewhere two items make one, so a count of 8
    // gives 8 or 4 entries. The minimum of 1 keeps the tables non-empty, which Transfer's
    // remainder needs.
    const int entries = std::max(1, productId == 7200 ? count : count / 2);
    scan_.clear();
    ramp_.clear();
    for (int i = 0; i < entries; ++i) {
        const vornsim::ScanEntry e = vornsim::EntryAt(record_, productId, std::uint64_t(i));
        scan_.push_back(e);
        const std::uint32_t channel = std::uint32_t(e.channel) & 0xFFu;
        // Channel 3 with gain 2 gives 0x02030000, leaving the low 16 bits free for the sample
        // word.
        ramp_.push_back(RampEntry{vornsim::RampPartsOf(e.channel, e.bipolar, highRes_),
                                  (channel << 16) | (std::uint32_t(e.gain & 0xFF) << 24)});
    }
}

// TransfersUnlocked lets fills run without the lock, so the record and the tables must stay
// unchanged while this works.
void AdcStream::Transfer(void* data, std::uint32_t samples, std::uint64_t first) {
    auto* bytes = static_cast<unsigned char*>(data);
    const bool packed = record_.packedData == 1;
    const std::size_t entries = scan_.size();
    // Starting from the sample number keeps the scan in step across blocks: with 4 entries, sample
    // 10 belongs to entry 2.
    std::size_t entry = std::size_t(first % entries);
    if (signal_ == VORN_SIM_SIGNAL_SINE) {
        for (std::uint32_t i = 0; i < samples; ++i) {
            const vornsim::ScanEntry& e = scan_[entry];
            const auto word = std::uint16_t(
                vornsim::SineRaw(first + i, e.channel, e.bipolar, highRes_, sinePeriod_));
            if (packed) {
                const std::uint32_t value = word | ramp_[entry].high;
                std::memcpy(bytes + std::size_t(i) * 4, &value, 4);
            } else {
                std::memcpy(bytes + std::size_t(i) * 2, &word, 2);
            }
            if (++entry == entries) entry = 0;
        }
        return;
    }
    // The ramp with the list entry and the phase carried from sample to sample.
    std::uint32_t phase = std::uint32_t(first % vornsim::kRampPeriod);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const RampEntry& r = ramp_[entry];
        std::uint32_t p = phase + r.parts.shift;
        // One subtraction can stand for a remainder because phase stays below the period, provided
        // shift does too.
        if (p >= vornsim::kRampPeriod) p -= vornsim::kRampPeriod;
        const auto word = std::uint16_t(std::int32_t(p) * r.parts.scale + r.parts.offset);
        if (packed) {
            const std::uint32_t value = word | r.high;
            std::memcpy(bytes + std::size_t(i) * 4, &value, 4);
        } else {
            std::memcpy(bytes + std::size_t(i) * 2, &word, 2);
        }
        if (++entry == entries) entry = 0;
        if (++phase == vornsim::kRampPeriod) phase = 0;
    }
}

// ---- outputs ---------------------------------------------------------------------------

void DacStream::WriteValue(const DrvDacRecord& record) {
    std::lock_guard lock(mu_);
    // record_ is left alone, so a single write does not change the format or rate of a buffered
    // run.
    last_ = record;
    seen_ = true;
    Put(record.outputCode, false, record.dataOffset == kDrvDataOffsetBipolar);
}

bool DacStream::LastRecord(DrvDacRecord* out) {
    std::lock_guard lock(mu_);
    if (seen_ && out) *out = last_;
    return seen_;
}

int DacStream::Log(VornSimDacEntry* out, int max) {
    std::lock_guard lock(mu_);
    if (out && max > 0) {
        const std::size_t n = std::min(log_.size(), std::size_t(max));
        std::copy_n(log_.begin(), n, out);
    }
    // Includes entries dropped at the log's limit, so the result can exceed the number copied; it
    // is clamped to fit an int.
    return int(std::min<std::uint64_t>(logged_, 0x7FFFFFFF));
}

void DacStream::ClearLog() {
    std::lock_guard lock(mu_);
    log_.clear();
    logged_ = 0;
}

void DacStream::StoreRecord(const void* record) {
    std::memcpy(&record_, record, sizeof record_);
    last_ = record_;
    seen_ = true;
}

void DacStream::ForgetRecords() {
    record_ = DrvDacRecord{};
    seen_ = false;
    log_.clear();
    logged_ = 0;
}

double DacStream::SampleRate() const {
    return ClockRate(record_.timebase, record_.clockDivider, record_.clockRate);
}

void DacStream::Transfer(void* data, std::uint32_t samples, std::uint64_t /*first*/) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t stride = record_.packedData == 1 ? 4 : 2;
    const bool bipolar = record_.dataOffset == kDrvDataOffsetBipolar;
    for (std::uint32_t i = 0; i < samples; ++i) {
        std::uint16_t word;
        std::memcpy(&word, bytes + i * stride, 2);
        // The word 0xFFFF is -1 in bipolar coding and 65535 otherwise.
        Put(bipolar ? std::int32_t(std::int16_t(word)) : std::int32_t(word), true, bipolar);
    }
}

// Callers must hold mu_, because Log and ClearLog use the same members.
void DacStream::Put(std::int32_t code, bool fromBuffer, bool bipolar) {
    ++logged_;
    if (log_.size() < std::size_t(kVornSimDacLogMax))
        log_.push_back(VornSimDacEntry{code, fromBuffer ? 1 : 0, vornsim::DacVolts(code, bipolar)});
}

} // namespace vsim
