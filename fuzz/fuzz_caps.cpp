// The capabilities readers on an arbitrary file: the board sections, every device section that
// the sub-section lists name, and the usual section names.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "caps.h"
#include "fuzzfile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Reads section as a device of kind k (0 ADC, 1 DAC, 2 DIN/DOT, 3 CTR) and frees its lists.
void ReadDevice(int k, const char* section, const char* file) {
    int rc = 0;
    switch (k) {
    case 0: {
        tlx::AdcCaps caps{};
        rc = tlx::ReadAdcCaps(&caps, section, file);
        tlx::FreeAdcCapsLists(&caps);
        break;
    }
    case 1: {
        tlx::DacCaps caps{};
        rc = tlx::ReadDacCaps(&caps, section, file);
        tlx::FreeDacCapsLists(&caps);
        break;
    }
    case 2: {
        tlx::DioCaps caps{};
        rc = tlx::ReadDioCaps(&caps, section, file);
        tlx::FreeDioCapsLists(&caps);
        break;
    }
    default: {
        tlx::CtrCaps caps{};
        rc = tlx::ReadCtrCaps(&caps, section, file);
        tlx::FreeCtrCapsLists(&caps);
        break;
    }
    }
    Check(rc == 1 || (rc <= -2000 && rc >= -2403));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzfile::Write("in.cap", fuzzfile::Text(data, size));
    const char* f = file.c_str();

    tlx::BoardCaps board{};
    int rc = tlx::ReadBoardCaps(&board, f);
    Check(rc == 1 || (rc <= -2000 && rc >= -2403));

    const char* lists[] = {"AdcSubSectionSupported", "DacSubSectionSupported",
                           "DinSubSectionSupported", "DotSubSectionSupported",
                           "CtrSubSectionSupported"};
    const int kinds[] = {0, 1, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        int status = 0;
        tlx::SelEntry* list = tlx::ReadSelList("Board", lists[i], f, &status);
        int n = 0;
        for (const tlx::SelEntry* e = list; e && n < 8; e = e->next, ++n)
            ReadDevice(kinds[i], e->name, f);
        tlx::FreeSelList(list);
    }
    const char* sections[] = {"ADC0", "DAC0", "DIN0", "CTR0"};
    for (int k = 0; k < 4; ++k)
        ReadDevice(k, sections[k], f);
    return 0;
}
