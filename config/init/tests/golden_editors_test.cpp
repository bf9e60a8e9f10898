// What the editors behind the setting items do, pinned in golden files: for every tag on a
// device of every kind, which dialog runs, every field it is loaded with, and what an OK with
// every field changed writes into the working values and the item texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "goldenutil.hpp"
#include "settingtreetestutil.hpp"
#include "formatkeys.hpp"

namespace {

using namespace vcfg;
using vcinit::EditorTest;
using vcinit::Item;

// Every field of a dialog record: f(name, field) for texts, flags, inputs, choice lists and
// number rules alike.
template <class F> void Fields(CErrorControlData& v, F f) {
    // The comma operator runs the calls from left to right, so the order written here is the order
    // of the lines in the golden files. Moving a field, or changing its name string, changes those
    // files.
    f("LogErrors", v.m_bLogErrors), f("ErrOnReinit", v.m_bErrOnReinit);
    f("ErrOnRelease", v.m_bErrOnRelease);
}
// PackedOffered is passed on like the flags, so it is shown, but Change knows it by this name and
// leaves it as loaded.
template <class F> void Fields(CBufferConfigData& v, F f) {
    f("NotifySel", v.m_pNotifySel), f("NotifyMethod", v.m_strNotifyMethod);
    f("NumOfBuffers", v.m_strNumOfBuffers), f("BufferSize", v.m_strBufferSize);
    f("ErrOnOverrun", v.m_bErrOnOverrun), f("AutoInit", v.m_bAutoInit);
    f("PackedData", v.m_bPackedData), f("PackedOffered", v.m_bPackedOffered);
    f("NumOfBuffersRule", v.m_numOfBuffersRule), f("BufferSizeRule", v.m_bufferSizeRule);
}
template <class F> void Fields(CTwoChoiceData& v, F f) {
    f("FirstSel", v.m_pFirstSel), f("SecondSel", v.m_pSecondSel);
    f("First", v.m_strFirst), f("Second", v.m_strSecond);
}
template <class F> void Fields(COneChoiceData& v, F f) {
    f("Sel", v.m_pSel), f("Value", v.m_strValue);
}
template <class F> void Fields(CDataRangeData& v, F f) {
    f("DataOffsetSel", v.m_pDataOffsetSel), f("DataRangeSel", v.m_pDataRangeSel);
    f("DataCodeSel", v.m_pDataCodeSel), f("DataOffset", v.m_strDataOffset);
    f("DataRange", v.m_strDataRange), f("DataCode", v.m_strDataCode);
}
// The name strings are more than labels: Change compares them. If "ProductCode" were renamed here
// alone, Change would treat the code as a flag and turn 7200 into 1 - 7200 = -7199.
template <class F> void Fields(CClockData& v, F f) {
    f("ClockOutputSel", v.m_pClockOutputSel), f("ClockModeSel", v.m_pClockModeSel);
    f("ClockSourceSel", v.m_pClockSourceSel), f("ClockSourceSignalSel", v.m_pClockSourceSignalSel);
    f("ClockOutput", v.m_strClockOutput), f("ClockMode", v.m_strClockMode);
    f("ClockSource", v.m_strClockSource), f("ClockSourceSignal", v.m_strClockSourceSignal);
    f("RateUnits", v.m_strRateUnits), f("ProductCode", v.m_nProductCode);
    f("ClockingRate", v.m_strClockingRate), f("RateRule", v.m_rateRule);
}
// PostSamplesOffered is an input under a name that Change skips, while ErrOnOverrun beside it is a
// flag that gets turned over.
template <class F> void Fields(CTriggerData& v, F f) {
    f("TrigOutputSel", v.m_pTrigOutputSel), f("TrigModeSel", v.m_pTrigModeSel);
    f("TrigSrcSel", v.m_pTrigSrcSel), f("TrigSrcSignalSel", v.m_pTrigSrcSignalSel);
    f("TrigOutput", v.m_strTrigOutput), f("TrigMode", v.m_strTrigMode);
    f("TrigSource", v.m_strTrigSource), f("TrigSrcSignal", v.m_strTrigSrcSignal);
    f("RateUnits", v.m_strRateUnits), f("ErrOnOverrun", v.m_bErrOnOverrun);
    f("TrigRate", v.m_strTrigRate), f("PostSamples", v.m_strPostSamples);
    f("PostSamplesOffered", v.m_bPostSamplesOffered), f("RateRule", v.m_rateRule);
    f("PostSamplesRule", v.m_postSamplesRule);
}
template <class F> void Fields(CBurstData& v, F f) {
    f("BurstModeSel", v.m_pBurstModeSel), f("BurstMode", v.m_strBurstMode);
    f("RateUnits", v.m_strRateUnits), f("BurstRate", v.m_strBurstRate);
    f("BurstLength", v.m_strBurstLength), f("RateRule", v.m_rateRule);
    f("LengthRule", v.m_lengthRule);
}
template <class F> void Fields(CFilterData& v, F f) {
    f("FilterTypeSel", v.m_pFilterTypeSel), f("FilterType", v.m_strFilterType);
    f("FilterFreq", v.m_strFilterFreq), f("FreqRule", v.m_freqRule);
}
template <class F> void Fields(CCounterParamsData& v, F f) {
    f("CounterModeSel", v.m_pCounterModeSel), f("CounterMode", v.m_strCounterMode);
    f("RateUnits", v.m_strRateUnits);
}

// A field as text.
struct Show {
    // Held by reference because Fields takes its functor by value: the copy still appends to the
    // caller's text.
    std::string& out;
    void operator()(const char* name, const std::string& v) const {
        out += std::string("    ") + name + ": \"" + v + "\"\n";
    }
    void operator()(const char* name, const int& v) const {
        out += std::string("    ") + name + ": " + std::to_string(v) + "\n";
    }
    // A missing list shows as [null] and a list without entries as [], so the golden file tells
    // the two apart. Each label brings its own comma: J and K give [J,K,].
    void operator()(const char* name, const CCapsList* v) const {
        std::string labels = v ? "" : "null";
        if (v)
            for (const auto& e : *v)
                labels += e->m_label + ",";
        out += std::string("    ") + name + ": [" + labels + "]\n";
    }
    // The bounds are joined as the texts the rule holds, with no number formatting, so 1 and 1.0
    // would show as different rules.
    void operator()(const char* name, const CNumberRule& v) const {
        out += std::string("    ") + name + ": " +
               (v.form == NumberForm::Real ? "real " : "whole ") + v.min + ".." + v.max + "\n";
    }
};

// What the user changes: every text gets "~" added, every flag turns over; inputs stay.
struct Change {
    // A loaded "1000" comes back from the dialog as "1000~", which differs from the old text even
    // where the old text was empty.
    void operator()(const char*, std::string& v) const { v += "~"; }
    // 1 - v swaps 0 and 1, which holds for flags only. The three names left out are inputs to the
    // dialog, not something its user edits; a new int input has to be added here.
    void operator()(const char* name, int& v) const {
        const std::string n(name);
        if (n != "ProductCode" && n != "PackedOffered" && n != "PostSamplesOffered") v = 1 - v;
    }
    // These two do nothing but must exist, since Fields calls the functor for choice lists and
    // number rules too.
    void operator()(const char*, const CCapsList*) const {}
    void operator()(const char*, const CNumberRule&) const {}
};

// Runs each editor twice on the same device, first answered with Cancel and then with OK. The
// dialogs are stood in for by the callbacks in dlg, which show and change the loaded record while
// the editor waits, and State taken before and after gives what the editor wrote.
class GoldenEditorTest : public EditorTest {
  protected:
    // The record the editor of the current run uses, shown and changed.
    void ShowAndChange(SettingEditor editor, std::string& out) {
        // Show has to run before Change, or the golden text would hold the changed values instead
        // of those the editor loaded. The record is taken by reference so that the editor finds
        // the changes in dlg when the dialog returns.
        auto both = [&](auto& record) {
            Fields(record, Show{out});
            Fields(record, Change{});
        };
        switch (editor) {
        case SettingEditor::LdsString:
            // This dialog's record is a single text with no Fields overload, so it is shown and
            // changed by hand, in the same order as in both.
            Show{out}("Text", dlg.lds);
            dlg.lds += "~";
            break;
        case SettingEditor::ErrorControl:
            both(dlg.error);
            break;
        case SettingEditor::BufferConfig:
            both(dlg.buffer);
            break;
        case SettingEditor::DataTransfer:
            both(dlg.transfer);
            break;
        case SettingEditor::Gate:
            both(dlg.gate);
            break;
        case SettingEditor::DmaChannel:
            both(dlg.dma);
            break;
        case SettingEditor::InterruptLevel:
            both(dlg.irq);
            break;
        case SettingEditor::InputConfig:
            both(dlg.input);
            break;
        case SettingEditor::OutputConfig:
            both(dlg.output);
            break;
        case SettingEditor::DataRange:
            both(dlg.range);
            break;
        case SettingEditor::Clock:
            both(dlg.clock);
            break;
        case SettingEditor::Trigger:
            both(dlg.trigger);
            break;
        case SettingEditor::Burst:
            both(dlg.burst);
            break;
        case SettingEditor::Filter:
            both(dlg.filter);
            break;
        case SettingEditor::CounterParams:
            both(dlg.counter);
            break;
        // An editor without a case here still gets its OK and its "ran" line, but none of its
        // fields are shown or changed. A new dialog record needs a case above and a Fields
        // overload.
        default:
            break;
        }
    }

    // Every working value and item text of the device, one line each.
    template <class D> std::vector<std::string> State(D& d) {
        std::vector<std::string> lines;
        // Going through the fixed key table keeps the lines in the same order on each call, which
        // the comparison after Cancel and the diff after OK rely on. Keys the device holds no pair
        // for, or has no item for, add no line.
        for (const vformat::KeyRow& row : vformat::kKeys) {
            if (const CSettingPair* pair = WorkingPair(d, row.key))
                lines.push_back(std::string(row.key) + " = " + pair->working);
            if (d.m_tree.Setting(row.key))
                lines.push_back(std::string("item ") + m_tree.Text(d, row.key));
        }
        // The comma after each element keeps an empty list, [], apart from a list of one empty
        // text, [,].
        auto list = [&](const char* name, const CStringList& l) {
            std::string text;
            for (const std::string& e : l)
                text += e + ",";
            lines.push_back(std::string(name) + " = [" + text + "]");
        };
        // Decided at compile time, so device types without channel lists can use this template as
        // well. A type that has ChannelList must also have the other two lists.
        if constexpr (requires { d.ChannelList; }) {
            list("ChannelList", d.ChannelList.working);
            list("ExpansionPanel", d.ExpansionPanel.working);
            list("PanelChannelList", d.PanelChannelList.working);
        }
        return lines;
    }

    // Every tag of the tree on device d with its editor edit: the dialog run, its record, and
    // what an OK with everything changed writes; Cancel must write nothing.
    template <class D, class Edit> std::string EveryTag(const char* name, D& d, Edit edit) {
        std::string out;
        // The bound lies above the highest tag in vformat::kTreeItems, 0x5b; a tag of 0x60 or more
        // would need it raised. Tags are not filtered by device kind, so an editor also meets tags
        // its own tree does not show.
        for (unsigned tag = 0; tag < 0x60; ++tag) {
            if (SettingKeyOf(tag).empty()) continue;
            char head[64];
            std::snprintf(head, sizeof head, "--- %s tag %02x ", name, tag);
            out += head + std::string(SettingKeyOf(tag)) + "\n";
            // Serves both passes: Cancel must leave it unchanged, and the OK pass is diffed
            // against it. The device is not reloaded between tags, so changes confirmed for one
            // tag are part of the starting state of the next, and the golden text depends on the
            // tag order.
            const std::vector<std::string> before = State(d);
            dlg.runs.clear();
            prompts.Clear();
            dlg.play = [&] { return 0; };
            dlg.lists = [](CAdcLogicalDevice&) { return 0; };
            edit(d, Item(tag), dlg);
            EXPECT_EQ(State(d), before) << "Cancel of tag " << tag;
            // A tag that brought up neither a dialog nor a message under Cancel gets no OK pass;
            // its header line stands alone in the golden file.
            if (dlg.runs.empty() && prompts.shown.empty()) continue;
            // Emptied again so that the "ran" and "message" lines below report the OK pass alone.
            dlg.runs.clear();
            prompts.Clear();
            // The last entry of runs names the dialog now open, so an entry must be added before
            // play is called. An editor that opens several dialogs gets each one shown and changed
            // in turn.
            dlg.play = [&] {
                ShowAndChange(dlg.runs.back(), out);
                return 1;
            };
            // Stands in for the channel-list dialog, which edits the device's working lists
            // directly instead of a record in dlg.
            dlg.lists = [](CAdcLogicalDevice& adc) {
                adc.ChannelList.working.push_back("9");
                adc.GainList.working.push_back("2");
                adc.ExpansionPanel.working.push_back("TB16");
                return 1;
            };
            edit(d, Item(tag), dlg);
            // The dialog is written as its enumerator's number, so reordering SettingEditor
            // changes the golden files. These lines follow the fields, which play appended while
            // edit was running.
            for (SettingEditor run : dlg.runs)
                out += "  ran " + std::to_string(static_cast<int>(run)) + "\n";
            for (const std::string& text : prompts.Texts())
                out += "  message " + text + "\n";
            out += vgold::Diff(before, State(d));
        }
        return out;
    }

    // C++ does not fix which operand of + is evaluated first, so no call may rely on another
    // having run; EveryTag therefore sets the callbacks and clears the runs itself. The order of
    // the joined text is fixed all the same.
    std::string Everything() {
        return EveryTag("ADC0", Adc(), EditAdcSetting) + EveryTag("DAC0", Dac(), EditDacSetting) +
               EveryTag("DIN0", Din(), EditDinSetting) + EveryTag("DOT0", Dot(), EditDotSetting) +
               EveryTag("CTR0", Ctr(), EditCtrSetting);
    }
};

TEST_F(GoldenEditorTest, EveryTagOfTheRichBoard) {
    Load();
    vgold::ExpectGolden("editors_rich.txt", Everything());
}

// The rich board with product code 0x1C20 (7200) written in hexadecimal.
TEST_F(GoldenEditorTest, EveryTagOfTheRichBoardWithAHexProductCode) {
    // The same walk over all tags with its own golden file, so that whatever depends on the
    // product code shows as a difference between the two files.
    Load(vcinit::WithProduct("0x1C20"));
    vgold::ExpectGolden("editors_rich7200.txt", Everything());
}

} // namespace
