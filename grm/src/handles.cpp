// Device handles: the lowest free id of 0..1023, kept as a bit set of 16 words so that the
// search is a count of trailing ones per word.
#include <bit>
#include <cstdint>
#include <mutex>

#include "tlxgrm.h"

namespace {

constexpr int kWordBits = 64;
constexpr int kWords = TLXGRM_MAX_HANDLES / kWordBits;
static_assert(TLXGRM_MAX_HANDLES % kWordBits == 0);

std::mutex gHandleMutex;
std::uint64_t gTaken[kWords];

} // namespace

extern "C" {

int _ZOD_AllocHld(void) {
    std::lock_guard lock(gHandleMutex);
    for (int w = 0; w < kWords; ++w) {
        if (gTaken[w] == ~std::uint64_t{0}) continue;
        int bit = std::countr_one(gTaken[w]);
        gTaken[w] |= std::uint64_t{1} << bit;
        return w * kWordBits + bit;
    }
    return -1;
}

int _ZOD_FreeHld(int handle) {
    if (handle < 0 || handle >= TLXGRM_MAX_HANDLES) return 0;
    std::uint64_t mask = std::uint64_t{1} << (handle % kWordBits);
    std::lock_guard lock(gHandleMutex);
    std::uint64_t& word = gTaken[handle / kWordBits];
    if (!(word & mask)) return 0;
    word &= ~mask;
    return 1;
}

int _ZOD_FreeAllHld(void) {
    std::lock_guard lock(gHandleMutex);
    int freed = 0;
    for (std::uint64_t& word : gTaken) {
        freed += std::popcount(word);
        word = 0;
    }
    return freed;
}

} // extern "C"
