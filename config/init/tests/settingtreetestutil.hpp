// Fixtures of the setting tree's editor tests: the settings dialogs as plain records, item
// texts standing in for the tree, and a board of the rich capabilities with its devices.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "configprompts.hpp"
#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "settingtreeeditors.hpp"

namespace vcinit {

using namespace vcfg;

// The settings dialogs as plain records: each run is recorded and played by a function that
// may change the fields and answers 1 (OK) or 0 (Cancel).
class FakeDialogs : public CSettingDialogs {
  public:
    std::string& LdsStringText() override { return lds; }
    CErrorControlData& ErrorControl() override { return error; }
    CBufferConfigData& BufferConfig() override { return buffer; }
    CTwoChoiceData& DataTransfer() override { return transfer; }
    COneChoiceData& DmaChannel() override { return dma; }
    COneChoiceData& InterruptLevel() override { return irq; }
    COneChoiceData& InputConfig() override { return input; }
    COneChoiceData& OutputConfig() override { return output; }
    CDataRangeData& DataRange() override { return range; }
    CClockData& Clock() override { return clock; }
    CTriggerData& Trigger() override { return trigger; }
    CTwoChoiceData& Gate() override { return gate; }
    CBurstData& Burst() override { return burst; }
    CFilterData& Filter() override { return filter; }
    CCounterParamsData& CounterParams() override { return counter; }

    int Run(SettingEditor editor) override {
        runs.push_back(editor);
        return play ? play() : 1;
    }
    int RunChannelList(CAdcLogicalDevice& device) override {
        runs.push_back(SettingEditor::ChannelList);
        return lists ? lists(device) : 1;
    }
    int RunExpansionPanels(CAdcLogicalDevice& device) override {
        runs.push_back(SettingEditor::ExpansionPanels);
        return lists ? lists(device) : 1;
    }
    void SetItemText(TreeItemHandle item, const std::string& text) override {
        *static_cast<std::string*>(item) = text;
    }

    std::string lds;
    CErrorControlData error;
    CBufferConfigData buffer;
    CTwoChoiceData transfer, gate;
    COneChoiceData dma, irq, input, output;
    CDataRangeData range;
    CClockData clock;
    CTriggerData trigger;
    CBurstData burst;
    CFilterData filter;
    CCounterParamsData counter;

    std::vector<SettingEditor> runs;
    std::function<int()> play;
    std::function<int(CAdcLogicalDevice&)> lists;
};

// Item texts standing in for the tree: each setting item of a device gets a text of its own,
// whose address is the item's handle.
class FakeTree {
  public:
    template <class D> void Show(D& device, const std::vector<CSettingItem>& items) {
        for (const CSettingItem& item : items) {
            m_texts.push_back(item.text);
            device.m_tree.hSettings[item.key] = &m_texts.back();
        }
    }
    template <class D> std::string Text(const D& device, const std::string& key) const {
        auto* handle = static_cast<const std::string*>(device.m_tree.Setting(key));
        return handle ? *handle : "(no item)";
    }

  private:
    std::list<std::string> m_texts;
};

constexpr unsigned Item(unsigned tag) {
    return kInitItemBase + tag;
}

class EditorTest : public vcinit::InitTest {
  protected:
    EditorTest() : m_scope(&prompts) {}

    void Load(const vcinit::RigOptions& rig = {}) {
        m_pBoard = vcinit::MakeBoard(RichCaps(rig), "0", "0");
        m_set.LoadBoardDevices(m_pBoard.get(), dir().File("board.ini"));
        ASSERT_EQ(m_set.DeviceCount(), 5);
        m_tree.Show(Adc(), AdcSettingItems(Adc()));
        m_tree.Show(Dac(), DacSettingItems(Dac()));
        m_tree.Show(Din(), DinSettingItems(Din()));
        m_tree.Show(Dot(), DotSettingItems(Dot()));
        m_tree.Show(Ctr(), CtrSettingItems(Ctr()));
    }
    CAdcLogicalDevice& Adc() { return *m_set.m_adcDevices[0]; }
    CDacLogicalDevice& Dac() { return *m_set.m_dacDevices[0]; }
    CDioLogicalDevice& Din() { return *m_set.m_dinDevices[0]; }
    CDioLogicalDevice& Dot() { return *m_set.m_dotDevices[0]; }
    CCtrLogicalDevice& Ctr() { return *m_set.m_ctrDevices[0]; }

    CScriptedPrompts prompts;
    FakeDialogs dlg;
    FakeTree m_tree;
    std::unique_ptr<CBoardNode> m_pBoard;
    CLogicalDeviceSet m_set;

  private:
    CPromptsScope m_scope;
};

} // namespace vcinit
