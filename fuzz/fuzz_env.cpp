// The environment file and the board initialization file through the core library: the input
// holds the two files (parted by a line "%%"), named "in.con" and "in.ini" in the Windows
// directory, where the samples' capabilities files lie as well. The environment is loaded and
// every kind of logical device allocated on the first boards and released again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzfile.h"
#include "tlxcore.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const char* const kSampleCaps[] = {"Doz7201OD.cap", "Rer7200UD.cap", "Zar7204AV-V.cap"};
const char* const kDevices[] = {"ADC0", "DAC0", "DAC1", "DIN0", "DIN3", "DOT0", "CTR0", "CTR1",
                                "XADC0", "adc0", "ADC"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("VORN_WINDIR", fuzzfile::Folder().c_str(), 1);
    for (const char* caps : kSampleCaps)
        fuzzfile::CopySample(VORN_SAMPLES_DIR, caps);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzzfile::Parts(data, size, 2);
    fuzzfile::Write("in.con", parts[0]);
    fuzzfile::Write("in.ini", parts[1]);
    const int loaded = TX_LoadEnvironment("in.con");
    Check(loaded == 1 || loaded < 0);
    if (loaded != 1) return 0;
    for (int board = 0; board < 3; ++board) {
        for (const char* name : kDevices) {
            const int handle = TX_AllocateDevice(name, board);
            Check(handle < 1024);
            if (handle >= 0) Check(TX_ReleaseDevice(handle) == handle);
        }
    }
    Check(TX_ReleaseEnvironment() == 1);
    return 0;
}
