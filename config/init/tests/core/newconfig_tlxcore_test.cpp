// A configuration whose board initialization file does not exist yet, and files whose
// sections lack the buffer keys, saved by the utility: every logical device of the saved file
// initialises in the core library, through the board driver on the simulated board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mainframemodel.hpp"
#include "utilityboard.hpp"

namespace {

using namespace ubt;

// Every logical device of the set, by name.
std::vector<std::string> DeviceNames(const CLogicalDeviceSet& set) {
    std::vector<std::string> names;
    auto add = [&](const auto& list) {
        for (const auto& d : list)
            names.push_back(d->DeviceType);
    };
    add(set.m_adcDevices);
    add(set.m_dacDevices);
    add(set.m_dinDevices);
    add(set.m_dotDevices);
    add(set.m_ctrDevices);
    return names;
}

class NewConfigTest : public UtilityBoardTest {
  protected:
    // The samples' environment on model, its board initialization file board.ini (written
    // with ini, or missing when ini is empty); the model's product id.
    int WriteConfiguration(const std::string& model, const std::string& ini) {
        const std::string caps = Write(model + ".cap", Read(SamplePath(model + ".cap")));
        std::string con = Read(SamplePath("Vorn-Kit.con"));
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"Vorn-Kit.ini", "board.ini"},
              {"Doz7201OD", model}})
            for (std::size_t at = con.find(from); at != std::string::npos;
                 at = con.find(from, at + to.size()))
                con.replace(at, from.size(), to);
        Write("Vorn-Kit.con", con);
        std::filesystem::remove(dir().File("board.ini"));
        if (!ini.empty()) Write("board.ini", ini);
        return std::stoi(ValueOf(MakeBoard(caps, "0", "0")->GetCaps()->MfgProductId));
    }

    // The configuration opened in the utility and saved, after OK in the Initialization
    // Settings dialog when confirmed (without it, Save loads the devices only for a file that
    // does not exist yet); the names of its devices.
    std::vector<std::string> OpenAndSave(bool confirmed) {
        CMainFrameModel frame;
        EXPECT_EQ(frame.LoadConfiguration(dir().File("Vorn-Kit.con")), 1);
        frame.m_bBoardsModified = 1;
        if (confirmed) {
            EXPECT_EQ(frame.LoadAllDevices(), 1);
            frame.m_devices.CommitAll();
            frame.m_bInitSettingsModified = 1;
        }
        EXPECT_TRUE(frame.Save());
        vp::ProfileFlushCache();
        EXPECT_TRUE(std::filesystem::exists(dir().File("board.ini")));
        return DeviceNames(frame.m_devices);
    }

    // The configuration in the core library on the simulated board of product id.
    void LoadConfiguration(int productId) {
        VornSimSetBoard(kSim, productId, -1, -1);
        ASSERT_EQ(TX_LoadEnvironment(dir().File("Vorn-Kit.con").c_str()), 1);
    }

    // Initialises every device of names; the saved file is shown with a failure.
    void InitialiseEach(const std::vector<std::string>& names, int productId) {
        LoadConfiguration(productId);
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            const int handle = TX_AllocateDevice(name.c_str(), 0);
            ASSERT_GE(handle, 0) << name;
            EXPECT_EQ(TX_InitDevice(handle), 1) << name << "\n" << Read(dir().File("board.ini"));
        }
        TX_ReleaseEnvironment();
    }
};

// Open the samples' configuration with BoardIniFile naming a file that does not exist yet,
// Save: on every sample model each device keeps its defaults, among them a buffer size that
// the board takes, and initialises.
TEST_F(NewConfigTest, AConfigurationWithoutItsFileInitialisesOnEverySampleModel) {
    for (const char* model : kSampleModels) {
        SCOPED_TRACE(model);
        const int productId = WriteConfiguration(model, "");
        const std::vector<std::string> names = OpenAndSave(false);
        const std::string ini = Read(dir().File("board.ini"));
        EXPECT_EQ(ini.find("BufferSize=0\n"), std::string::npos) << ini;
        InitialiseEach(names, productId);
    }
}

// Sections of the analog input and outputs that lack NumOfBuffers, BufferSize or both: the
// core library reads such a section as no buffers (which the analog devices cannot run
// without) or refuses it; saved by the utility, each device has buffers the board takes and
// initialises, and a value the section holds is kept.
TEST_F(NewConfigTest, SectionsWithoutTheBufferKeysInitialiseOnceSaved) {
    const std::string head = "BoardName=Doz7201OD\nBoardID=0\nDeviceType=";
    const std::string ini = "[LogicalDevice0]\n" + head + "ADC0\n" +                 //
                            "[LogicalDevice1]\n" + head + "DAC0\nNumOfBuffers=4\n" + //
                            "[LogicalDevice2]\n" + head + "DAC1\nBufferSize=512\n";
    // As written by hand, the core library refuses the analog output without a size.
    const int productId = WriteConfiguration("Doz7201OD", ini);
    LoadConfiguration(productId);
    const int dac0 = TX_AllocateDevice("DAC0", 0);
    ASSERT_GE(dac0, 0);
    EXPECT_EQ(TX_InitDevice(dac0), -1016);
    TX_ReleaseEnvironment();

    InitialiseEach(OpenAndSave(true), productId);
    LoadConfiguration(productId);
    struct Expected {
        const char* name;
        int count;
        int size;
    } expected[] = {{"ADC0", 1, 256}, {"DAC0", 4, 256}, {"DAC1", 1, 512}};
    for (const Expected& e : expected) {
        const int h = TX_AllocateDevice(e.name, 0);
        EXPECT_EQ(TX_GetNumOfBuffers(h), e.count) << e.name;
        EXPECT_EQ(TX_GetBufferSize(h), e.size) << e.name;
    }
}

} // namespace
