// Fixtures of the logical-device tests: capabilities files offering (nearly) every setting,
// board nodes on them, and the sample board of the repository.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adcloadstep.hpp"
#include "boardnode.hpp"
#include "testutil.h"
#include "vornplat/profile.h"

namespace vcinit {

// Builds capabilities files as text and turns them into board nodes for tests. RigOptions chooses
// the model, product and analog inputs; RichCapsText() joins the board and driver keys with one
// section per device; the text is written to the test's directory, and MakeBoard() loads it from
// that path. InitTest does the writing for gtest tests and empties the profile cache so that a
// rewritten file is read anew. Other tests depend on the literal limits in the sections, so
// changing a number here changes the messages and defaults they expect.
inline std::string SamplePath(const std::string& name) {
    return std::string(VORN_SAMPLES_DIR) + "/" + name;
}

// The sample boards of the repository.
inline const char* const kSampleModels[] = {"Rer7200UD",   "Doz7201OD",   "Ruv7202ER",
                                            "Zid7203UZ",   "Zar7204AV",   "Doz7201OD-V",
                                            "Ruv7202ER-V", "Zid7203UZ-V", "Zar7204AV-V"};

// An analog-input section offering every setting with one or more choices.
inline std::string RichAdcSection(const std::string& name, const std::string& extra = "") {
    // extra stands ahead of the section's own keys because the first of two equal keys counts:
    // "MaxNumExpPanels=1" in extra wins over the 2 below. Only keys that extra names are replaced,
    // so giving just ExpPanelSel0 leaves ExpPanelSel1=TB16 in force. Each line of extra needs its
    // own line end, or MinStartChan would be glued to the last one.
    return "[" + name + "]\n" + extra +
           "MinStartChan=0\nMaxEndChan=15\n"
           "DataTransferMethodSel0=DMA, 2, software\nDataTransferMethodSel1=SINGLE_BLOCK, 1, "
           "software\n"
           "CycleModeSel0=SINGLE_CYCLE, 1, software\nCycleModeSel1=CONTINUOUS_CYCLE, 2, software\n"
           "BufferNotificationMethodSel0=POST_MESSAGE, 2, software\n"
           "BufferNotificationMethodSel1=CALLBACK, 3, software\n"
           "DmaModeSel0=SINGLE, 11, software\n"
           "DmaChanSel0=DMA5, 5, software\nDmaChanSel1=DMA6, 6, software\n"
           "IrqModeSel0=EDGE, 21, software\nIrqModeSel1=LEVEL, 22, software\n"
           "IrqLevelSel0=IRQ10, 10, software\nIrqLevelSel1=IRQ11, 11, software\n"
           "ExpPanelSel0=TB8, 8, software\nExpPanelSel1=TB16, 16, software\nMaxNumExpPanels=2\n"
           "SignalPathSel0=DIRECT, 31, software\n"
           "InputConfigSel0=SINGLE_ENDED, 220, software\n"
           "InputConfigSel1=DIFFERENTIAL, 200, software\n"
           "GainSel0=1, 1, software\nGainSel1=2, 2, software\nGainSel2=10, 10, software\n"
           "ClockOutputSel0=DISABLED, 0, software\nClockOutputSel1=ENABLED, 1, software\n"
           "ClockModeSel0=CONTINUOUS, 41, software\nClockModeSel1=BURST, 42, software\n"
           "ClockSourceSel0=INTERNAL, 1210, software\nClockSourceSel1=EXTERNAL, 1200, software\n"
           "ClockSourceSignalSel0=RISING, 51, software\n"
           "MinClockingRateHz=1\nMaxClockingRateHz=100000\n"
           "BurstModeSel0=OFF, 60, software\nBurstModeSel1=ON, 61, software\n"
           "MinBurstClkRate=10\nMaxBurstClkRate=1000\nMinBurstLength=1\nMaxBurstLength=64\n"
           "TrigOutputSel0=DISABLED, 0, software\n"
           "TrigModeSel0=NONE, 0, software\nTrigModeSel1=START, 1410, software\n"
           "TrigSrcSel0=SOFTWARE, 71, software\nTrigSrcSel1=EXTERNAL_TTL, 1510, software\n"
           "TrigSrcSignalSel0=RISING_EDGE, 1610, software\n"
           "MinPostSampleCounts=1\nMaxPostSampleCounts=1000\nMinTrigRate=1\nMaxTrigRate=500\n"
           "GateSrcSel0=NONE, 0, software\nGateSrcSel1=EXTERNAL, 2110, software\n"
           "GateSrcLevelSel0=HIGH, 1, software\nGateSrcLevelSel1=LOW, 0, software\n"
           "TcSel0=TYPE_J, 4, software\n"
           "DataCodeSel0=BINARY, 81, software\nDataCodeSel1=TWOS, 82, software\n"
           "DataOffsetSel0=BIPOLAR, 1800, software\nDataOffsetSel1=UNIPOLAR, 1801, software\n"
           "DataSpanSel0=SPAN5, 91, software\nDataRangeSel0=RANGE_LOW, 93, software\n"
           "FilterTypeSel0=LOWPASS, 95, software\nMinFilterFreqHz=10\nMaxFilterFreqHz=10000\n"
           "HandShakeSel0=NO_HS, 97, software\nPortResolutionSel0=BITS8, 8, software\n"
           "MinPortMask=0\nMaxPortMask=255\nPackedDataSupport=YES\n"
           "BufferSupport=YES\nMinBuffers=2\nMaxBuffers=64\nMinBufferSize=256\n"
           "MaxBufferSize=65536\n";
}

inline std::string RichDacSection(const std::string& name) {
    // Offers far less than the analog-input section: no trigger, gate, burst, filter, DMA channel
    // or interrupt keys. An analog-output device on this board thus also covers settings that the
    // capabilities leave out.
    return "[" + name +
           "]\n"
           "MinStartChan=0\nMaxEndChan=1\nGainSel0=1, 1, software\n"
           "OutputConfigSel0=UNIPOLAR_OUT, 300, software\n"
           "ExpPanelSel0=PNL, 5, software\nExpPanelSel1=WIDE, 6, software\nMaxNumExpPanels=2\n"
           "DataTransferMethodSel0=DMA, 2, software\nCycleModeSel0=SINGLE_CYCLE, 1, software\n"
           "BufferNotificationMethodSel0=POST_MESSAGE, 2, software\n"
           "ClockModeSel0=CONTINUOUS, 41, software\nMinClockingRateHz=1\nMaxClockingRateHz=1000\n"
           "DataOffsetSel0=BIPOLAR, 1800, software\n"
           "BufferSupport=YES\nMinBuffers=1\nMaxBuffers=-1\nMinBufferSize=64\nMaxBufferSize=4096\n";
}

inline std::string RichDioSection(const std::string& name, const std::string& config) {
    // config is inserted as it is and must end with a line end. Apart from the name it is the one
    // difference between the digital sections: DIN0 gets an InputConfigSel0 key and DOT0 an
    // OutputConfigSel0 key.
    return "[" + name +
           "]\n"
           "MinStartChan=0\nMaxEndChan=7\n" +
           config +
           "ExpPanelSel0=DIOPNL, 7, software\nMaxNumExpPanels=1\n"
           "DataTransferMethodSel0=SINGLE_POINT, 1, software\n"
           "CycleModeSel0=SINGLE_CYCLE, 1, software\n"
           "TrigSrcSel0=SOFTWARE, 71, software\n"
           "MinPortMask=0\nMaxPortMask=255\n"
           "BufferSupport=YES\nMinBuffers=1\nMaxBuffers=-1\nMinBufferSize=16\nMaxBufferSize=4096\n";
}

inline std::string RichCtrSection(const std::string& name) {
    // The minimum buffer size differs by kind of section, 256 for analog input, 64 for analog
    // output, 16 for digital and 8 here, so a size limit seen in a test tells which kind it came
    // from.
    return "[" + name +
           "]\n"
           "MinStartChan=0\nMaxEndChan=0\n"
           "DataTransferMethodSel0=SINGLE_POINT, 1, software\n"
           "CycleModeSel0=SINGLE_CYCLE, 1, software\n"
           "CounterModeSel0=NON_ACCUMULATING, 0, software\n"
           "CounterModeSel1=ACCUMULATING, 1, software\n"
           "BufferNotificationMethodSel0=POST_MESSAGE, 2, software\n"
           "BufferSupport=YES\nMinBuffers=3\nMaxBuffers=-1\nMinBufferSize=8\nMaxBufferSize=4096\n";
}

// The defaults describe a board with a single analog input. The strings go into the file
// unchecked, so a value must not contain a line end unless further keys are meant.
struct RigOptions {
    std::string model = "Rig100";
    std::string productId = "7201";
    // Each name serves both as an entry of the board's list and as a section header, so the names
    // must differ from each other and from DAC0, DIN0, DOT0 and CTR0.
    std::vector<std::string> adc = {"ADC0"};
    std::string adcExtra; // keys put into every analog-input section
};

// Replaces the whole list, the default ADC0 included; an empty list gives a board without analog
// input.
inline RigOptions WithAdcs(std::vector<std::string> adc) {
    RigOptions rig;
    rig.adc = std::move(adc);
    return rig;
}
inline RigOptions WithProduct(std::string productId) {
    RigOptions rig;
    rig.productId = std::move(productId);
    return rig;
}

// A board offering analog input (the sections of rig.adc), DAC0, DIN0, DOT0 and CTR0.
inline std::string RichCapsText(const RigOptions& rig = {}) {
    std::string text =
        "[Caps]\nCapsVersionNumber=1.0\n[Board]\nManufacturer=Vorn\nModelString=" + rig.model +
        "\nMfgProductId=" + rig.productId +
        "\nBaseAddressSelectMethod=Plug&Play\n"
        "DefaultIoAddress=Plug&Play\nNumIoLocs=64\nBoardIdSupport=YES\n"
        "BoardVersionSupport=YES\n";
    // These keys belong to [Board] and must be written before the [Driver] header below. The index
    // appears twice: for {"ADC0", "ADC1"} the second line is "AdcSubSectionSupported1=ADC1, 1,
    // fixed". From the seventeenth name on, the number after the name would reach the 16 used for
    // DAC0.
    for (std::size_t i = 0; i < rig.adc.size(); ++i)
        text += "AdcSubSectionSupported" + std::to_string(i) + "=" + rig.adc[i] + ", " +
                std::to_string(i) + ", fixed\n";
    // The four names listed here must match the sections appended at the end, since a device's
    // settings stand in the section of its name.
    text += "DacSubSectionSupported0=DAC0, 16, fixed\nDinSubSectionSupported0=DIN0, 32, fixed\n"
            "DotSubSectionSupported0=DOT0, 64, fixed\nCtrSubSectionSupported0=CTR0, 96, fixed\n"
            "[Driver]\nDriverVersionNumber=1.0\nDevDrvName=libqbx72drv.so\n"
            "DriverVersionSupport=YES\nDevSysDrvWNT5=\\\\.\\vorndm32\n";
    // All analog inputs get the same contents, extra keys included; they differ only in the
    // section name.
    for (const std::string& name : rig.adc)
        text += RichAdcSection(name, rig.adcExtra);
    text += RichDacSection("DAC0");
    text += RichDioSection("DIN0", "InputConfigSel0=TTL_IN, 1, software\n");
    text += RichDioSection("DOT0", "OutputConfigSel0=TTL_OUT, 2, software\n");
    text += RichCtrSection("CTR0");
    return text;
}

// A board node on the capabilities file path, numbered id, whose devices stand under iniId in
// the board initialization file.
inline std::unique_ptr<vcfg::CBoardNode>
MakeBoard(const std::string& capsPath, const std::string& id, const std::string& iniId) {
    auto board = std::make_unique<vcfg::CBoardNode>();
    // The load comes first because the board's name is taken from the capabilities. EXPECT_EQ does
    // not stop on a failure, so the function goes on and returns a node even then, which is why
    // GetCaps() is tested for null before the name is set.
    EXPECT_EQ(board->LoadCaps(capsPath), 1) << capsPath;
    board->SetBoardCapsFile(capsPath);
    board->SetBoardID(id);
    if (board->GetCaps()) board->SetBoardName(vcfg::ValueOf(board->GetCaps()->ModelString));
    // Set apart from the board's own id, so a test can give the two different values. With "0" the
    // node matches entries that say BoardID=0 in the initialization file.
    board->SetIniBoardID(iniId);
    return board;
}

// Every logical device name a board's capabilities offer, in the set's order.
inline std::vector<std::string> DeviceNames(const vcfg::CBoardNode& board) {
    std::vector<std::string> names;
    // The board must have its capabilities loaded, as the pointer is used without a test.
    const vcfg::CBoardCaps& caps = *board.GetCaps();
    // The order of this list is the order of the result: analog input, analog output, digital
    // input, digital output, counters. The default rich board gives ADC0, DAC0, DIN0, DOT0, CTR0.
    for (const vcfg::CCapsList* list :
         {&caps.AdcSubSectionSupported, &caps.DacSubSectionSupported, &caps.DinSubSectionSupported,
          &caps.DotSubSectionSupported, &caps.CtrSubSectionSupported})
        for (const auto& entry : *list)
            names.push_back(entry->m_label);
    return names;
}

// Installs a step of the analog-input load for the life of the object.
class ScopedLoadStep {
  public:
    // SetAdcLoadStep() returns the step it replaces, and the destructor puts that one back. Nested
    // objects therefore unwind correctly, the inner one restoring the step of the outer.
    explicit ScopedLoadStep(vcfg::AdcLoadStep step) : m_previous(vcfg::SetAdcLoadStep(step)) {}
    ~ScopedLoadStep() { vcfg::SetAdcLoadStep(m_previous); }
    // A copy would restore the previous step a second time, possibly while another step is meant
    // to be installed, so copying is ruled out.
    ScopedLoadStep(const ScopedLoadStep&) = delete;
    ScopedLoadStep& operator=(const ScopedLoadStep&) = delete;

  private:
    vcfg::AdcLoadStep m_previous;
};

// Each test: its own Windows directory.
class InitTest : public vt::WindowsDirTest {
  protected:
    std::string Write(const std::string& name, const std::string& text) {
        // Without this, a test that writes the same name twice could still read the first text
        // from the cache. The path of the written file is returned.
        vp::ProfileFlushCache();
        return dir().Write(name, text);
    }
    std::string Read(const std::string& path) const { return vt::ReadFile(path); }
    // The profile reader parses a file again at every read while the file's time is recent.
    // Tests that read hundreds of files right after writing them give each a time a little in
    // the past, so that it is parsed once; path is returned.
    static std::string Aged(const std::string& path) {
        namespace fs = std::filesystem;
        // The file must already exist: this form of last_write_time throws when it cannot set the
        // time.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(2));
        // Emptied after the time is changed, so that the next read parses the file under its new
        // time and can keep the result.
        vp::ProfileFlushCache();
        return path;
    }
    std::string RichCaps(const RigOptions& rig = {}, const std::string& name = "rig.cap") {
        // The returned path can go straight to MakeBoard(). A test with two different boards needs
        // two names, as the default one would be overwritten.
        return Write(name, RichCapsText(rig));
    }
};

} // namespace vcinit
