// What the utility saves for the channel-list families that keep values of their own
// (thermocouple types, panel gains, per-channel configurations), as a user saves it: the
// configuration opened, the settings changed in the rules the Channel List and Expansion
// Panels dialogs use, OK in the Initialization Settings dialog, Save. Every saved file loads
// in the core library with every device allocating, and an unchanged open and save keeps what
// the core library reads from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chantestutil.hpp"
#include "configprompts.hpp"
#include "familyrig.hpp"
#include "mainframemodel.hpp"
#include "tlxcore.h"
#include "vornplat/profile.h"

namespace {

using namespace vcfg;
using vcinit::FamilyRig;
using vcinit::Panels;
using vcinit::SelLines;

const char* const kDevices[] = {"ADC0", "DAC0", "DIN0", "DOT0", "CTR0"};

// A list of the core library in its array form; {rc} when the getter failed.
std::vector<int> ListOf(int (*get)(int, ListStruct*), int handle) {
    ListStruct list{};
    list.form = 2;
    const int rc = get(handle, &list);
    if (rc != 1 || list.count < 0 || list.count > TX_LIST_MAX_INTS) return {rc};
    return std::vector<int>(list.values, list.values + list.count);
}

// What the Channel List dialog does when channel is chosen in row's channel cell.
void PutChannel(CChannelListHandler& handler, int row, const std::string& channel) {
    handler.SetChannel(row, channel);
    handler.SetGain(row, std::nullopt);
    handler.SetInputConfig(row, std::nullopt);
    handler.SetTransducer(row, std::nullopt);
    handler.SetDataOffset(row, std::nullopt);
}

std::string TextOf(int (*get)(int, char*, int), int handle) {
    char text[80] = {};
    const int rc = get(handle, text, sizeof text);
    return rc == 1 ? std::string(text) : "error " + std::to_string(rc);
}

class UtilitySaveTest : public vcinit::InitTest {
  protected:
    UtilitySaveTest() : m_registry("VORN_REGISTRY", dir().path() + "/registry") {}
    ~UtilitySaveTest() override { TX_ReleaseEnvironment(); }

    // The rig's capabilities and an environment of one board on them, with ini (when given)
    // as its board initialization file; opened in the utility and its devices loaded, as
    // Settings > Initialization does.
    void Open(const FamilyRig& rig, const std::string& ini = "") {
        m_strCaps = Write("rig.cap", vcinit::FamilyCapsText(rig));
        if (!ini.empty()) Write("board.ini", ini);
        m_strCon = Write("rig.con",
                         "[Environment]\nEnvString=rig\nBoardIniFile=" + dir().File("board.ini") +
                             "\nAutoLoad=NO\n[Board0]\n"
                             "BoardID=0\nBoardName=Family" +
                             std::to_string(rig.code) + "\nBoardCapsFile=" + m_strCaps +
                             "\nDeviceDrvPath=./\nDeviceSystemDrv=" + rig.systemDriver + "\n" +
                             (rig.plugAndPlay ? "" : "IoBaseAddr=0x300\n"));
        Reopen();
    }
    void Reopen() {
        TX_ReleaseEnvironment();
        vp::ProfileFlushCache();
        m_pFrame = std::make_unique<CMainFrameModel>();
        ASSERT_EQ(m_pFrame->LoadConfiguration(m_strCon), 1);
        ASSERT_EQ(m_pFrame->m_boards.size(), 1u);
        m_pFrame->LoadAllDevices();
        ASSERT_EQ(m_pFrame->m_devices.m_adcDevices.size(), 1u);
    }
    CAdcLogicalDevice& Adc() { return *m_pFrame->m_devices.m_adcDevices.front(); }

    // OK in the Initialization Settings dialog, then Save: the board initialization file.
    std::string OkAndSave() {
        m_pFrame->m_devices.CommitAll();
        m_pFrame->m_bInitSettingsModified = 1;
        EXPECT_TRUE(m_pFrame->Save());
        vp::ProfileFlushCache();
        return Read(dir().File("board.ini"));
    }
    // Opened again, OK with no change, Save; the board initialization file.
    std::string ReopenOkAndSave() {
        Reopen();
        return OkAndSave();
    }

    // The saved environment in the core library; every device allocates. ADC0's handle.
    int LoadInCore() {
        TX_ReleaseEnvironment();
        EXPECT_EQ(TX_LoadEnvironment(m_strCon.c_str()), 1);
        int adc = -1;
        for (const char* name : kDevices) {
            const int handle = TX_AllocateDevice(name, 0);
            EXPECT_GE(handle, 0) << name << "\n" << Read(dir().File("board.ini"));
            if (std::string(name) == "ADC0") adc = handle;
        }
        return adc;
    }

    // The Channel List dialog on the analog input: rows loaded by the family's rules, edit
    // run on them, OK.
    template <class Edit> void EditChannelList(Edit edit) {
        vctest::MemoryGrid grid(5);
        auto handler = CreateChannelListHandler(Adc());
        ASSERT_TRUE(handler);
        handler->Attach(&grid);
        edit(*handler, grid);
        handler->SaveRows();
    }

    // The Expansion Panels dialog on the analog input: the rows filled by the family's rules,
    // each row's type (and gain, when given) chosen, OK.
    void ChoosePanels(const std::vector<std::string>& types,
                      const std::vector<std::string>& gains = {}) {
        vctest::PanelCombos combos;
        auto handler = CreateChannelListHandler(Adc());
        ASSERT_TRUE(handler);
        handler->FillPanelCombos(combos.P(), combos.G(), 8);
        for (std::size_t row = 0; row < types.size(); ++row) {
            combos.panels[row].Choose(types[row]);
            handler->OnPanelChanged(combos.P(), combos.G(), static_cast<int>(row), 8);
            if (row < gains.size() && !gains[row].empty()) combos.gains[row].Choose(gains[row]);
        }
        handler.reset();
        prompts.Reply(Answer::Ok); // the panels changed: the channel lists are reset
        ASSERT_EQ(ApplyExpansionPanels(Adc(), combos.P(), combos.G()), 1);
        prompts.Clear();
    }

    CScriptedPrompts prompts;
    std::string m_strCaps, m_strCon;
    std::unique_ptr<CMainFrameModel> m_pFrame;

  private:
    vt::ScopedEnv m_registry;
    CPromptsScope m_scope{&prompts};
};

const std::string kTc = SelLines("TcSel", vcinit::kTcTypes); // J 0, K 1, T 2
const std::string kConfigs = SelLines("InputConfigSel", vcinit::kSeDi);

FamilyRig TerminalBoardRig() {
    return {"terminal board", 3, Panels(vcinit::kTerminalBoards, 1) + kConfigs + kTc, "29"};
}

// One channel of a thermocouple terminal board typed K: every thermocouple channel is saved
// with a type the core library takes, and the others show the type it gives them.
TEST_F(UtilitySaveTest, EveryThermocoupleChannelIsSavedWithATypeTheCoreTakes) {
    Open(TerminalBoardRig());
    Adc().DataTransferMethod.working = "SINGLE_BLOCK";
    ChoosePanels({"TB7500_TC"});
    EditChannelList([](CChannelListHandler& handler, vctest::MemoryGrid& grid) {
        PutChannel(handler, 1, "5");
        handler.SetTransducer(1, std::string("K"));
        EXPECT_EQ(grid(0, 3).text, "J"); // untyped: what the core library gives it
        EXPECT_EQ(grid(1, 3).text, "K");
    });
    const std::string file = OkAndSave();
    EXPECT_EQ(file.find("BNBS"), std::string::npos) << file;
    EXPECT_NE(file.find("TcList0=0(J),1(J),2(J),3(J),4(J),5(K),6(J),7(J)"), std::string::npos)
        << file;

    const int adc = LoadInCore();
    ASSERT_GE(adc, 0);
    std::vector<int> types(32, 0); // channels 0..15 with their codes, J 0
    for (int ch = 0; ch < 16; ++ch) {
        types[std::size_t(2 * ch)] = ch;
        types[std::size_t(2 * ch + 1)] = ch == 5 ? 1 : 0;
    }
    const std::vector<int> cj = ListOf(TX_GetCjList, adc);
    ASSERT_GE(cj.size(), types.size());
    EXPECT_EQ(std::vector<int>(cj.begin(), cj.begin() + 32), types);
}

// A file of an earlier version that holds "BNBS" for untyped channels still opens; saved
// unchanged it holds types the core library takes and keeps the typed channels.
TEST_F(UtilitySaveTest, OldFilesWithUntypedChannelsOpenAndSaveAsTheCoreReadsThem) {
    Open(TerminalBoardRig(),
         "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\nDataTransferMethod=SINGLE_BLOCK\n"
         "ExpansionPanel0=TB7500_TC\nChannelList0=0(1),1(1)\n"
         "TcList0=0(BNBS),1(K),2(BNBS),3(t),4(BNBS),5(BNBS),6(BNBS),7(BNBS)\n"
         "TcList1=8(BNBS),9(BNBS),10(BNBS),11(BNBS),12(BNBS),13(BNBS),14(BNBS),15(BNBS)\n");
    const std::string file = OkAndSave();
    EXPECT_EQ(file.find("BNBS"), std::string::npos) << file;
    EXPECT_NE(file.find("TcList0=0(J),1(K),2(J),3(T),"), std::string::npos) << file;
    const int adc = LoadInCore();
    ASSERT_GE(adc, 0);
    const std::vector<int> cj = ListOf(TX_GetCjList, adc);
    ASSERT_GE(cj.size(), 8u);
    EXPECT_EQ(cj[3], 1); // K
    EXPECT_EQ(cj[7], 2); // T
}

// Files the core library takes, opened, OK without a change and saved: the thermocouple types
// it reads are the same. In DMA mode the first stored type serves every channel.
TEST_F(UtilitySaveTest, AnUnchangedSaveKeepsTheThermocoupleTypes) {
    std::string dmaList = "TcList0=";
    for (int ch = 0; ch < 16; ++ch)
        dmaList += (ch == 8 ? "\nTcList1=" : ch ? "," : "") + std::to_string(ch) + "(K)";
    const struct {
        FamilyRig rig;
        std::string section;
    } cases[] = {
        {TerminalBoardRig(), "ExpansionPanel0=TB7500_TC\nChannelList0=0(1),1(1)\n" + dmaList},
        {{"thermocouples", 80, SelLines("InputConfigSel", {"DIFFERENTIAL"}) + kTc, "7"},
         "TcList0=0(T),1(T),2(T),3(T),4(T),5(T),6(T),7(K)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rig.code);
        Open(c.rig, "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\nMinStartChan=0\n" + c.section);
        const int before = LoadInCore();
        ASSERT_GE(before, 0);
        const std::vector<int> types = ListOf(TX_GetCjList, before);
        TX_ReleaseEnvironment();

        const std::string first = ReopenOkAndSave();
        const int after = LoadInCore();
        ASSERT_GE(after, 0);
        EXPECT_EQ(ListOf(TX_GetCjList, after), types) << first;
        EXPECT_EQ(ReopenOkAndSave(), first);
    }
}

// A panel chain with a current-loop panel (fixed gain 5) and a thermocouple panel whose gain
// 100 was chosen: an unchanged open and save keeps the gains the core library scales with.
TEST_F(UtilitySaveTest, AnUnchangedSaveKeepsThePanelGains) {
    Open({"panel chain", 512, Panels(vcinit::kChainPanels, 8) + kConfigs, "255"});
    ChoosePanels({"K6031CLEX", "K6031TCEX"}, {"", "100"});
    const std::string first = OkAndSave();
    const int adc = LoadInCore();
    ASSERT_GE(adc, 0);
    const std::vector<int> gains = ListOf(TX_GetExpPanelGainStruct, adc);
    ASSERT_EQ(gains.size(), 64u) << first;
    EXPECT_EQ(gains[1], 5);
    EXPECT_EQ(gains[33], 100);

    EXPECT_EQ(ReopenOkAndSave(), first);
    const int again = LoadInCore();
    EXPECT_EQ(ListOf(TX_GetExpPanelGainStruct, again), gains);
}

// A panel chain holds at most 128 channels in the board initialization file: panels beyond
// that are refused with a message and the device stays as it was; 128 channels save and load.
TEST_F(UtilitySaveTest, PanelsBeyondTheChannelsADeviceHoldsAreRefused) {
    Open({"panel chain", 512, Panels(vcinit::kChainPanels, 8) + kConfigs, "255"});
    auto choose = [this](int count) {
        vctest::PanelCombos combos;
        auto handler = CreateChannelListHandler(Adc());
        handler->FillPanelCombos(combos.P(), combos.G(), 8);
        for (int row = 0; row < count; ++row) {
            combos.panels[std::size_t(row)].Choose("K6031HLEX"); // 32 single-ended channels
            handler->OnPanelChanged(combos.P(), combos.G(), row, 8);
        }
        prompts.Clear();
        prompts.Reply(Answer::Ok);
        return ApplyExpansionPanels(Adc(), combos.P(), combos.G());
    };
    EXPECT_EQ(choose(5), -1);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "These panels would give the device 160 channels; it can hold "
                                  "no more than 128.\n\nChoose fewer panels.");
    EXPECT_EQ(Adc().ExpansionPanel.working, vctest::Strings{"NONE"});
    EXPECT_EQ(choose(4), 1);
    EXPECT_EQ(Adc().MaxEndChan.working, "127");
    OkAndSave();
    EXPECT_GE(LoadInCore(), 0);
}

// Two-connector boards whose capabilities take one input configuration (and maybe one data
// offset, or none at all) for the whole device: what is saved is what the core library's
// reader takes, by default and with channels edited in the grid.
TEST_F(UtilitySaveTest, ConnectorBoardsWithoutPerChannelValuesSaveWhatTheCoreTakes) {
    const std::string configs = SelLines("InputConfigSel", vcinit::kSeDiPd);
    const std::string offsets = SelLines("DataOffsetSel", {"BIPOLAR", "UNIPOLAR"});
    const std::string boards = Panels(vcinit::kConnectorBoards, 2);
    const FamilyRig rigs[] = {
        {"eight channels, no data offsets", 7200, configs, "7"},
        {"one configuration, one offset", 7201, boards + configs + offsets, "127"},
        {"one configuration, offsets per channel", 7203,
         boards + configs + offsets + "ArbDataOffset=YES\n", "127"},
    };
    for (const FamilyRig& rig : rigs) {
        SCOPED_TRACE(rig.code);
        Open(rig);
        std::string file = OkAndSave();
        EXPECT_EQ(file.find("n/a"), std::string::npos) << file;
        EXPECT_EQ(file.find("ERROR"), std::string::npos) << file;
        EXPECT_GE(LoadInCore(), 0);

        Adc().DataTransferMethod.working = "SINGLE_BLOCK";
        EditChannelList([](CChannelListHandler& handler, vctest::MemoryGrid&) {
            PutChannel(handler, 1, "3");
            handler.SetInputConfig(1, std::string("PSEUDO_DIFFERENTIAL"));
        });
        file = OkAndSave();
        EXPECT_EQ(file.find("n/a"), std::string::npos) << file;
        EXPECT_EQ(file.find("ERROR"), std::string::npos) << file;
        const int adc = LoadInCore();
        ASSERT_GE(adc, 0);
        EXPECT_EQ(TextOf(TX_GetInputConfig, adc), "single_ended");
        EXPECT_EQ(ReopenOkAndSave(), file);
    }
}

// A 16-input board in DMA mode whose list runs 0 to 15 made differential: the channels it no
// longer has leave the list, and the range follows, so that the core library takes the file
// and an unchanged open and save keeps it.
TEST_F(UtilitySaveTest, ABoardMadeDifferentialInDmaModeSavesAListWithinItsRange) {
    for (int code : {48, 144}) {
        SCOPED_TRACE(code);
        Open({"sixteen inputs", code, kConfigs});
        Adc().ChannelList.working = vctest::Range(0, 15);
        Adc().GainList.working = vctest::Strings(16, "2");
        EditChannelList([this](CChannelListHandler& handler, vctest::MemoryGrid& grid) {
            prompts.Reply(Answer::Yes);
            handler.SetInputConfig(0, std::string("DIFFERENTIAL"));
            EXPECT_EQ(grid.Channels(), vctest::Range(0, 7));
        });
        const std::string file = OkAndSave();
        EXPECT_NE(file.find("MaxEndChan=7\n"), std::string::npos) << file;
        const int adc = LoadInCore();
        ASSERT_GE(adc, 0);
        EXPECT_EQ(ListOf(TX_GetChannelList, adc).size(), 16u); // 8 channels with their gains
        EXPECT_EQ(ReopenOkAndSave(), file);
    }
}

} // namespace
