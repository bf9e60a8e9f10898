// Reading capabilities files, and what the INI parse cache saves.
//
// A full read of a sample capabilities file (the board sections, the five sub-section lists and
// every device section they name) is timed with the file parsed once (warm) and with the cache
// dropped before every read (cold). The cache benchmarks then show that N lookups in one file
// cost about one parse plus N lookups, where without the cache each lookup would parse again.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "caps.h"
#include "testutil.h"
#include "vornplat/profile.h"

namespace {

// A copy of a sample file in a folder of its own, dated in the past: the cache does not trust
// the parse of a file that changed in the last moments.
class SampleFile {
  public:
    explicit SampleFile(const std::string& model) {
        path_ = dir_.Write(model + ".cap",
                           vt::ReadFile(std::string(VORN_SAMPLES_DIR) + "/" + model + ".cap"));
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, path_.c_str(), times, 0);
    }
    const char* path() const { return path_.c_str(); }

  private:
    vt::TempDir dir_;
    std::string path_;
};

const SampleFile& Doz7201() {
    static const SampleFile file("Doz7201OD");
    return file;
}

// Everything the environment load reads from one board's file; the number of device sections.
int ReadWholeFile(const char* file) {
    tlx::BoardCaps board{};
    if (tlx::ReadBoardCaps(&board, file) != 1) return -1;
    const char* keys[] = {"AdcSubSectionSupported", "DacSubSectionSupported",
                          "DinSubSectionSupported", "DotSubSectionSupported",
                          "CtrSubSectionSupported"};
    int devices = 0;
    for (int k = 0; k < 5; ++k) {
        int status = 0;
        tlx::SelEntry* list = tlx::ReadSelList("Board", keys[k], file, &status);
        for (const tlx::SelEntry* e = list; e; e = e->next, ++devices) {
            int rc = 0;
            if (k == 0) {
                tlx::AdcCaps caps{};
                rc = tlx::ReadAdcCaps(&caps, e->name, file);
                tlx::FreeAdcCapsLists(&caps);
            } else if (k == 1) {
                tlx::DacCaps caps{};
                rc = tlx::ReadDacCaps(&caps, e->name, file);
                tlx::FreeDacCapsLists(&caps);
            } else if (k < 4) {
                tlx::DioCaps caps{};
                rc = tlx::ReadDioCaps(&caps, e->name, file);
                tlx::FreeDioCapsLists(&caps);
            } else {
                tlx::CtrCaps caps{};
                rc = tlx::ReadCtrCaps(&caps, e->name, file);
                tlx::FreeCtrCapsLists(&caps);
            }
            if (rc != 1) devices = -1000;
        }
        tlx::FreeSelList(list);
    }
    return devices;
}

void BM_FullCapsFile_Warm(benchmark::State& state) {
    const char* file = Doz7201().path();
    vp::ProfileFlushCache();
    if (ReadWholeFile(file) != 15) state.SkipWithError("sample file does not load");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWholeFile(file));
}
BENCHMARK(BM_FullCapsFile_Warm)->Unit(benchmark::kMicrosecond);

void BM_FullCapsFile_Cold(benchmark::State& state) {
    const char* file = Doz7201().path();
    for (auto _ : state) {
        vp::ProfileFlushCache();
        benchmark::DoNotOptimize(ReadWholeFile(file));
    }
}
BENCHMARK(BM_FullCapsFile_Cold)->Unit(benchmark::kMicrosecond);

// The keys of the file's analog-input section, looked up in turn.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& kv : vp::ProfileSectionValues("ADC0", Doz7201().path()))
            k.push_back(kv.first);
        return k;
    }();
    return keys;
}

// N lookups: cold drops the cache once before them (one parse), uncached before each.
void Lookups(benchmark::State& state, bool flushEach) {
    const char* file = Doz7201().path();
    const std::vector<std::string>& keys = Keys();
    const auto n = std::size_t(state.range(0));
    char value[80];
    for (auto _ : state) {
        vp::ProfileFlushCache();
        for (std::size_t i = 0; i < n; ++i) {
            if (flushEach) vp::ProfileFlushCache();
            benchmark::DoNotOptimize(vp::ProfileGetString("ADC0", keys[i % keys.size()].c_str(), "",
                                                          value, sizeof value, file));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ProfileLookups_OneParse(benchmark::State& state) {
    Lookups(state, false);
}
void BM_ProfileLookups_ParseEach(benchmark::State& state) {
    Lookups(state, true);
}
BENCHMARK(BM_ProfileLookups_OneParse)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ProfileLookups_ParseEach)->Arg(1)->Arg(10)->Arg(100);

// One lookup in a parse that is cached already.
void BM_ProfileLookup_Warm(benchmark::State& state) {
    const char* file = Doz7201().path();
    char value[80];
    vp::ProfileGetString("ADC0", "MaxEndChan", "", value, sizeof value, file);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            vp::ProfileGetString("ADC0", "MaxEndChan", "", value, sizeof value, file));
}
BENCHMARK(BM_ProfileLookup_Warm);

} // namespace

BENCHMARK_MAIN();
