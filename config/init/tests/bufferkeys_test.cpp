// Keys a section lacks, for every kind of device as the set loads them: a device without a
// section keeps its defaults; a section that is there (it names its DeviceType) gives each
// missing key what the core library uses for it, except the buffer keys, which get what the
// core library gives a device without a section (its own values refuse the device); and a
// default size lies within the sizes the board takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "settingtree.hpp"

namespace {

using namespace vcfg;

// The rich board's buffer capabilities: ADC0 MinBuffers 2, MinBufferSize 256; DAC0 1, 64;
// DIN0 and DOT0 1, 16; CTR0 3, 8 (each with a maximum of 4096 or more).
struct Kind {
    const char* type;
    const char* minBuffers;
    const char* minSize;
    const char* defaultSize; // 10 where the board takes it, else its smallest size
};
const Kind kKinds[] = {
    {"ADC0", "2", "256", "256"}, {"DAC0", "1", "64", "64"}, {"DIN0", "1", "16", "16"},
    {"DOT0", "1", "16", "16"},   {"CTR0", "3", "8", "10"},
};

// What a device of type holds for key after loading: without a section (the default), and
// from a section that lacks the key. The rich board: ClockingRate 1 to 100000 Hz (DAC0 to
// 1000), BurstClkRate 10 to 1000, BurstLength 1 to 64, PackedDataSupport YES on ADC0; DAC0
// offers two panel positions.
struct MissingCase {
    const char* type;
    const char* key;
    const char* byDefault;
    const char* whenMissing;
};
const MissingCase kCases[] = {
    {"ADC0", "LdsString", "User defined name for this board", ""},
    {"DAC0", "LdsString", "User defined name for this board", ""},
    {"DIN0", "LdsString", "User defined name for this board", ""},
    {"DOT0", "LdsString", "User defined name for this board", ""},
    {"CTR0", "LdsString", "User defined name for this board", ""},
    {"ADC0", "ClockingRate", "100", "1"},
    {"DAC0", "ClockingRate", "100", "1"},
    {"ADC0", "BurstClkRate", "10", "1000"},
    {"ADC0", "BurstLength", "1", "64"},
    {"ADC0", "PackedData", "NO", "YES"},
    {"ADC0", "TrigRate", "1", "1"},
    {"ADC0", "PostSampleCounts", "1", "1"},
    {"ADC0", "FilterFreq", "10", "10"},
    {"ADC0", "PortMask", "0", "0"},
    {"ADC0", "ErrOnReinitRunning", "YES", "YES"},
    {"ADC0", "ErrorLogging", "NO", "NO"},
    {"ADC0", "ClockingRateUnits", "HERTZ", "HERTZ"},
    {"ADC0", "BurstRateUnits", "TICS", "TICS"},
    {"ADC0", "DataTransferMethod", "DMA", "DMA"},
    {"CTR0", "CounterRateUnits", "HERTZ", "HERTZ"},
    {"DIN0", "PortMask", "0", "0"},
};

class BufferKeysTest : public vcinit::InitTest {
  protected:
    // The rich board's devices, loaded from a file holding lines in a section of every
    // device (none when lines is null).
    void Load(const char* lines) {
        std::string ini;
        int n = 0;
        if (lines)
            for (const Kind& k : kKinds)
                ini += "[LogicalDevice" + std::to_string(n++) +
                       "]\nBoardID=0\nDeviceType=" + k.type + "\n" + lines;
        if (lines)
            Write("board.ini", ini);
        else
            std::filesystem::remove(dir().File("board.ini"));
        m_pBoard = vcinit::MakeBoard(RichCaps(), "0", "0");
        m_pSet = std::make_unique<CLogicalDeviceSet>();
        m_pSet->LoadBoardDevices(m_pBoard.get(), dir().File("board.ini"));
        ASSERT_EQ(m_pSet->DeviceCount(), 5);
    }

    // The committed text of key of the device of type.
    std::string Committed(const std::string& type, const std::string& key) {
        std::string text = "(none)";
        m_pSet->VisitDevices([&](auto& d, DeviceKind) {
            if (d.DeviceType != type) return false;
            if (const CSettingPair* pair = WorkingPair(d, key)) text = pair->committed;
            return true;
        });
        return text;
    }

    // The committed NumOfBuffers and BufferSize of the device of type.
    std::pair<std::string, std::string> Buffers(const std::string& type) {
        return {Committed(type, "NumOfBuffers"), Committed(type, "BufferSize")};
    }

    std::unique_ptr<CBoardNode> m_pBoard;
    std::unique_ptr<CLogicalDeviceSet> m_pSet;
};

TEST_F(BufferKeysTest, EachKindTakesTheSameRules) {
    enum Expect { kDefault, kMinimum, kRead };
    struct Case {
        const char* name;
        const char* lines; // null: no file at all
        Expect count;
        Expect size;
    } cases[] = {
        {"no file", nullptr, kDefault, kDefault},
        {"a section without the keys", "", kMinimum, kMinimum},
        {"a section without BufferSize", "NumOfBuffers=5\n", kRead, kMinimum},
        {"a section without NumOfBuffers", "BufferSize=300\n", kMinimum, kRead},
        {"empty values", "NumOfBuffers=\nBufferSize=\n", kMinimum, kMinimum},
        {"both keys", "NumOfBuffers=5\nBufferSize=300\n", kRead, kRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.lines);
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(k.type);
            const auto [count, size] = Buffers(k.type);
            EXPECT_EQ(count, c.count == kRead ? "5" : k.minBuffers);
            EXPECT_EQ(size, c.size == kRead      ? "300"
                            : c.size == kMinimum ? k.minSize
                                                 : k.defaultSize);
        }
    }
}

// A section whose DeviceType no device has is no section of these devices: they keep their
// defaults, as they do without a file.
TEST_F(BufferKeysTest, AFileWithoutTheirSectionsKeepsTheDefaults) {
    Write("board.ini", "[LogicalDevice0]\nBoardID=0\nDeviceType=ADC7\n");
    m_pBoard = vcinit::MakeBoard(RichCaps(), "0", "0");
    m_pSet = std::make_unique<CLogicalDeviceSet>();
    m_pSet->LoadBoardDevices(m_pBoard.get(), dir().File("board.ini"));
    using Texts = std::pair<std::string, std::string>;
    for (const Kind& k : kKinds)
        EXPECT_EQ(Buffers(k.type), Texts(k.minBuffers, k.defaultSize)) << k.type;
}

// The default size of 10 is held within the sizes the capabilities give (a maximum of -1
// bounds nothing).
TEST_F(BufferKeysTest, TheDefaultSizeIsOneTheBoardTakes) {
    struct Case {
        const char* limits;
        const char* size;
    } cases[] = {
        {"MinBufferSize=1\nMaxBufferSize=-1\n", "10"},
        {"MinBufferSize=10\nMaxBufferSize=10\n", "10"},
        {"MinBufferSize=11\nMaxBufferSize=-1\n", "11"},
        {"MinBufferSize=2\nMaxBufferSize=8\n", "2"},
        {"", "10"}, // the capabilities reader's own limits: 1 and none
    };
    for (const Case& c : cases) {
        Write("c.cap", "[CTR0]\nBufferSupport=YES\nMinBuffers=1\n" + std::string(c.limits));
        CCtrCaps caps;
        ASSERT_EQ(caps.Read(dir().File("c.cap"), "CTR0"), 1);
        EXPECT_EQ(CCtrLogicalDevice(&caps).BufferSize.committed, c.size) << c.limits;
    }
}

TEST_F(BufferKeysTest, ASectionWithoutTheKeyTakesTheCoresValue) {
    for (const char* lines : {"", "Unrelated=1\n"}) {
        Load(lines);
        for (const MissingCase& c : kCases)
            EXPECT_EQ(Committed(c.type, c.key), c.whenMissing) << c.type << " " << c.key;
    }
}

TEST_F(BufferKeysTest, WithoutASectionTheDefaultsStay) {
    Load(nullptr);
    for (const MissingCase& c : kCases)
        EXPECT_EQ(Committed(c.type, c.key), c.byDefault) << c.type << " " << c.key;
}

// An empty value is a missing key for both readers of the file.
TEST_F(BufferKeysTest, AnEmptyValueIsAMissingKey) {
    Load("LdsString=\nClockingRate=\nPackedData=\n");
    EXPECT_EQ(Committed("ADC0", "LdsString"), "");
    EXPECT_EQ(Committed("ADC0", "ClockingRate"), "1");
    EXPECT_EQ(Committed("ADC0", "PackedData"), "YES");
}

// A rate whose units are not hertz takes the core's limit as a number of them; a fraction of a
// tick cannot be written, so the core reads the whole part of it.
TEST_F(BufferKeysTest, ARateInOtherUnits) {
    Load("ClockingRateUnits=TICS\nBurstRateUnits=TICS\n");
    EXPECT_EQ(Committed("ADC0", "ClockingRate"), "1");
    EXPECT_EQ(Committed("ADC0", "BurstClkRate"), "1000");

    std::string caps = vcinit::RichCapsText();
    caps.replace(caps.find("MinClockingRateHz=1\n"), 20, "MinClockingRateHz=0.5\n");
    Write("board.ini", "[LogicalDevice0]\nBoardID=0\nDeviceType=ADC0\nClockingRateUnits=TICS\n");
    m_pBoard = vcinit::MakeBoard(Write("half.cap", caps), "0", "0");
    m_pSet = std::make_unique<CLogicalDeviceSet>();
    m_pSet->LoadBoardDevices(m_pBoard.get(), dir().File("board.ini"));
    EXPECT_EQ(Committed("ADC0", "ClockingRate"), "0.5");
}

// A setting the capabilities do not offer stays "NotSupported" (and so is never written).
TEST_F(BufferKeysTest, WhatIsNotOfferedStaysNotSupported) {
    Load("");
    EXPECT_EQ(Committed("DAC0", "PackedData"), kNotSupported);
    EXPECT_EQ(Committed("DAC0", "BurstClkRate"), kNotSupported);
    EXPECT_EQ(Committed("DIN0", "ClockingRate"), kNotSupported);
}

// Expansion panels of an analog output: a later position the section leaves out stays empty,
// which the core library reads as its code 0, as it did; the first takes the first label.
TEST_F(BufferKeysTest, LaterPanelPositionsStayEmpty) {
    struct PanelCase {
        const char* lines;
        CStringList panels;
    } cases[] = {
        {"", {"PNL", ""}},
        {"ExpansionPanel0=WIDE\n", {"WIDE", ""}},
        {"ExpansionPanel1=WIDE\n", {"PNL", "WIDE"}},
        {"ExpansionPanel0=WIDE\nExpansionPanel1=ODD\n", {"WIDE", "PNL"}},
    };
    for (const PanelCase& c : cases) {
        Load(c.lines);
        EXPECT_EQ(m_pSet->m_dacDevices.front()->ExpansionPanel.committed, c.panels) << c.lines;
        EXPECT_EQ(m_pSet->m_dacDevices.front()->ExpansionPanel.working, c.panels) << c.lines;
    }
    Load(nullptr); // every position takes the first label
    EXPECT_EQ(m_pSet->m_dacDevices.front()->ExpansionPanel.committed, (CStringList{"PNL", "PNL"}));
}

// A continuous run needs two buffers: a section without NumOfBuffers whose cycle mode is
// continuous gets two, unless the capabilities allow only one.
TEST_F(BufferKeysTest, AContinuousCycleGetsTwoBuffers) {
    struct BufferCase {
        const char* maxBuffers;
        const char* lines;
        const char* count;
    } cases[] = {
        {"64", "CycleMode=CONTINUOUS_CYCLE\n", "2"},
        {"-1", "CycleMode=continuous_cycle\n", "2"},
        {"1", "CycleMode=CONTINUOUS_CYCLE\n", "1"},
        {"64", "CycleMode=CONTINUOUS_CYCLE\nNumOfBuffers=1\n", "1"}, // as the section says
        {"64", "CycleMode=SINGLE_CYCLE\n", "1"},
        {"64", "", "1"}, // the first cycle mode is the single one
    };
    for (const BufferCase& c : cases) {
        std::string caps = vcinit::RichCapsText();
        caps.replace(caps.find("MinBuffers=2\nMaxBuffers=64"), 27,
                     "MinBuffers=1\nMaxBuffers=" + std::string(c.maxBuffers));
        Write("board.ini", "[LogicalDevice0]\nBoardID=0\nDeviceType=ADC0\n" + std::string(c.lines));
        m_pBoard = vcinit::MakeBoard(Write("one.cap", caps), "0", "0");
        m_pSet = std::make_unique<CLogicalDeviceSet>();
        m_pSet->LoadBoardDevices(m_pBoard.get(), dir().File("board.ini"));
        EXPECT_EQ(Committed("ADC0", "NumOfBuffers"), c.count) << c.maxBuffers << " " << c.lines;
    }
}

} // namespace
