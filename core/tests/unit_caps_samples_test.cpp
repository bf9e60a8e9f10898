// The sample capabilities files: each loads whole (board and every device it lists), and offers
// only what the 7200-series board driver serves for each logical device.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "caps.h"
#include "tlxcore_errors.h"

namespace {

namespace fs = std::filesystem;

// Reads each sample file the way a program would: first the board, then the sub-section lists in
// its [Board] section, then each device section those lists name, with a check function per kind
// of device. The model names steer the expectations. Characters 3 to 6 are the product number, and
// a -V ending marks a model without analog outputs. A model added here needs a .cap file of the
// same name, and the reverse holds too, because the last test compares the counts.
const char* const kModels[] = {"Rer7200UD",   "Doz7201OD",   "Ruv7202ER",
                               "Zid7203UZ",   "Zar7204AV",   "Doz7201OD-V",
                               "Ruv7202ER-V", "Zid7203UZ-V", "Zar7204AV-V"};

// Keeps the order of the list, which the exact comparisons below depend on. A null list gives an
// empty vector.
std::vector<int> Codes(const tlx::SelEntry* list) {
    std::vector<int> codes;
    for (; list; list = list->next)
        codes.push_back(list->code);
    return codes;
}

// Sets an upper bound and no more: a list may hold fewer codes than allowed, and an empty or null
// list passes. Where a list must exist, a separate check says so.
bool Within(const tlx::SelEntry* list, const std::set<int>& allowed) {
    for (int code : Codes(list))
        if (!allowed.count(code)) return false;
    return true;
}

// The sub-section list of one kind: the entries' names and codes.
std::vector<std::pair<std::string, int>> SubSections(const std::string& file, const char* key) {
    int status = 0;
    // The entries are copied out as strings and numbers, because the list is freed before the
    // function returns.
    tlx::SelEntry* list = tlx::ReadSelList("Board", key, file.c_str(), &status);
    EXPECT_GE(status, 0) << key;
    std::vector<std::pair<std::string, int>> out;
    for (const tlx::SelEntry* e = list; e; e = e->next)
        out.emplace_back(e->name, e->code);
    tlx::FreeSelList(list);
    return out;
}

// Drops the names, so that a whole group can be compared with the expected device numbers in file
// order.
std::vector<int> CodesOf(const std::vector<std::pair<std::string, int>>& entries) {
    std::vector<int> codes;
    for (const auto& e : entries)
        codes.push_back(e.second);
    return codes;
}

// Lists whose setting the board driver does not export for any device of the series.
template <class Rec> void ExpectNoUnservedLists(const Rec& caps) {
    // A template because the input, output and digital records are separate types that share these
    // field names. Counter records are not passed here.
    EXPECT_EQ(caps.DmaChanSel, nullptr);
    EXPECT_EQ(caps.IrqLevelSel, nullptr);
    EXPECT_EQ(caps.ClockModeSel, nullptr);
    EXPECT_EQ(caps.ClockSourceSignalSel, nullptr);
    EXPECT_EQ(caps.HandShakeSel, nullptr);
    EXPECT_EQ(caps.PortResolutionSel, nullptr);
    EXPECT_EQ(caps.ExpPanelSel, nullptr);
}

// The ASSERT lines leave this function only, so the caller goes on with the next device after a
// failure.
void CheckAdc(const std::string& file, const std::string& section, int productId) {
    tlx::AdcCaps caps{};
    ASSERT_EQ(tlx::ReadAdcCaps(&caps, section.c_str(), file.c_str()), 1);
    ExpectNoUnservedLists(caps);
    EXPECT_EQ(caps.SignalPathSel, nullptr);
    EXPECT_EQ(caps.DataCodeSel, nullptr);
    EXPECT_EQ(caps.DataSpanSel, nullptr);
    EXPECT_EQ(caps.DataRangeSel, nullptr);
    EXPECT_EQ(caps.FilterTypeSel, nullptr);
    // An empty cold-junction list is refused by the driver, and without a board
    // initialization section the list is empty.
    EXPECT_EQ(caps.TcSel, nullptr);
    // Input configurations and data offsets go per channel only.
    EXPECT_EQ(caps.ArbInputConfig, 1);
    // This flag and the one above must be 1: they tell a program that the setting may differ
    // between channels.
    EXPECT_EQ(caps.ArbDataOffset, 1);
    EXPECT_TRUE(Within(caps.InputConfigSel, {200, 210, 220}));
    EXPECT_TRUE(Within(caps.DataOffsetSel, {1800, 1801}));
    EXPECT_TRUE(Within(caps.BufferNotificationMethodSel, {2, 3, 4}));
    EXPECT_TRUE(Within(caps.ClockSourceSel, {1200, 1210, 1220, 1221}));
    EXPECT_TRUE(Within(caps.DataTransferMethodSel, {1, 2}));
    EXPECT_TRUE(Within(caps.CycleModeSel, {1, 2}));
    // The 7200's channel list holds channels alone; the others give each channel a gain.
    if (productId == 7200) {
        // For this model the list must be absent, not merely short.
        EXPECT_EQ(caps.GainSel, nullptr);
    } else {
        // 7202 and 7204 have decimal gains, 7201 and 7203 binary ones. A set iterates in ascending
        // order, so the comparison below demands the full list in rising order: 1, 2, 8, 4 would
        // fail.
        std::set<int> gains = (productId == 7202 || productId == 7204)
                                  ? std::set<int>{1, 10, 100, 1000}
                                  : std::set<int>{1, 2, 4, 8};
        EXPECT_EQ(Codes(caps.GainSel), std::vector<int>(gains.begin(), gains.end()));
    }
    EXPECT_EQ(caps.MinStartChan, 0);
    // These are channel numbers counted from 0, so 7 means 8 channels and 127 means 128.
    EXPECT_EQ(caps.MaxEndChan, productId == 7200 ? 7 : 127);
    // 65535 is sixteen set bits, for 7203 and 7204; 4095 is twelve, for the lower numbers. Both
    // fit the 2 bytes per sample checked below.
    EXPECT_EQ(caps.DataMask, productId >= 7203 ? 65535 : 4095);
    // The defaults must initialise: no gate source that conflicts with the first trigger
    // mode, and no continuous cycle over a single buffer.
    ASSERT_NE(caps.TrigModeSel, nullptr);
    // Both lists are optional to the reader, so they must be proved non-null before their first
    // entries are looked at.
    ASSERT_NE(caps.GateSrcSel, nullptr);
    EXPECT_EQ(caps.TrigModeSel->code, 0);
    EXPECT_EQ(caps.GateSrcSel->code, 0);
    // Needs no null check: a read that returned 1 has at least one cycle mode, as that list is
    // required.
    EXPECT_NE(caps.CycleModeSel->code, 2);
    // Keeps the smallest sample count within the smallest buffer the file allows.
    EXPECT_LE(caps.MinPostSampleCounts, caps.MinBufferSize);
    EXPECT_EQ(caps.BytesPerSample, 2);
    EXPECT_EQ(caps.BufferSupport, 1);
    tlx::FreeAdcCapsLists(&caps);
}

// Takes the logical device number because the two outputs differ: 16 may offer triggers and gates,
// 17 may not.
void CheckDac(const std::string& file, const std::string& section, int ldev) {
    tlx::DacCaps caps{};
    ASSERT_EQ(tlx::ReadDacCaps(&caps, section.c_str(), file.c_str()), 1);
    ExpectNoUnservedLists(caps);
    EXPECT_EQ(caps.OutputConfigSel, nullptr);
    EXPECT_EQ(caps.SignalPathSel, nullptr);
    EXPECT_EQ(caps.GainSel, nullptr);
    EXPECT_EQ(caps.MinStartChan, -1); // no channel list on an output
    // -1 is what the reader stores for an absent key, so the sample files must leave this one out.
    EXPECT_EQ(caps.MinPostSampleCounts, -1);
    // Outputs may offer code 5 as well, which the analog input check does not allow.
    EXPECT_TRUE(Within(caps.BufferNotificationMethodSel, {2, 3, 4, 5}));
    EXPECT_TRUE(Within(caps.DataOffsetSel, {1800, 1801}));
    // Holds for both outputs: 17 lacks the clock output but still needs a clock source.
    EXPECT_NE(caps.ClockSourceSel, nullptr);
    if (ldev == 17) { // output 1 has no clock output, trigger or gate
        EXPECT_EQ(caps.ClockOutputSel, nullptr);
        EXPECT_EQ(caps.TrigModeSel, nullptr);
        EXPECT_EQ(caps.TrigSrcSel, nullptr);
        EXPECT_EQ(caps.TrigSrcSignalSel, nullptr);
        EXPECT_EQ(caps.TrigOutputSel, nullptr);
        EXPECT_EQ(caps.GateSrcSel, nullptr);
    }
    EXPECT_EQ(caps.BytesPerSample, 2);
    EXPECT_EQ(caps.BufferSupport, 1);
    tlx::FreeDacCapsLists(&caps);
}

// Serves the digital inputs and the digital outputs alike, as both are read into the same record
// type.
void CheckDio(const std::string& file, const std::string& section) {
    tlx::DioCaps caps{};
    ASSERT_EQ(tlx::ReadDioCaps(&caps, section.c_str(), file.c_str()), 1);
    ExpectNoUnservedLists(caps);
    EXPECT_EQ(caps.InputConfigSel, nullptr);
    EXPECT_EQ(caps.OutputConfigSel, nullptr);
    // Ports are neither clocked, triggered nor gated, take no channel list and no buffers.
    EXPECT_EQ(caps.ClockSourceSel, nullptr);
    EXPECT_EQ(caps.TrigModeSel, nullptr);
    EXPECT_EQ(caps.TrigSrcSel, nullptr);
    EXPECT_EQ(caps.TrigSrcSignalSel, nullptr);
    EXPECT_EQ(caps.GateSrcSel, nullptr);
    EXPECT_EQ(caps.BufferNotificationMethodSel, nullptr);
    EXPECT_EQ(caps.MinStartChan, -1);
    // 0 also results when the key is absent, in which case the reader does not look at the buffer
    // limits at all.
    EXPECT_EQ(caps.BufferSupport, 0);
    tlx::FreeDioCapsLists(&caps);
}

// Counters get the lightest check: the section must load, and it must offer neither buffers nor a
// way to notify about them.
void CheckCtr(const std::string& file, const std::string& section) {
    tlx::CtrCaps caps{};
    ASSERT_EQ(tlx::ReadCtrCaps(&caps, section.c_str(), file.c_str()), 1);
    EXPECT_EQ(caps.BufferNotificationMethodSel, nullptr);
    EXPECT_EQ(caps.BufferSupport, 0);
    tlx::FreeCtrCapsLists(&caps);
}

TEST(SampleCaps, EveryModelHasAFile) {
    for (const char* model : kModels)
        EXPECT_TRUE(fs::is_regular_file(fs::path(VORN_SAMPLES_DIR) / (std::string(model) + ".cap")))
            << model;
}

TEST(SampleCaps, EveryFileLoadsAndOffersOnlyWhatTheDriverServes) {
    // Counts the files visited. Without it an empty directory would pass, since the loop body
    // would never run.
    int files = 0;
    for (const auto& item : fs::directory_iterator(VORN_SAMPLES_DIR)) {
        // Other files may lie in the directory; they are neither read nor counted.
        if (item.path().extension() != ".cap") continue;
        ++files;
        const std::string file = item.path().string();
        // The name without .cap, for example Doz7201OD-V, must equal the model string inside the
        // file.
        const std::string model = item.path().stem().string();
        SCOPED_TRACE(model);

        tlx::BoardCaps board{};
        ASSERT_EQ(tlx::ReadBoardCaps(&board, file.c_str()), 1);
        EXPECT_EQ(board.ModelString, model);
        // Takes four characters from position 3: Doz7201OD-V gives 7201.
        EXPECT_EQ(board.MfgProductId, std::stoi(model.substr(3, 4)));
        EXPECT_STREQ(board.DevDrvName, "libqbx72drv.so");
        EXPECT_EQ(board.BaseAddressSelectMethod, 5);
        // The three flags are 0 or 1, so a sum of 3 means that all of them are set.
        EXPECT_EQ(board.BoardIdSupport + board.BoardVersionSupport + board.DriverVersionSupport, 3);

        auto adcs = SubSections(file, "AdcSubSectionSupported");
        auto dacs = SubSections(file, "DacSubSectionSupported");
        auto dins = SubSections(file, "DinSubSectionSupported");
        auto dots = SubSections(file, "DotSubSectionSupported");
        auto ctrs = SubSections(file, "CtrSubSectionSupported");
        // These comparisons are exact, in number and order, so a missing or an extra device fails.
        // Each kind has its own range of numbers: inputs from 0, outputs from 16, digital inputs
        // from 32, digital outputs from 64, counters from 96.
        EXPECT_EQ(CodesOf(adcs), std::vector<int>({0}));
        // The 7200 has no analog outputs, and neither has a -V model. Their file must then yield
        // an empty list, which SubSections accepts as long as the status is not negative.
        bool outputs = board.MfgProductId != 7200 && model.find("-V") == std::string::npos;
        EXPECT_EQ(CodesOf(dacs), outputs ? std::vector<int>({16, 17}) : std::vector<int>());
        EXPECT_EQ(CodesOf(dins), std::vector<int>({32, 33, 34, 35}));
        EXPECT_EQ(CodesOf(dots), std::vector<int>({64, 65, 66, 67}));
        EXPECT_EQ(CodesOf(ctrs), std::vector<int>({96, 97, 98, 99}));

        // The name of an entry is the name of the section that describes the device, so a listed
        // device without a section fails its read.
        for (const auto& [name, ldev] : adcs)
            CheckAdc(file, name, board.MfgProductId);
        for (const auto& [name, ldev] : dacs)
            CheckDac(file, name, ldev);
        for (const auto& [name, ldev] : dins)
            CheckDio(file, name);
        for (const auto& [name, ldev] : dots)
            CheckDio(file, name);
        for (const auto& [name, ldev] : ctrs)
            CheckCtr(file, name);
    }
    // Together with the test above, which finds a file for each model, an equal count rules out a
    // .cap file that kModels does not know.
    EXPECT_EQ(files, int(std::size(kModels)));
}

} // namespace
