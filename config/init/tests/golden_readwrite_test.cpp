// What the utility reads and writes, pinned in golden files: every key of the file's format,
// in range, out of range and left out, in the section of a device of every kind, read by the
// utility and saved again (as loaded, and after OK in the Initialization Settings dialog),
// with the device's setting items. Each case is written as its difference from the section
// the utility saved of its own defaults, which the file gives whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "goldenutil.hpp"
#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "settingtree.hpp"
#include "formatkeys.hpp"

namespace {

using namespace vcfg;

// The boards of the golden files: the rich test board and a sample board.
struct Board {
    const char* golden;
    const char* caps; // a sample's capabilities file, or null for the rich board
};
const Board kBoards[] = {{"readwrite_rich.txt", nullptr},
                         {"readwrite_doz7201od.txt", "Doz7201OD.cap"}};

class GoldenReadWriteTest : public vcinit::InitTest, public ::testing::WithParamInterface<Board> {
  protected:
    void SetUp() override {
        const Board& board = GetParam();
        m_strCaps =
            Aged(board.caps ? Write(board.caps, Read(vcinit::SamplePath(board.caps))) : RichCaps());
    }

    // The board's devices loaded from file (missing: defaults); what the utility saves of the
    // device name, and the device's setting items.
    struct Output {
        std::vector<std::string> saved, confirmed, items;
    };
    Output Run(const std::string& file, const std::string& name) {
        Output out;
        for (bool confirmed : {false, true}) {
            auto board = vcinit::MakeBoard(m_strCaps, "0", "0");
            CLogicalDeviceSet set;
            set.LoadBoardDevices(board.get(), file);
            if (!confirmed) out.items = Items(set, name);
            if (confirmed) set.CommitAll();
            EXPECT_EQ(set.SaveAll(dir().File("saved.ini")), 1);
            (confirmed ? out.confirmed : out.saved) = Section(Read(dir().File("saved.ini")), name);
        }
        return out;
    }

    static std::vector<std::string> Items(CLogicalDeviceSet& set, const std::string& name) {
        std::vector<CSettingItem> items;
        set.VisitDevices([&](const auto& d, DeviceKind kind) {
            if (d.DeviceType == name) items = SettingItemsOf(d, kind);
            return false;
        });
        std::vector<std::string> lines;
        char tag[8];
        for (const CSettingItem& item : items) {
            std::snprintf(tag, sizeof tag, "%02x ", item.tag);
            lines.push_back(tag + item.text);
        }
        return lines;
    }

    // The lines of the section of the device name in text (its header left out).
    static std::vector<std::string> Section(const std::string& text, const std::string& name) {
        std::vector<std::string> section, lines = vgold::Lines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty() || lines[i][0] != '[') continue;
            std::vector<std::string> body;
            for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j)
                body.push_back(lines[j]);
            for (const std::string& line : body)
                if (line == "DeviceType=" + name) return body;
        }
        return section;
    }

    // The base file with the device's section changed: key removed (every key of a list), or
    // set to value (a list's first key).
    static std::string Edited(const std::string& text, const std::string& name,
                              const vformat::KeyRow& row, const char* value) {
        const std::string key(row.key);
        auto isKey = [&](const std::string& line) {
            const std::string k = line.substr(0, line.find('='));
            if (!row.list) return k == key;
            return k.size() > key.size() && k.compare(0, key.size(), key) == 0 &&
                   k.find_first_not_of("0123456789", key.size()) == std::string::npos;
        };
        std::string out;
        bool mine = false;
        const std::vector<std::string> lines = vgold::Lines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].empty() && lines[i][0] == '[') {
                mine = false;
                for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j)
                    mine = mine || lines[j] == "DeviceType=" + name;
                out += lines[i] + "\n";
                if (mine && value) out += key + (row.list ? "0=" : "=") + value + "\n";
                continue;
            }
            if (mine && isKey(lines[i])) continue;
            out += lines[i] + "\n";
        }
        return out;
    }

    std::string m_strCaps;
};

TEST_P(GoldenReadWriteTest, EveryKeyInRangeOutOfRangeAndMissing) {
    std::filesystem::remove(dir().File("board.ini"));
    // The base: what the utility saves of its defaults, as it saves it.
    Run(dir().File("board.ini"), "ADC0");
    const std::string base = Read(Aged(dir().File("saved.ini")));
    Write("base.ini", base);

    std::string golden;
    for (const vformat::Device& device : vformat::kDevices) {
        const Output defaults = Run(dir().File("none.ini"), device.name);
        const Output read = Run(Aged(dir().File("base.ini")), device.name);
        golden += "=== " + std::string(device.name) + " without a section: saved\n";
        for (const std::string& line : defaults.saved)
            golden += "  " + line + "\n";
        golden += "=== " + std::string(device.name) + " without a section: confirmed\n" +
                  vgold::Diff(defaults.saved, defaults.confirmed);
        golden += "=== " + std::string(device.name) + " without a section: items\n";
        for (const std::string& line : defaults.items)
            golden += "  " + line + "\n";
        golden += "=== " + std::string(device.name) + " from its saved defaults\n" +
                  vgold::Diff(defaults.saved, read.saved) + "  (confirmed)\n" +
                  vgold::Diff(defaults.saved, read.confirmed) + "  (items)\n" +
                  vgold::Diff(defaults.items, read.items);
        for (const vformat::KeyRow& row : vformat::kKeys) {
            if (!row.inRange) continue;
            const std::pair<const char*, const char*> variants[] = {
                {"in range", row.inRange}, {"out of range", row.outOfRange}, {"missing", nullptr}};
            for (const auto& [what, value] : variants) {
                Write("case.ini", Edited(base, device.name, row, value));
                const Output out = Run(Aged(dir().File("case.ini")), device.name);
                golden += "--- " + std::string(device.name) + " " + row.key + " " + what +
                          (value ? std::string(" = ") + value : "") + "\n" +
                          vgold::Diff(read.saved, out.saved) + "  (confirmed)\n" +
                          vgold::Diff(read.confirmed, out.confirmed) + "  (items)\n" +
                          vgold::Diff(read.items, out.items);
            }
        }
    }
    vgold::ExpectGolden(GetParam().golden, golden);
}

INSTANTIATE_TEST_SUITE_P(Boards, GoldenReadWriteTest, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<Board>& param) {
                             return std::string(param.param.caps ? "Doz7201OD" : "Rich");
                         });

} // namespace
