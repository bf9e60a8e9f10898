// Kurvo's settings as it reads them from the registry, on any hive text: every section under
// Kurvo's key is read as the main window's and the log's settings (with the custom colours), as
// a plot panel's channel lists and Y range, and as a window placement; those of the first
// section are written into a section of their own and read again, and read back the same. The
// board choice is restored from the section "Tolix" (an environment file named "env.con" is one
// of the fuzzer's folder, with three boards).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "boardchoice.hpp"
#include "channelstyle.hpp"
#include "fuzzfile.h"
#include "kurvosettings.hpp"
#include "profile.hpp"
#include "sharedinfo.hpp"
#include "vornplat/numbers.h"
#include "vornplat/registry.h"

namespace {

using kurvo::KurvoProfile;

constexpr const char* kCopy = "FuzzCopy";
constexpr std::size_t kSections = 8;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Whether a text can be written back whole (the registry takes a value of at most 1 MiB).
bool Storable(const std::string& text) {
    return text.size() < vp::kRegMaxData;
}

void MainAndLogSettings(const std::string& section, bool writeBack) {
    kurvo::MainSettings first;
    first.Load(section);
    Check(!first.excelLogging);
    Check(first.timeStampInterval >= kurvo::kMinStampInterval &&
          first.timeStampInterval <= kurvo::kMaxStampInterval);
    if (!writeBack || !Storable(first.logFileName) || !Storable(first.snapshotFileName)) return;
    first.Save(kCopy);
    kurvo::MainSettings again;
    again.Load(kCopy);
    Check(again.logFileName == first.logFileName &&
          again.snapshotFileName == first.snapshotFileName && again.logging == first.logging &&
          again.timeStamping == first.timeStamping &&
          again.timeStampInterval == first.timeStampInterval &&
          again.logFileFormat == first.logFileFormat && again.customColors == first.customColors &&
          again.forceContinuousCycle == first.forceContinuousCycle);
}

bool SameStyles(const kurvo::ChannelStyles& a, const kurvo::ChannelStyles& b) {
    for (std::size_t c = 0; c < a.size(); ++c)
        if (a[c].color != b[c].color || a[c].thickness != b[c].thickness ||
            a[c].symbol != b[c].symbol || a[c].lineStyle != b[c].lineStyle ||
            a[c].selected != b[c].selected)
            return false;
    return true;
}

constexpr const char* kListKeys[] = {"ChanColor", "ChanThick", "ChanSymbol", "ChanStyle",
                                     "ChanShow"};

kurvo::ChannelLists ReadLists(const std::string& section) {
    std::string texts[5];
    for (int i = 0; i < 5; ++i)
        texts[i] = KurvoProfile::GetString(section, kListKeys[i], "");
    return {texts[0], texts[1], texts[2], texts[3], texts[4]};
}

void ChannelLists(const std::string& section, bool writeBack) {
    kurvo::ChannelStyles first{};
    kurvo::SetDefaultStyles(first);
    kurvo::ApplyChannelLists(ReadLists(section), first);
    if (!writeBack) return;
    const kurvo::ChannelLists written = kurvo::ChannelListsOf(first);
    const std::string texts[5] = {written.color, written.thick, written.symbol, written.style,
                                  written.show};
    for (int i = 0; i < 5; ++i)
        KurvoProfile::WriteString(kCopy, kListKeys[i], texts[i]);
    kurvo::ChannelStyles again{};
    kurvo::SetDefaultStyles(again);
    kurvo::ApplyChannelLists(ReadLists(kCopy), again);
    Check(SameStyles(first, again));
    kurvo::NumberPlottedChannels(again);
    kurvo::DefaultPlotTitle(again);
}

// The Y range as a plot panel keeps it: read as a number (the chart takes only a finite one),
// written with six decimals.
void YRange(const std::string& section, bool writeBack) {
    for (const char* key : {"YDisplayMax", "YDisplayMin"}) {
        const std::string text = KurvoProfile::GetString(section, key, "10.0");
        const double value = vp::ParseDouble(text.c_str());
        if (!writeBack || !std::isfinite(value)) continue;
        const std::string written = kurvo::FormatFixed(value, 0, 6);
        KurvoProfile::WriteString(kCopy, key, written);
        const std::string back = KurvoProfile::GetString(kCopy, key, "");
        Check(kurvo::FormatFixed(vp::ParseDouble(back.c_str()), 0, 6) == written);
    }
    kurvo::DefaultYTitle(kurvo::ValidScale(KurvoProfile::GetInt(section, "Scale", 0)));
}

void Placement(const std::string& section, bool writeBack) {
    for (const char* key : {"CX", "CY", "X", "Y", "Max"}) {
        const int value = KurvoProfile::GetInt(section, key, 0);
        if (!writeBack) continue;
        KurvoProfile::WriteInt(kCopy, key, value);
        Check(KurvoProfile::GetInt(kCopy, key, ~value) == value);
    }
}

void BoardChoice(const std::string& sharedName) {
    kurvo::BoardChoice choice(false, sharedName);
    const auto restored = choice.OpenPreviousCon();
    Check(restored.haveFile == !choice.EnvPath().empty());
    Check(choice.Board() == -1 || choice.IsListed(choice.Board()));
    Check(choice.Board() == -1 || choice.Shared().InUse(choice.Board()));
    choice.SummaryText();
    std::vector<std::string> gains;
    choice.GetGainList(&gains);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzzfile::Folder();
    std::filesystem::create_directories(folder + "/registry");
    ::setenv("VORN_WINDIR", folder.c_str(), 1);
    ::setenv("VORN_REGISTRY", (folder + "/registry").c_str(), 1);
    fuzzfile::Write("env.con", "[Environment]\nBoardIniFile=board.ini\n[Board0]\nBoardID=0\n"
                               "BoardName=Doz7201OD\n[Board1]\nBoardID=1\nBoardName=Other\n"
                               "[Board2]\nBoardID=2\nBoardName=Zar7204AV-V\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfile::Write("registry/HKEY_CURRENT_USER.hive", fuzzfile::Text(data, size));
    vp::RegFlushCache();
    std::vector<std::string> sections;
    vp::RegEnumSubkeys(vp::RegHive::CurrentUser, KurvoProfile::kRootKey, &sections);
    if (sections.size() > kSections) sections.resize(kSections);
    // Reads first, while the hive is read once and then served from the cache; every write
    // rewrites the hive and makes it to be read again, so only one section is written back.
    for (const std::string& section : sections) {
        MainAndLogSettings(section, false);
        ChannelLists(section, false);
        YRange(section, false);
        Placement(section, false);
    }
    BoardChoice("_Vorn Fuzz " + std::to_string(::getpid()) + "_");
    if (!sections.empty() && sections.front() != kCopy) {
        MainAndLogSettings(sections.front(), true);
        ChannelLists(sections.front(), true);
        YRange(sections.front(), true);
        Placement(sections.front(), true);
    }
    return 0;
}
