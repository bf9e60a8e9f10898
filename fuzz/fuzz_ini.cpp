// The private-profile reader and writer on arbitrary file contents: every section and key the
// listing functions report reads back the same through the lookups, and a written key reads
// back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzfile.h"
#include "vornplat/profile.h"

namespace {

bool Lookable(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzfile::Write("in.ini", fuzzfile::Text(data, size));
    const char* f = file.c_str();
    const char* def = "\x01";

    char small[8];
    char field[80];
    vp::ProfileGetString("Board", "BoardID", def, small, sizeof small, f);
    vp::ProfileGetString("Board0", "BoardCapsFile", "", field, sizeof field, f);

    int sections = 0;
    for (const std::string& section : vp::ProfileSectionNames(f)) {
        if (++sections > 16) break;
        if (!Lookable(section)) continue;
        Check(vp::ProfileHasSection(section.c_str(), f));
        int keys = 0;
        for (const auto& [key, value] : vp::ProfileSectionValues(section.c_str(), f)) {
            if (++keys > 32) break;
            if (!Lookable(key)) continue;
            std::string got = vp::ProfileGet(section.c_str(), key.c_str(), def, f);
            std::string want = value.empty() ? def : value;
            Check(got == want);
            int n = vp::ProfileGetString(section.c_str(), key.c_str(), def, field, sizeof field, f);
            Check(n >= 0 && n < int(sizeof field) && field[n] == '\0');
            Check(want.compare(0, std::size_t(n), field, std::size_t(n)) == 0);
        }
    }

    // A write into any file reads back. Deletes remove the first occurrence of a key or section
    // only (a later duplicate then shows), so they are only run, not checked.
    if (vp::ProfileWriteString("FuzzSection", "FuzzKey", "v a l", f)) {
        Check(vp::ProfileGet("FuzzSection", "FuzzKey", "", f) == "v a l");
        Check(vp::ProfileWriteString("FuzzSection", "FuzzKey", nullptr, f));
        Check(vp::ProfileWriteString("FuzzSection", nullptr, nullptr, f));
        vp::ProfileSectionNames(f);
    }
    return 0;
}
