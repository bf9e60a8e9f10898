// The cost of a start and of returning buffers, with the fake board driver (libfakedrv_full.so,
// built with the tests) so that only the library's own work is timed. A start re-arms every
// buffer of the list first, so it grows with the number of buffers; returning every buffer of
// a cycle one by one must grow no faster than the cycle: the fitted complexity is printed as
// O(N) with its RMS, and the time per buffer (items) should stay flat across the arguments.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "testutil.h"
#include "tlxcore.h"

namespace {

// A Windows directory holding one board whose analog input may have any number of buffers.
class Board {
  public:
    Board() {
        setenv("VORN_WINDIR", dir_.path().c_str(), 1);
        unsetenv("VORN_FAKEDRV_LOG"); // the fake driver writes no log
        dir_.Write("bench.cap",
                   "[Caps]\nCapsVersionNumber=1.0\n"
                   "[Board]\nManufacturer=Vorn\nModelString=Bench\nMfgProductId=7201\n"
                   "BaseAddressSelectMethod=Plug&Play\nAdcSubSectionSupported0=ADC0, 0, fixed\n"
                   "[Driver]\nDriverVersionNumber=1.0\nDevDrvName=libfakedrv_full.so\n"
                   "[ADC0]\nDataTransferMethodSel0=DMA, 2, software\n"
                   "CycleModeSel0=CONTINUOUS_CYCLE, 2, software\n"
                   "BufferNotificationMethodSel0=POST_MESSAGE, 2, software\n"
                   "GainSel0=x1, 1, software\nMinStartChan=0\nMaxEndChan=15\nBytesPerSample=2\n"
                   "BufferSupport=YES\nMinBuffers=2\nMaxBuffers=-1\nMinBufferSize=16\n"
                   "MaxBufferSize=-1\n");
        dir_.Write("bench.ini", "");
        env_ = dir_.Write("bench.con",
                          "[Environment]\nEnvString=bench\nBoardIniFile=bench.ini\n"
                          "[Board0]\nBoardID=0\nBoardCapsFile=bench.cap\nDeviceDrvPath=./\n"
                          "DeviceSystemDrv=\\\\.\\vorndm32\n");
    }
    const std::string& env() const { return env_; }

  private:
    vt::TempDir dir_;
    std::string env_;
};

// An initialised analog input with buffers of 256 samples, or -1.
int ReadyDevice(int buffers) {
    static const Board board;
    if (TX_LoadEnvironment(board.env().c_str()) != 1) return -1;
    int handle = TX_AllocateDevice("ADC0", 0);
    if (handle < 0 || TX_SetNumOfBuffers(handle, buffers) != 1 ||
        TX_SetBufferSize(handle, 256) != 1 || TX_InitDevice(handle) != 1)
        return -1;
    return handle;
}

void BM_StartDevice(benchmark::State& state) {
    const int buffers = static_cast<int>(state.range(0));
    const int handle = ReadyDevice(buffers);
    if (handle < 0) {
        state.SkipWithError("no device (is libfakedrv_full.so built?)");
        TX_ReleaseEnvironment();
        return;
    }
    for (auto _ : state)
        if (TX_StartDevice(handle) != 1) state.SkipWithError("start failed");
    TX_ReleaseEnvironment();
    state.SetItemsProcessed(state.iterations() * buffers);
    state.SetComplexityN(buffers);
}
BENCHMARK(BM_StartDevice)->Arg(2)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// Every buffer of the list returned one by one, as an application does over one cycle.
void BM_ClearBufferDoneFlagCycle(benchmark::State& state) {
    const int buffers = static_cast<int>(state.range(0));
    const int handle = ReadyDevice(buffers);
    if (handle < 0) {
        state.SkipWithError("no device (is libfakedrv_full.so built?)");
        TX_ReleaseEnvironment();
        return;
    }
    for (auto _ : state)
        for (int n = 0; n < buffers; ++n)
            if (TX_ClearBufferDoneFlag(handle, n) != 1) state.SkipWithError("re-arm failed");
    TX_ReleaseEnvironment();
    state.SetItemsProcessed(state.iterations() * buffers);
    state.SetComplexityN(buffers);
}
BENCHMARK(BM_ClearBufferDoneFlagCycle)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
