// Boards of every channel-list family, as capabilities files: the analog input of each family
// offers what its channel-list rules work with (terminal boards, expansion panels, modules,
// connectors, thermocouple types, input configurations, data offsets), beside an analog
// output, digital ports and a counter that offer every setting of their dialogs.
#pragma once

#include <string>
#include <vector>

#include "inittestutil.hpp"

namespace vcinit {

// Selection list lines: key0=first, 0, software ... in the order given.
inline std::string SelLines(const std::string& key, const std::vector<std::string>& labels) {
    std::string text;
    for (std::size_t n = 0; n < labels.size(); ++n)
        text +=
            key + std::to_string(n) + "=" + labels[n] + ", " + std::to_string(n) + ", software\n";
    return text;
}

inline const std::vector<std::string> kTcTypes = {"J", "K", "T"};
inline const std::vector<std::string> kSeDi = {"SINGLE_ENDED", "DIFFERENTIAL"};
inline const std::vector<std::string> kSeDiPd = {"SINGLE_ENDED", "DIFFERENTIAL",
                                                 "PSEUDO_DIFFERENTIAL"};

struct FamilyRig {
    const char* name;
    int code;
    // Keys of the analog input that make the family (panels, types, configurations).
    std::string adcKeys;
    std::string maxEndChan = "15";
    // The kernel driver the capabilities name for the running system; none: no key at all.
    std::string systemDriver = "\\\\.\\vorndm32";
    bool plugAndPlay = true;
};

// The analog input of a family: the rich analog input without the lists that make a family,
// the family's own keys in their place, and second choices where the rich one offers one,
// among them sources and modes "Internal", so that the rate units have something to offer.
// Keys given first hold against the same keys further down.
inline std::string FamilyAdcSection(const FamilyRig& rig) {
    const std::string rich = RichAdcSection("ADC0");
    std::string kept;
    for (std::size_t at = rich.find('\n') + 1; at < rich.size();) {
        const std::size_t end = rich.find('\n', at);
        const std::string line = rich.substr(at, end - at + 1);
        at = end + 1;
        bool family = false;
        for (const char* key :
             {"ExpPanelSel", "MaxNumExpPanels", "InputConfigSel", "TcSel", "DataOffsetSel"})
            family = family || line.rfind(key, 0) == 0;
        if (!family) kept += line;
    }
    return "[ADC0]\nMaxEndChan=" + rig.maxEndChan + "\n" + rig.adcKeys +
           "ClockSourceSignalSel1=FALLING, 52, software\n"
           "BurstModeSel1=Internal, 61, software\n"
           "TrigOutputSel1=ENABLED, 1, software\n"
           "TrigSrcSel1=Internal, 1510, software\n"
           "TrigSrcSignalSel1=FALLING_EDGE, 1620, software\n"
           "DataRangeSel1=RANGE_HIGH, 94, software\n"
           "FilterTypeSel1=BANDPASS, 96, software\n" +
           kept;
}

// The analog output, ports and counter of every family rig: each offers the settings its
// dialogs edit (output configuration, data range, clock, trigger, gate, counter modes).
inline std::string FamilyOtherSections() {
    return "[DAC0]\nMinStartChan=0\nMaxEndChan=1\nGainSel0=1, 1, software\n"
           "OutputConfigSel0=UNIPOLAR_OUT, 300, software\n"
           "OutputConfigSel1=BIPOLAR_OUT, 301, software\n"
           "DataTransferMethodSel0=DMA, 2, software\n"
           "DataTransferMethodSel1=SINGLE_BLOCK, 1, software\n"
           "CycleModeSel0=SINGLE_CYCLE, 1, software\n"
           "BufferNotificationMethodSel0=POST_MESSAGE, 2, software\n"
           "DmaChanSel0=DMA5, 5, software\nIrqLevelSel0=IRQ10, 10, software\n"
           "IrqLevelSel1=IRQ11, 11, software\n"
           "ClockModeSel0=CONTINUOUS, 41, software\n"
           "ClockSourceSel0=Internal, 1210, software\nClockSourceSel1=EXTERNAL, 1200, software\n"
           "MinClockingRateHz=1\nMaxClockingRateHz=1000\n"
           "TrigModeSel0=NONE, 0, software\nTrigSrcSel0=SOFTWARE, 71, software\n"
           "MinPostSampleCounts=1\nMaxPostSampleCounts=100\n"
           "GateSrcSel0=NONE, 0, software\nGateSrcSel1=EXTERNAL, 2110, software\n"
           "DataCodeSel0=BINARY, 81, software\n"
           "DataOffsetSel0=BIPOLAR, 1800, software\nDataOffsetSel1=UNIPOLAR, 1801, software\n"
           "DataRangeSel0=RANGE_LOW, 93, software\n"
           "BufferSupport=YES\nMinBuffers=1\nMaxBuffers=-1\nMinBufferSize=64\nMaxBufferSize="
           "4096\n" +
           RichDioSection("DIN0", "InputConfigSel0=TTL_IN, 1, software\n"
                                  "InputConfigSel1=CMOS_IN, 2, software\n") +
           RichDioSection("DOT0", "OutputConfigSel0=TTL_OUT, 2, software\n"
                                  "OutputConfigSel1=OPEN_DRAIN, 3, software\n") +
           RichCtrSection("CTR0");
}

inline std::string FamilyCapsText(const FamilyRig& rig) {
    std::string text = "[Caps]\nCapsVersionNumber=1.0\n[Board]\nManufacturer=Vorn\n"
                       "ModelString=Family" +
                       std::to_string(rig.code) + "\nMfgProductId=" + std::to_string(rig.code) +
                       "\n";
    text += rig.plugAndPlay ? "BaseAddressSelectMethod=Plug&Play\nDefaultIoAddress=Plug&Play\n"
                            : "BaseAddressSelectMethod=Jumper\nMinBaseAddress=0x200\n"
                              "MaxBaseAddress=0x3F0\nDefaultIoAddress=0x300\n";
    text += "NumIoLocs=16\nAdcSubSectionSupported0=ADC0, 0, fixed\n"
            "DacSubSectionSupported0=DAC0, 16, fixed\nDinSubSectionSupported0=DIN0, 32, fixed\n"
            "DotSubSectionSupported0=DOT0, 64, fixed\nCtrSubSectionSupported0=CTR0, 96, fixed\n"
            "[Driver]\nDriverVersionNumber=1.0\nDevDrvName=libqbx72drv.so\n";
    if (!rig.systemDriver.empty()) text += "DevSysDrvWNT5=" + rig.systemDriver + "\n";
    return text + FamilyAdcSection(rig) + FamilyOtherSections();
}

// The panel types of the expansion-panel families.
inline const std::vector<std::string> kTerminalBoards = {"TB7500_16", "TB7500_64", "TB7500_TC"};
inline const std::vector<std::string> kOnePanel = {"NONE", "K6031HLEX", "K6031CLEX", "K6031TCEX"};
inline const std::vector<std::string> kChainPanels = {"NONE",      "K6031HLEX", "K6031CLEX",
                                                      "K6031TCEX", "K6031CSEX", "K6031BGEX",
                                                      "K6131WRSX", "K6131HCVX"};
inline const std::vector<std::string> kModules = {"NONE", "TC_MODULE", "HL_MODULE"};
inline const std::vector<std::string> kConnectorBoards = {"QBX_TB7200_8", "QBX_TB7200_16",
                                                          "QBX_TB7200_64", "QBX_TB7200_TC"};

inline std::string Panels(const std::vector<std::string>& types, int positions) {
    return SelLines("ExpPanelSel", types) + "MaxNumExpPanels=" + std::to_string(positions) + "\n";
}

// Every product code the channel-list factory knows, and one it does not.
inline std::vector<FamilyRig> EveryFamily() {
    const std::string configs = SelLines("InputConfigSel", kSeDi);
    const std::string tc = SelLines("TcSel", kTcTypes);
    const std::string offsets = SelLines("DataOffsetSel", {"BIPOLAR", "UNIPOLAR"});
    std::vector<FamilyRig> rigs;
    for (int code = 1; code <= 8; ++code)
        rigs.push_back({"terminal board", code, Panels(kTerminalBoards, 1) + configs + tc});
    for (int code : {16, 32, 33})
        rigs.push_back({"one panel", code, Panels(kOnePanel, 1) + configs + offsets, "31"});
    // A jumpered board whose capabilities name no kernel driver for the system.
    rigs.push_back({"one panel, jumpered, no kernel driver named", 17,
                    Panels(kOnePanel, 1) + configs + offsets, "31", "", false});
    for (int code : {48, 64})
        rigs.push_back({"no panel", code, configs + offsets});
    rigs.push_back({"thermocouples", 80, SelLines("InputConfigSel", {"DIFFERENTIAL"}) + tc, "7"});
    rigs.push_back({"bridges", 96, SelLines("InputConfigSel", {"DIFFERENTIAL"}), "7"});
    rigs.push_back({"RTDs", 112, SelLines("InputConfigSel", {"DIFFERENTIAL"}), "7"});
    rigs.push_back(
        {"pseudo-differential", 128, SelLines("InputConfigSel", {"PSEUDO_DIFFERENTIAL"}), "7"});
    for (int code : {144, 176})
        rigs.push_back({"switchable", code, configs});
    rigs.push_back({"differential", 160, SelLines("InputConfigSel", {"DIFFERENTIAL"}), "7"});
    rigs.push_back({"single-ended", 192, SelLines("InputConfigSel", {"SINGLE_ENDED"}), "7"});
    rigs.push_back({"single-ended, slots", 208,
                    SelLines("InputConfigSel", {"SINGLE_ENDED"}) + Panels({"EIGHT_CHANNELS"}, 2),
                    "15"});
    rigs.push_back({"module carrier", 224,
                    SelLines("InputConfigSel", {"SINGLE_ENDED"}) + Panels(kModules, 4) + tc, "31"});
    rigs.push_back({"panel chain", 512, Panels(kChainPanels, 8) + configs, "255"});
    rigs.push_back({"panel chain, configurations per channel", 528,
                    Panels(kChainPanels, 8) + configs + "ArbInputConfig=YES\n", "255"});
    // The two-connector boards with and without per-channel configurations and offsets.
    const std::string connectors =
        Panels(kConnectorBoards, 2) + SelLines("InputConfigSel", kSeDiPd);
    rigs.push_back({"eight-channel connector, no data offsets", 7200,
                    SelLines("InputConfigSel", kSeDiPd), "7"});
    rigs.push_back({"connectors, one configuration", 7201, connectors + offsets, "127"});
    rigs.push_back({"connectors per channel, thermocouples", 7202,
                    connectors + offsets + tc + "ArbInputConfig=YES\nArbDataOffset=YES\n", "127"});
    rigs.push_back({"connectors, offsets per channel", 7203,
                    connectors + offsets + "ArbDataOffset=YES\n", "127"});
    rigs.push_back({"connectors per channel", 7204,
                    connectors + offsets + "ArbInputConfig=YES\nArbDataOffset=YES\n", "127"});
    rigs.push_back({"a family the utility does not know", 300, configs + offsets});
    return rigs;
}

} // namespace vcinit
