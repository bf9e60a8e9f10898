// Sample conversion: the raw words of a finished input buffer into volts, and volts into
// analog-output codes. Single precision, in the order the board's conversion has always used:
// volts per code = (20 bipolar, 10 unipolar) / scale, divided by the gain and then the panel
// gain (except on a 7200), times the word read as signed (bipolar) or unsigned 16 bits.
//
// Where a sample of a buffer stands in the channel-gain list: its number in the run (the
// buffers before it, by sequence number, times the samples per buffer, plus its index) times
// the ints per list entry, modulo the list count. For two-int entries and 2-byte samples that
// is byteSize x sequenceNumber for the first sample; counting samples rather than bytes keeps
// packed data (4-byte samples) on its channels too. A 7200's list holds channels only, so
// there an entry is one int and the position steps by 1, not 2. (The code counts entries:
// the position is the entry times the ints per entry.)
//
// A channel's data offset and panel gain are the value of its pair in those lists. The data
// offsets come as a table indexed by channel, but the panel gains in the order the
// application gave them ("3(10) 6(2)"): the pair at the channel's own place (index
// 2 x channel) counts when it names the channel, else the first pair that does.
//
// Nothing is read outside a list: the position wraps when it reaches the count; a trailing
// half pair (an odd count on the models with gains) is no entry; an empty list reads channel
// 0 with gain 1; a channel without a pair in the data-offset or panel-gain list reads as
// unipolar and panel gain 1. A gain or panel gain of 0 (or a negative panel gain) converts as
// 1, so no conversion divides by zero.
#include <algorithm>
#include <cstring>

#include "drv.h"
#include "vorn/bufblock.h"

namespace qbx {

namespace {

constexpr float kScale12Bit = 4000.0f;
constexpr float kScale16Bit = 64483.0f;
constexpr float kDacVoltsBipolar = 20.0f / 65444.0f;
constexpr float kDacVoltsUnipolar = 10.0f / 65444.0f;
constexpr float kIntLimit = 2147483648.0f; // 2^31

int ListCount(std::int32_t count) {
    return count < 0 ? 0 : count > kListMax ? kListMax : count;
}

// The value of channel's pair in a list of (channel, value) pairs, or def.
std::int32_t PairValue(const std::int32_t* list, std::int32_t count, std::int32_t channel,
                       std::int32_t def) {
    const int n = ListCount(count);
    if (channel >= 0 && channel < kListMax / 2 && 2 * channel + 1 < n &&
        list[2 * channel] == channel)
        return list[2 * channel + 1];
    for (int i = 0; i + 1 < n; i += 2)
        if (list[i] == channel) return list[i + 1];
    return def;
}

// The factor and polarity of each list entry, worked out once per call. flip is 0x8000 for a
// bipolar entry: (word ^ flip) - flip reads the word as signed, and as it is otherwise.
struct ScanTable {
    float factor[kListMax];
    std::int32_t flip[kListMax];
    int entries = 1; // at least 1
};

constexpr std::int32_t kSignFlip = 0x8000;
// The tables of one call are laid out for a run of whole list cycles of at least this many
// samples, so the conversion loop has no wrap in it and the compiler can vectorise it.
constexpr int kRunMin = kListMax;
constexpr int kRunMax = 2 * kListMax;

void BuildScan(const DrvAdcRecord& r, int productId, ScanTable& t) {
    const bool is7200 = productId == 7200;
    const float scale = (productId == 7203 || productId == 7204) ? kScale16Bit : kScale12Bit;
    const int listCount = ListCount(r.chanGainCount);
    const int step = is7200 ? 1 : 2;
    const int entries = is7200 ? listCount : listCount / 2;
    t.entries = entries > 0 ? entries : 1;
    for (int e = 0; e < t.entries; ++e) {
        const int pos = e * step;
        const std::int32_t channel = entries > 0 ? r.chanGainList[pos] : 0;
        std::int32_t gain = entries > 0 && !is7200 ? r.chanGainList[pos + 1] : 1;
        const bool bipolar =
            PairValue(r.dataOffsetList, r.dataOffsetCount, channel, 0) == kDrvDataOffsetBipolar;
        float factor = (bipolar ? 20.0f : 10.0f) / scale;
        if (!is7200) {
            if (gain == 0) gain = 1;
            std::int32_t panel = PairValue(r.panelGainList, r.panelGainCount, channel, 1);
            if (panel <= 0) panel = 1;
            factor = factor / float(gain) / float(panel);
        }
        t.factor[e] = factor;
        t.flip[e] = bipolar ? kSignFlip : 0;
    }
}

std::uint64_t WordsOf(const BufferHeader& h) {
    return h.byteSize > 0 ? std::uint64_t(h.byteSize) / 2 : 0;
}

// The words that may be read: anyone who holds the header can write its byte size, so a
// Tlxgrm block is read no further than the block really reaches.
std::uint64_t ReadableWordsOf(const BufferHeader& h) {
    const std::uint64_t capacity = vorn::BlockCapacity(h.data);
    return capacity > 0 ? std::min(WordsOf(h), capacity / 2) : WordsOf(h);
}

// Reads word k of a block; Aligned when the block starts on an even address (Tlxgrm's blocks
// are 16-byte aligned), which lets the compiler vectorise the loads.
template <bool Aligned> std::uint16_t WordOf(const unsigned char* bytes, std::uint64_t k) {
    if constexpr (Aligned) {
        return reinterpret_cast<const std::uint16_t*>(bytes)[k];
    } else {
        std::uint16_t word;
        std::memcpy(&word, bytes + 2 * k, sizeof word);
        return word;
    }
}

// Converts n samples, one every Stride words from bytes, with the run tables.
template <int Stride, bool Aligned>
void ConvertRuns(const unsigned char* bytes, float* out, std::uint64_t n, const float* factor,
                 const std::int32_t* flip, int runLength) {
    for (std::uint64_t i = 0; i < n; i += std::uint64_t(runLength)) {
        const int length = int(std::min<std::uint64_t>(std::uint64_t(runLength), n - i));
        const unsigned char* p = bytes + 2 * Stride * i;
        float* o = out + i;
        for (int k = 0; k < length; ++k) {
            const std::uint16_t word = WordOf<Aligned>(p, std::uint64_t(Stride) * std::uint64_t(k));
            o[k] = factor[k] * float((std::int32_t(word) ^ flip[k]) - flip[k]);
        }
    }
}

// Converts count samples from sample `start` of the buffer into out.
void ConvertInput(const DrvAdcRecord& r, int productId, const BufferHeader& h, float* out,
                  std::uint64_t start, unsigned count) {
    const std::uint64_t stride = r.packedData == 1 ? 2 : 1;
    const std::uint64_t words = ReadableWordsOf(h);
    const std::uint64_t firstWord = start * stride;
    if (count == 0 || firstWord >= words) return;
    const std::uint64_t n =
        std::min<std::uint64_t>(count, (words - firstWord + stride - 1) / stride);

    ScanTable table;
    BuildScan(r, productId, table);
    const auto entries = std::uint64_t(table.entries);
    const std::uint64_t sequence = std::uint32_t(h.sequenceNumber);
    const std::uint64_t first = sequence * (words / stride) + start;
    const auto firstEntry = int(first % entries);
    const std::uint64_t wanted = std::min<std::uint64_t>(n, kRunMin);
    const int runLength = int((wanted + entries - 1) / entries * entries);
    float factor[kRunMax];
    std::int32_t flip[kRunMax];
    for (int k = 0, e = firstEntry; k < runLength; ++k) {
        factor[k] = table.factor[e];
        flip[k] = table.flip[e];
        if (++e == table.entries) e = 0;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(h.data) + 2 * firstWord;
    const bool aligned = reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::uint16_t) == 0;
    if (stride == 1 && aligned)
        ConvertRuns<1, true>(bytes, out, n, factor, flip, runLength);
    else if (stride == 1)
        ConvertRuns<1, false>(bytes, out, n, factor, flip, runLength);
    else if (aligned)
        ConvertRuns<2, true>(bytes, out, n, factor, flip, runLength);
    else
        ConvertRuns<2, false>(bytes, out, n, factor, flip, runLength);
}

// Truncation toward zero that saturates instead of overflowing (not a number gives 0).
std::int32_t Truncate(float value) {
    if (!(value == value)) return 0;
    if (value <= -kIntLimit) return INT32_MIN;
    if (value >= kIntLimit) return INT32_MAX;
    return std::int32_t(value);
}

// Turns count volts of values into output codes, bounded by the buffer's size. A value beyond
// the output's range gives the code at that end (a single value there is refused), never a
// code wrapped round to the other end.
void ConvertOutput(const DrvDacRecord& r, const BufferHeader& h, float* values, std::uint64_t start,
                   unsigned count) {
    const bool bipolar = r.dataOffset == kDrvDataOffsetBipolar;
    const float voltsPerCode = bipolar ? kDacVoltsBipolar : kDacVoltsUnipolar;
    const std::int32_t lowest = bipolar ? INT16_MIN : 0;
    const std::int32_t highest = bipolar ? INT16_MAX : UINT16_MAX;
    const std::uint64_t stride = r.packedData == 1 ? 2 : 1;
    const std::uint64_t words = WordsOf(h);
    std::uint64_t w = start * stride;
    for (unsigned i = 0; i < count && w < words; ++i, w += stride)
        values[i] = float(std::clamp(Truncate(values[i] / voltsPerCode), lowest, highest));
}

} // namespace

} // namespace qbx

using namespace qbx;

extern "C" {

int _DRV_DemuxData(int bh, int ld, BufferHeader* header, float* out, unsigned count) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    Analog* a = ld == vorn::kLdevAdc ? AnalogOf(*board, ld) : nullptr;
    if (!a) return QBXE_NOT_READY;
    if (!header || !header->data || (!out && count > 0)) return QBXE_NO_BUFFERS;
    ConvertInput(*a->adc, board->boardId, *header, out, 0, count);
    return 1;
}

int _DRV_DemuxDataSet(int bh, int ld, BufferHeader* header, float* values, int start,
                      unsigned count) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    if (AnalogSlot(ld) < 0) return QBXE_DEMUX_SET_DEVICE;
    Analog* a = AnalogOf(*board, ld);
    if (!a) return QBXE_NOT_READY;
    if (start < 0) return QBXE_BAD_START;
    if (!header || (!values && count > 0)) return QBXE_NO_BUFFERS;
    if (a->adc) {
        if (!header->data) return QBXE_NO_BUFFERS;
        ConvertInput(*a->adc, board->boardId, *header, values, std::uint64_t(start), count);
    } else {
        ConvertOutput(*a->dac, *header, values, std::uint64_t(start), count);
    }
    return 1;
}

} // extern "C"
