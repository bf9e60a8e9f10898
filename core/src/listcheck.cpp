// Checks over the ints of a list, taking every step-th value from index first: whether they
// run consecutively, and whether any differs from the first.
#include "devices.h"

namespace tlx {

int IsConsecutive(const int* values, int first, int step, int count) {
    if (!values || step <= 0 || count < step || first < 0) return TXE_LIST_CONSECUTIVE_BAD;
    for (int i = first + step; i < count; i += step)
        if (static_cast<long long>(values[i]) != static_cast<long long>(values[i - step]) + 1)
            return 0;
    return 1;
}

int AnyDiffers(const int* values, int first, int step, int count) {
    if (!values || step <= 0 || count < step || first < 0) return TXE_LIST_DIFFERS_BAD;
    for (int i = first + step; i < count; i += step)
        if (values[i] != values[first]) return 1;
    return 0;
}

} // namespace tlx
