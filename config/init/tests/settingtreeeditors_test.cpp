// The editors behind a double-click on a setting item: which dialog each tag opens for each
// kind, what they load into the dialog, and what an OK writes into the working values and the
// item texts ("NotSupported" never changes; Cancel changes nothing).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settingtreetestutil.hpp"

namespace {

using namespace vcfg;
using vcinit::EditorTest;
using vcinit::Item;

// EditorOf is asked directly with a kind and a tag, so neither a device nor a dialog is needed.
// Many rows expect None: a tag that opens an editor for one kind may open nothing for another,
// such as ChannelList, which is served for the analog input but not for the analog output or
// digital input.
TEST(EditorRouting, EachKindServesItsTags) {
    using E = SettingEditor;
    using K = DeviceKind;
    const struct {
        K kind;
        unsigned tag;
        E editor;
    } cases[] = {
        {K::Adc, kTagLdsString, E::LdsString},
        {K::Ctr, kTagLdsString, E::LdsString},
        {K::Adc, kTagErrorLogging, E::ErrorControl},
        {K::Ctr, kTagErrOnReleaseRunning, E::ErrorControl},
        {K::Ctr, kTagNumOfBuffers, E::BufferConfig},
        {K::Dac, kTagPackedData, E::BufferConfig},
        {K::Din, kTagPackedData, E::None},
        {K::Ctr, kTagPackedData, E::None},
        {K::Adc, kTagErrOnTriggerOverrun, E::Trigger},
        {K::Dot, kTagTrigOutput, E::Trigger},
        {K::Ctr, kTagErrOnTriggerOverrun, E::None},
        {K::Ctr, kTagCycleMode, E::DataTransfer},
        {K::Dot, kTagDmaChannel, E::DmaChannel},
        {K::Ctr, kTagDmaChannel, E::None},
        {K::Din, kTagInterruptLevel, E::InterruptLevel},
        {K::Dac, kTagMinStartChan, E::ChannelRangeNote},
        {K::Ctr, kTagMaxEndChan, E::ChannelRangeNote},
        {K::Adc, kTagMinStartChan, E::None},
        {K::Adc, kTagChannelList, E::ChannelList},
        {K::Dac, kTagChannelList, E::None},
        {K::Din, kTagChannelList, E::None},
        {K::Adc, kTagExpansionPanel, E::ExpansionPanels},
        {K::Adc, kTagPanelFixedGainList, E::ExpansionPanels},
        {K::Dac, kTagExpansionPanel, E::None},
        {K::Dot, kTagPanelFixedGainList, E::None},
        {K::Din, kTagInputConfig, E::InputConfig},
        {K::Dot, kTagInputConfig, E::None},
        {K::Adc, kTagInputConfig, E::None},
        {K::Dac, kTagInputConfig, E::None},
        {K::Dot, kTagOutputConfig, E::OutputConfig},
        {K::Dac, kTagOutputConfig, E::OutputConfig},
        {K::Din, kTagOutputConfig, E::None},
        {K::Dac, kTagDataOffset, E::DataRange},
        {K::Din, kTagDataCode, E::None},
        {K::Adc, kTagClockOutput, E::Clock},
        {K::Dac, kTagClockOutput, E::Clock},
        {K::Din, kTagClockingRate, E::Clock},
        {K::Ctr, kTagClockMode, E::None},
        {K::Dot, kTagGateSrcLevel, E::Gate},
        {K::Dac, kTagBurstLength, E::Burst},
        {K::Din, kTagBurstMode, E::None},
        {K::Adc, kTagFilterFreq, E::Filter},
        {K::Dac, kTagFilterType, E::None},
        {K::Ctr, kTagCounterMode, E::CounterParams},
        {K::Adc, kTagCounterRateUnits, E::None},
        {K::Adc, kTagPortMask, E::None},
        {K::Din, kTagPortMask, E::None},
        {K::Adc, kTagSignalPath, E::None},
        {K::Dac, kTagInputSpan, E::None},
        {K::Dot, kTagHandShake, E::None},
        {K::Adc, kTagPortResolution, E::None},
        {K::Adc, 0x01, E::None},
        {K::Adc, 0xff, E::None},
    };
    // The kind is printed before std::hex is set, so a failure shows it in decimal and the tag in
    // hexadecimal.
    for (const auto& c : cases)
        EXPECT_EQ(EditorOf(c.kind, c.tag), c.editor)
            << "kind " << static_cast<int>(c.kind) << " tag " << std::hex << c.tag;
}

// Every field is loaded for the device at hand, whatever the dialog kept from the previous
// run, and an OK without a change writes the values back as "YES" and "NO".
TEST_F(EditorTest, ErrorControlLoadsEveryBoxAndWritesAllThree) {
    Load();
    // Three different spellings go in. "no" has to be read as false and comes back as "NO", which
    // shows that OK writes the value anew from the box instead of leaving the old text.
    Adc().ErrOnReinitRunning.working = "YES";
    Adc().ErrOnReleaseRunning.working = "no";
    Adc().ErrorLogging.working = "NO";
    dlg.error = {1, 0, 1}; // left over from an earlier run
    // No play function is set yet, so FakeDialogs::Run answers 1, an OK with nothing changed. The
    // fields checked next are therefore exactly what the editor loaded.
    EditAdcSetting(Adc(), Item(kTagErrOnReinitRunning), dlg);
    EXPECT_EQ(dlg.error.m_bErrOnReinit, 1);
    EXPECT_EQ(dlg.error.m_bErrOnRelease, 0);
    EXPECT_EQ(dlg.error.m_bLogErrors, 0);
    EXPECT_EQ(Adc().ErrOnReinitRunning.working, "YES");
    EXPECT_EQ(Adc().ErrOnReleaseRunning.working, "NO");
    EXPECT_EQ(Adc().ErrorLogging.working, "NO"); // written although the device shows no item
    EXPECT_EQ(m_tree.Text(Adc(), "ErrOnReleaseRunning"), "ErrOnReleaseRunning = NO");
    EXPECT_EQ(m_tree.Text(Adc(), "ErrorLogging"), "(no item)");

    // Any truth value that reads as true checks its box, so OK keeps it true.
    Ctr().ErrorLogging.working = "enabled";
    Ctr().ErrOnReinitRunning.working = "1";
    // Only the release box is changed by the user here. The other two must come out as "YES" from
    // what was loaded, "enabled" and "1".
    dlg.play = [&] {
        dlg.error.m_bErrOnRelease = 1;
        return 1;
    };
    EditCtrSetting(Ctr(), Item(kTagErrorLogging), dlg);
    EXPECT_EQ(Ctr().ErrorLogging.working, "YES");
    EXPECT_EQ(Ctr().ErrOnReinitRunning.working, "YES");
    EXPECT_EQ(Ctr().ErrOnReleaseRunning.working, "YES");
    EXPECT_EQ(m_tree.Text(Ctr(), "ErrorLogging"), "ErrorLogging = YES");
    // Each call opens the dialog exactly once, whichever of the three settings was double-clicked.
    EXPECT_EQ(dlg.runs, (std::vector{SettingEditor::ErrorControl, SettingEditor::ErrorControl}));
}

TEST_F(EditorTest, CancelChangesNothing) {
    Load();
    const std::string before = m_tree.Text(Dac(), "ClockMode");
    // The fields are changed before the dialog is cancelled, so the test fails if an editor copies
    // them back without looking at the answer 0.
    dlg.play = [&] {
        dlg.clock.m_strClockMode = "BURSTY";
        dlg.clock.m_strClockingRate = "5";
        return 0;
    };
    EditDacSetting(Dac(), Item(kTagClockMode), dlg);
    EXPECT_EQ(Dac().ClockMode.working, "CONTINUOUS");
    EXPECT_EQ(m_tree.Text(Dac(), "ClockMode"), before);
    dlg.play = [&] {
        dlg.lds = "changed";
        return 0;
    };
    EditAdcSetting(Adc(), Item(kTagLdsString), dlg);
    EXPECT_EQ(Adc().LdsString.working, "User defined name for this board");
}

TEST_F(EditorTest, NotSupportedIsNeverWrittenButTheUserStringIs) {
    Load();
    // Two of the three settings filled in below are "NotSupported" and BufferSize is not. One OK
    // must therefore skip the first two and still write the third, which means the rule is applied
    // to each setting by itself and not to the dialog as a whole.
    Adc().PackedData.working = kNotSupported;
    Adc().NumOfBuffers.working = kNotSupported;
    dlg.play = [&] {
        // PackedData is "NotSupported", so its box is not offered. The play function sets it all
        // the same, to show that the write is held back even when the dialog hands over a value.
        EXPECT_EQ(dlg.buffer.m_bPackedOffered, 0);
        dlg.buffer.m_bPackedData = 1;
        dlg.buffer.m_strNumOfBuffers = "7";
        dlg.buffer.m_strBufferSize = "4096";
        return 1;
    };
    EditAdcSetting(Adc(), Item(kTagBufferSize), dlg);
    EXPECT_EQ(Adc().PackedData.working, kNotSupported);
    EXPECT_EQ(Adc().NumOfBuffers.working, kNotSupported);
    EXPECT_EQ(Adc().BufferSize.working, "4096");
    EXPECT_EQ(m_tree.Text(Adc(), "BufferSize"), "BufferSize = 4096");

    // Set changes the committed value along with the working one, as the last check of this test
    // relies on. The user string is free text, so "NotSupported" is loaded like any other name and
    // can be replaced.
    Dac().LdsString.Set(kNotSupported);
    dlg.play = [&] {
        EXPECT_EQ(dlg.lds, kNotSupported);
        dlg.lds = "Output A";
        return 1;
    };
    EditDacSetting(Dac(), Item(kTagLdsString), dlg);
    EXPECT_EQ(Dac().LdsString.working, "Output A");
    EXPECT_EQ(m_tree.Text(Dac(), "LdsString"), "LdsString = Output A");
    EXPECT_EQ(Dac().LdsString.committed, kNotSupported); // working values only
}

TEST_F(EditorTest, BufferConfigurationsOfEachKind) {
    Load();
    Adc().PackedData.working = "yes";
    dlg.play = [&] { return 1; };
    EditAdcSetting(Adc(), Item(kTagPackedData), dlg);
    EXPECT_EQ(dlg.buffer.m_bPackedOffered, 1);
    EXPECT_EQ(dlg.buffer.m_bPackedData, 1);
    // Compares addresses: the dialog gets a pointer to the device's own capabilities list, so the
    // capabilities must outlive the run.
    EXPECT_EQ(dlg.buffer.m_pNotifySel, &Adc().m_pCaps->BufferNotificationMethodSel);
    EXPECT_EQ(Adc().PackedData.working, "YES");

    // A counter has no packed data: the box is unchecked and disabled, and the other fields
    // are the counter's own.
    dlg.play = [&] {
        dlg.buffer.m_bPackedData = 1;
        dlg.buffer.m_strNotifyMethod = "CALLBACK";
        return 1;
    };
    EditCtrSetting(Ctr(), Item(kTagBufferNotificationMethod), dlg);
    EXPECT_EQ(dlg.buffer.m_bPackedOffered, 0);
    // This 1 is only what the play function left in the record after loading. It has nowhere to
    // go, since a counter has no PackedData setting to write.
    EXPECT_EQ(dlg.buffer.m_bPackedData, 1);
    EXPECT_EQ(dlg.buffer.m_pNotifySel, &Ctr().m_pCaps->BufferNotificationMethodSel);
    EXPECT_EQ(Ctr().BufferNotificationMethod.working, "CALLBACK");
    EXPECT_EQ(m_tree.Text(Ctr(), "BufferNotificationMethod"),
              "BufferNotificationMethod = CALLBACK");
    EXPECT_EQ(dlg.buffer.m_strBufferSize, Ctr().BufferSize.working);
    // The digital input offers no notification methods: its value stays "NotSupported".
    EditDinSetting(Din(), Item(kTagBufferNotificationMethod), dlg);
    // The play function of the counter's run is still set, so "CALLBACK" was entered here too and
    // then held back.
    EXPECT_EQ(Din().BufferNotificationMethod.working, kNotSupported);
    // The pointer is set even when the kind offers no methods. It leads to an empty list, so the
    // dialog need not handle null here.
    EXPECT_TRUE(dlg.buffer.m_pNotifySel->empty());
}

TEST_F(EditorTest, ClockGetsTheBoardsProductCodeForEveryKind) {
    // The capabilities give the code in hexadecimal and the device holds it as a number: 0x1C20 is
    // 7200.
    Load(vcinit::WithProduct("0x1C20"));
    EXPECT_EQ(Adc().m_nProductCode, 7200);
    for (unsigned tag : {kTagClockMode, kTagClockOutput}) {
        // The same record serves all runs, so the code is cleared each time. Otherwise a value
        // left from an earlier run would pass the check.
        dlg.clock.m_nProductCode = 0;
        dlg.play = [&] {
            dlg.clock.m_strClockOutput = "ENABLED";
            return 1;
        };
        EditDacSetting(Dac(), Item(tag), dlg);
        EXPECT_EQ(dlg.clock.m_nProductCode, 7200);
    }
    EXPECT_EQ(Dac().ClockOutput.working, "NotSupported"); // the output offers no clock output
    dlg.clock.m_nProductCode = 0;
    // The play function from the loop is still in place and enters "ENABLED" again. This time the
    // device supports a clock output, so value and item text both change.
    EditAdcSetting(Adc(), Item(kTagClockOutput), dlg);
    EXPECT_EQ(dlg.clock.m_nProductCode, 7200);
    EXPECT_EQ(Adc().ClockOutput.working, "ENABLED");
    EXPECT_EQ(m_tree.Text(Adc(), "ClockOutput"), "ClockOutput = ENABLED");
    EXPECT_EQ(dlg.clock.m_pClockSourceSel, &Adc().m_pCaps->ClockSourceSel);
}

TEST_F(EditorTest, DataRangeWritesTheOffsetWithoutAnItem) {
    Load(vcinit::RigOptions{.adcExtra = "ArbDataOffset=YES\n"});
    // With arbitrary offsets the analog input has no DataOffset item, but the dialog still edits
    // the value. The editor must write it and leave out the text update, because
    // FakeDialogs::SetItemText writes straight through the handle and there is none here.
    EXPECT_EQ(m_tree.Text(Adc(), "DataOffset"), "(no item)");
    dlg.play = [&] {
        dlg.range.m_strDataCode = "TWOS";
        dlg.range.m_strDataOffset = "UNIPOLAR";
        return 1;
    };
    EditAdcSetting(Adc(), Item(kTagDataCode), dlg);
    EXPECT_EQ(Adc().DataCode.working, "TWOS");
    EXPECT_EQ(Adc().DataOffset.working, "UNIPOLAR");
    EXPECT_EQ(m_tree.Text(Adc(), "DataCode"), "DataCode = TWOS");
}

TEST_F(EditorTest, TriggerOfTheDigitalKindsHasNoPostSamples) {
    Load();
    // A value left over from another kind's run. For the digital input the editor has to clear it
    // as well as mark the field as not offered, or the dialog would show 99.
    dlg.trigger.m_strPostSamples = "99";
    dlg.play = [&] {
        EXPECT_EQ(dlg.trigger.m_bPostSamplesOffered, 0);
        EXPECT_EQ(dlg.trigger.m_strPostSamples, "");
        dlg.trigger.m_strTrigSource = "SOFTWARE";
        dlg.trigger.m_bErrOnOverrun = 0;
        return 1;
    };
    EditDinSetting(Din(), Item(kTagTrigSource), dlg);
    EXPECT_EQ(Din().TrigSource.working, "SOFTWARE");
    EXPECT_EQ(Din().ErrOnTriggerOverrun.working, "NO");
    EXPECT_EQ(m_tree.Text(Din(), "ErrOnTriggerOverrun"), "ErrOnTriggerOverrun = NO");

    dlg.play = [&] {
        EXPECT_EQ(dlg.trigger.m_bPostSamplesOffered, 1);
        dlg.trigger.m_strPostSamples = "12";
        return 1;
    };
    // The same record is used again for the analog input, so the editor must switch the field back
    // on, not just leave it off after the digital run.
    EditAdcSetting(Adc(), Item(kTagPostSampleCounts), dlg);
    EXPECT_EQ(Adc().PostSampleCounts.working, "12");
}

TEST_F(EditorTest, ChannelRangeItemsOnlyExplain) {
    Load();
    const std::string min = Ctr().MinStartChan;
    EditCtrSetting(Ctr(), Item(kTagMinStartChan), dlg);
    EditDinSetting(Din(), Item(kTagMaxEndChan), dlg);
    // The explanation goes through the prompts, which the fixture replaces with scripted ones, and
    // not through a settings dialog. Each of the two calls shows one prompt and writes nothing.
    EXPECT_TRUE(dlg.runs.empty());
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "The minimum and maximum channel number settings are\n"
                                     "automatically configured by this utility.");
    EXPECT_EQ(prompts.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(Ctr().MinStartChan, min);
}

TEST_F(EditorTest, TheListDialogsRefreshTheirItems) {
    Load();
    // The list dialogs work on the device itself instead of a record. The play function therefore
    // changes the working lists directly, and all that is left for the editor is to refresh the
    // item text after an OK.
    dlg.lists = [](CAdcLogicalDevice& d) {
        d.ChannelList.working.clear();
        for (int i = 0; i < 12; ++i)
            d.ChannelList.working.push_back(std::to_string(i));
        d.GainList.working = {"2"};
        return 1;
    };
    EditAdcSetting(Adc(), Item(kTagChannelList), dlg);
    // Twelve channels and one gain: the gain goes to channel 0, the others stand alone, and the
    // text stops after eight channels with dots.
    EXPECT_EQ(m_tree.Text(Adc(), "ChannelList"), "ChannelList = 0(2),1,2,3,4,5,6,7...");

    // The panels' item follows the panel list, unless the list came back empty or the dialog
    // was cancelled.
    dlg.lists = [](CAdcLogicalDevice& d) {
        d.ExpansionPanel.working = {"TB16"};
        return 1;
    };
    EditAdcSetting(Adc(), Item(kTagExpansionPanel), dlg);
    EXPECT_EQ(m_tree.Text(Adc(), "ExpansionPanel"), "ExpansionPanel = TB16");
    // The working list is really empty after this OK, but the item keeps its last text, "TB16".
    // Text and value may thus differ after an emptied panel list.
    dlg.lists = [](CAdcLogicalDevice& d) {
        d.ExpansionPanel.working.clear();
        return 1;
    };
    EditAdcSetting(Adc(), Item(kTagPanelFixedGainList), dlg);
    EXPECT_EQ(m_tree.Text(Adc(), "ExpansionPanel"), "ExpansionPanel = TB16");
    // The fake changes the list and then answers 0. The editor does not undo the change; the check
    // is only that the item text is not refreshed after a Cancel.
    dlg.lists = [](CAdcLogicalDevice& d) {
        d.ChannelList.working = {"5"};
        return 0;
    };
    EditAdcSetting(Adc(), Item(kTagChannelList), dlg);
    EXPECT_EQ(m_tree.Text(Adc(), "ChannelList"), "ChannelList = 0(2),1,2,3,4,5,6,7...");

    // The panel items of the other kinds open nothing.
    dlg.runs.clear();
    EditDacSetting(Dac(), Item(kTagExpansionPanel), dlg);
    EditDotSetting(Dot(), Item(kTagPanelFixedGainList), dlg);
    EXPECT_TRUE(dlg.runs.empty());
}

TEST_F(EditorTest, CounterAndTheSingleChoices) {
    Load();
    // Opened from the rate units, the dialog still loads and writes both counter settings, so
    // CounterMode changes as well.
    dlg.play = [&] {
        EXPECT_EQ(dlg.counter.m_pCounterModeSel, &Ctr().m_pCaps->CounterModeSel);
        dlg.counter.m_strCounterMode = "ACCUMULATING";
        dlg.counter.m_strRateUnits = "TICS";
        return 1;
    };
    EditCtrSetting(Ctr(), Item(kTagCounterRateUnits), dlg);
    EXPECT_EQ(Ctr().CounterMode.working, "ACCUMULATING");
    EXPECT_EQ(m_tree.Text(Ctr(), "CounterRateUnits"), "CounterRateUnits = TICS");

    // Each row holds the call that opens the editor, the record that its dialog uses and a reader
    // for the resulting working value. The calls are wrapped in functions because they may run
    // only after the loop has set the play function for that row.
    const struct {
        std::function<int()> edit;
        COneChoiceData* data;
        std::function<std::string()> value;
        std::string item;
    } cases[] = {
        {[&] { return EditAdcSetting(Adc(), Item(kTagDmaChannel), dlg); }, &dlg.dma,
         [&] { return Adc().DmaChannel.working; }, "DmaChannel"},
        {[&] { return EditAdcSetting(Adc(), Item(kTagInterruptLevel), dlg); }, &dlg.irq,
         [&] { return Adc().InterruptLevel.working; }, "InterruptLevel"},
        {[&] { return EditDinSetting(Din(), Item(kTagInputConfig), dlg); }, &dlg.input,
         [&] { return Din().InputConfig.working; }, "InputConfig"},
        {[&] { return EditDotSetting(Dot(), Item(kTagOutputConfig), dlg); }, &dlg.output,
         [&] { return Dot().OutputConfig.working; }, "OutputConfig"},
        {[&] { return EditDacSetting(Dac(), Item(kTagOutputConfig), dlg); }, &dlg.output,
         [&] { return Dac().OutputConfig.working; }, "OutputConfig"},
    };
    for (const auto& c : cases) {
        std::string loaded;
        // Captures loaded and c by reference, which is fine only because c.edit() runs it within
        // the same pass of the loop. The value is saved before it is overwritten, so the check
        // below can tell that the editor filled the record. "CHOSEN" need not be in the offered
        // list: the editor writes what the dialog returns.
        dlg.play = [&] {
            loaded = c.data->m_strValue;
            EXPECT_TRUE(c.data->m_pSel && !c.data->m_pSel->empty()) << c.item;
            c.data->m_strValue = "CHOSEN";
            return 1;
        };
        EXPECT_EQ(c.edit(), 1);
        EXPECT_FALSE(loaded.empty()) << c.item;
        EXPECT_EQ(c.value(), "CHOSEN") << c.item;
    }
}

// The sample board: a 7200-series analog input, whose editors hand over its product code and
// the lists of its capabilities section.
TEST_F(EditorTest, TheSampleBoard) {
    auto board = vcinit::MakeBoard(vcinit::SamplePath("Zid7203UZ.cap"), "0", "0");
    // A second set beside the fixture's own, declared after the board it is loaded from and
    // therefore destroyed before it.
    CLogicalDeviceSet set;
    set.LoadBoardDevices(board.get(), dir().File("board.ini"));
    CAdcLogicalDevice& adc = *set.m_adcDevices[0];
    // Gives the items their handles. Without this the edit would have no item text to update and
    // the text check below would find "(no item)".
    m_tree.Show(adc, AdcSettingItems(adc));
    dlg.play = [&] {
        dlg.clock.m_strClockSource = "EXTERNAL_PACER";
        return 1;
    };
    EditAdcSetting(adc, Item(kTagClockSource), dlg);
    EXPECT_EQ(dlg.clock.m_nProductCode, 7203);
    ASSERT_TRUE(dlg.clock.m_pClockSourceSel);
    EXPECT_EQ(dlg.clock.m_pClockSourceSel->size(), 4u);
    EXPECT_EQ(adc.ClockSource.working, "EXTERNAL_PACER");
    // OK touches the working value only. The committed one stays as loaded, and that is what
    // RevertAll brings back at the end.
    EXPECT_EQ(adc.ClockSource.committed, "INTERNAL_PACER");
    EXPECT_EQ(m_tree.Text(adc, "ClockSource"), "ClockSource = EXTERNAL_PACER");
    set.RevertAll();
    EXPECT_EQ(adc.ClockSource.working, "INTERNAL_PACER");
}

} // namespace
