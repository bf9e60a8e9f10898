// The buffer keys of every kind of device as the set loads them: a device without a section
// keeps its defaults, a section without a key gets what the core library gives a device
// without a section, and a default size lies within the sizes the board takes.
#include <gtest/gtest.h>

#include <string>

#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"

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
        if (lines) Write("board.ini", ini);
        board_ = vcinit::MakeBoard(RichCaps(), "0", "0");
        set_ = std::make_unique<CLogicalDeviceSet>();
        set_->LoadBoardDevices(board_.get(), dir().File("board.ini"));
        ASSERT_EQ(set_->DeviceCount(), 5);
    }

    // The committed NumOfBuffers and BufferSize of the device of type.
    std::pair<std::string, std::string> Buffers(const std::string& type) const {
        auto of = [](const auto& d) {
            return std::pair(d.NumOfBuffers.committed, d.BufferSize.committed);
        };
        if (type == "ADC0") return of(*set_->m_adcDevices.front());
        if (type == "DAC0") return of(*set_->m_dacDevices.front());
        if (type == "DIN0") return of(*set_->m_dinDevices.front());
        if (type == "DOT0") return of(*set_->m_dotDevices.front());
        return of(*set_->m_ctrDevices.front());
    }

    std::unique_ptr<CBoardNode> board_;
    std::unique_ptr<CLogicalDeviceSet> set_;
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
    board_ = vcinit::MakeBoard(RichCaps(), "0", "0");
    set_ = std::make_unique<CLogicalDeviceSet>();
    set_->LoadBoardDevices(board_.get(), dir().File("board.ini"));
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

} // namespace
