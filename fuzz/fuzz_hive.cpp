// The registry's hive reader on arbitrary text, and its writer: the keys and values a text
// reads as are written so that they read back the same, and written again give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzfile.h"
#include "regstore.h"

namespace {

using vp::detail::RegKey;

void Check(bool ok) {
    if (!ok) std::abort();
}

bool SameTree(const RegKey& a, const RegKey& b) {
    if (a.name != b.name || a.values.size() != b.values.size() ||
        a.subkeys.size() != b.subkeys.size())
        return false;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const auto &x = a.values[i], &y = b.values[i];
        if (x.name != y.name || x.type != y.type || x.data != y.data) return false;
    }
    for (auto ia = a.subkeys.begin(), ib = b.subkeys.begin(); ia != a.subkeys.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameTree(*ia->second, *ib->second)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = vp::detail::ParseHive(fuzzfile::Text(data, size));
    const std::string written = vp::detail::FormatHive(*first);
    const auto again = vp::detail::ParseHive(written);
    Check(SameTree(*first, *again));
    Check(vp::detail::FormatHive(*again) == written);
    return 0;
}
