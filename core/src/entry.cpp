// The library's entry point: it only counts attaches, so that loading Tlxcore reads nothing
// and unloading it releases nothing.
#include <atomic>

namespace tlx {

std::atomic<int> gProcessAttaches{0};

namespace {
[[gnu::constructor]] void OnLoad() { gProcessAttaches.fetch_add(1, std::memory_order_relaxed); }
[[gnu::destructor]] void OnUnload() { gProcessAttaches.fetch_sub(1, std::memory_order_relaxed); }
} // namespace

} // namespace tlx
