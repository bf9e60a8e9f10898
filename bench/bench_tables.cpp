// The cost of the board and device tables: loading (and releasing) an environment of 1 to 16
// boards, and allocating (and releasing) 64 to 1024 logical devices spread over 16 boards,
// each with its own section in a board initialization file of 1024 sections. Both should grow
// linearly: the fitted complexity is printed as O(N) with its RMS, and the per-board and
// per-device times (items) should stay flat across the arguments.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "testutil.h"
#include "tlxcore.h"

namespace {

constexpr int kBoards = 16;
constexpr int kDevicesPerBoard = 64;

std::string DeviceName(int n) {
    return "ADC" + std::to_string(n);
}

// A Windows directory holding the board's capabilities (64 analog inputs), one environment
// file per board count and the board initialization file, all dated in the past so that the
// profile reader may trust its cache.
class Tables {
  public:
    Tables() {
        setenv("VORN_WINDIR", dir_.path().c_str(), 1);
        std::string caps =
            "[Caps]\nCapsVersionNumber=1.0\n[Board]\nManufacturer=Vorn\n"
            "ModelString=Bench\nMfgProductId=7201\nBaseAddressSelectMethod=Plug&Play\n";
        for (int n = 0; n < kDevicesPerBoard; ++n)
            caps +=
                "AdcSubSectionSupported" + std::to_string(n) + "=" + DeviceName(n) + ", 0, fixed\n";
        caps += "[Driver]\nDriverVersionNumber=1.0\nDevDrvName=libqbx72drv.so\n";
        for (int n = 0; n < kDevicesPerBoard; ++n)
            caps +=
                "[" + DeviceName(n) +
                "]\nDataTransferMethodSel0=DMA, 2, software\nCycleModeSel0=SINGLE, 1, software\n"
                "GainSel0=x1, 1, software\nMinStartChan=0\nMaxEndChan=15\nBufferSupport=YES\n"
                "MinBuffers=1\nMaxBuffers=-1\nMinBufferSize=256\nMaxBufferSize=-1\n";
        Age(dir_.Write("bench.cap", caps));

        for (int boards = 1; boards <= kBoards; boards *= 2) {
            std::string env = "[Environment]\nEnvString=bench\nBoardIniFile=bench.ini\n";
            for (int b = 0; b < boards; ++b)
                env += "[Board" + std::to_string(b) + "]\nBoardID=" + std::to_string(b) +
                       "\nBoardCapsFile=bench.cap\nDeviceDrvPath=./"
                       "\nDeviceSystemDrv=\\\\.\\vorndm32\n";
            Age(dir_.Write(EnvFile(boards), env));
        }

        std::string ini;
        for (int d = 0; d < kBoards * kDevicesPerBoard; ++d)
            ini += "[LogicalDevice" + std::to_string(d) +
                   "]\nBoardID=" + std::to_string(d / kDevicesPerBoard) +
                   "\nDeviceType=" + DeviceName(d % kDevicesPerBoard) +
                   "\nNumOfBuffers=4\nBufferSize=1024\nChannelList0=0(x1),1(x1),2(x1),3(x1)\n"
                   "CycleMode=SINGLE\nErrorLogging=NO\n";
        Age(dir_.Write("bench.ini", ini));
    }

    static std::string EnvFile(int boards) { return "bench" + std::to_string(boards) + ".con"; }

  private:
    static void Age(const std::string& path) {
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    vt::TempDir dir_;
};

const Tables& Fixture() {
    static const Tables tables;
    return tables;
}

void BM_LoadEnvironment(benchmark::State& state) {
    Fixture();
    const int boards = static_cast<int>(state.range(0));
    const std::string file = Tables::EnvFile(boards);
    for (auto _ : state) {
        if (TX_LoadEnvironment(file.c_str()) != 1) state.SkipWithError("load failed");
        TX_ReleaseEnvironment();
    }
    state.SetItemsProcessed(state.iterations() * boards);
    state.SetComplexityN(boards);
}
BENCHMARK(BM_LoadEnvironment)->RangeMultiplier(2)->Range(1, kBoards)->Complexity(benchmark::oN);

void BM_AllocateDevices(benchmark::State& state) {
    Fixture();
    const int devices = static_cast<int>(state.range(0));
    if (TX_LoadEnvironment(Tables::EnvFile(kBoards).c_str()) != 1) {
        state.SkipWithError("load failed");
        return;
    }
    std::string names[kDevicesPerBoard];
    for (int n = 0; n < kDevicesPerBoard; ++n)
        names[n] = DeviceName(n);
    for (auto _ : state) {
        for (int d = 0; d < devices; ++d)
            if (TX_AllocateDevice(names[d % kDevicesPerBoard].c_str(), d / kDevicesPerBoard) != d)
                state.SkipWithError("allocation failed");
        for (int d = 0; d < devices; ++d)
            TX_ReleaseDevice(d);
    }
    TX_ReleaseEnvironment();
    state.SetItemsProcessed(state.iterations() * devices);
    state.SetComplexityN(devices);
}
BENCHMARK(BM_AllocateDevices)
    ->RangeMultiplier(2)
    ->Range(kDevicesPerBoard, kBoards* kDevicesPerBoard)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
