// The settings dialogs of the Initialization Settings dialog as a user opens them: a double-
// click on a setting of a device of the terminal-board family rig (every dialog with choices
// to offer), by name, with the control that is the dialog's first field.
#pragma once

#include <QtTest>

#include <functional>
#include <memory>

#include "familyrig.hpp"
#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"
#include "settingtreetags.hpp"

namespace vcfgtest {

// Runs the editor of one setting of the rig's devices.
using SettingEditorRun = std::function<void(vcfg::CMainFrameModel&, vcfg::CInitSettingsDlg&)>;

template <auto List, auto Edit> SettingEditorRun EditorOf(unsigned tag) {
    return [tag](vcfg::CMainFrameModel& frame, vcfg::CInitSettingsDlg& dlg) {
        Edit(*(frame.m_devices.*List).front(), vcfg::kInitItemBase + tag, dlg);
    };
}

// The table's columns: the editor and the object name of the dialog's first field.
inline void AddSettingsDialogRows() {
    using vcfg::CLogicalDeviceSet;
    const auto adc = EditorOf<&CLogicalDeviceSet::m_adcDevices, vcfg::EditAdcSetting>;
    const auto dac = EditorOf<&CLogicalDeviceSet::m_dacDevices, vcfg::EditDacSetting>;
    const auto din = EditorOf<&CLogicalDeviceSet::m_dinDevices, vcfg::EditDinSetting>;
    const auto ctr = EditorOf<&CLogicalDeviceSet::m_ctrDevices, vcfg::EditCtrSetting>;
    QTest::addColumn<SettingEditorRun>("edit");
    QTest::addColumn<QString>("first");
    const QString combo = QStringLiteral("combo1007");
    QTest::newRow("Board User String") << adc(vcfg::kTagLdsString) << "edit1003";
    // Its first box, "Log hardware errors?", is never shown.
    QTest::newRow("Error Control") << adc(vcfg::kTagErrorLogging) << "check1002";
    QTest::newRow("Buffer Configurations") << adc(vcfg::kTagBufferSize) << combo;
    QTest::newRow("Data Transfer") << adc(vcfg::kTagDataTransferMethod) << combo;
    QTest::newRow("DMA Channel") << adc(vcfg::kTagDmaChannel) << combo;
    QTest::newRow("Interrupt Level") << adc(vcfg::kTagInterruptLevel) << combo;
    QTest::newRow("Data Range") << adc(vcfg::kTagDataRange) << combo;
    QTest::newRow("Clock") << adc(vcfg::kTagClockingRate) << combo;
    QTest::newRow("Trigger") << adc(vcfg::kTagTrigMode) << combo;
    QTest::newRow("Gate") << adc(vcfg::kTagGateSource) << combo;
    QTest::newRow("Burst") << adc(vcfg::kTagBurstMode) << combo;
    QTest::newRow("Filter") << adc(vcfg::kTagFilterType) << combo;
    QTest::newRow("Channel List") << adc(vcfg::kTagChannelList) << "List1";
    QTest::newRow("Expansion Panels") << adc(vcfg::kTagExpansionPanel) << combo;
    QTest::newRow("Input Configuration") << din(vcfg::kTagInputConfig) << combo;
    QTest::newRow("Output Configuration") << dac(vcfg::kTagOutputConfig) << combo;
    QTest::newRow("Counter Parameters") << ctr(vcfg::kTagCounterMode) << "combo1030";
}

// The terminal-board family rig opened in the utility with its devices loaded.
inline std::unique_ptr<vcfg::CMainFrameModel> OpenFamilyRig(GuiEnv& env) {
    const vcinit::FamilyRig rig = vcinit::EveryFamily().front();
    const std::string caps = env.dir.Write("rig.cap", vcinit::FamilyCapsText(rig));
    const std::string con =
        env.Con("rig.con", "[Board0]\nBoardID=0\nBoardCapsFile=" + caps + "\nDeviceDrvPath=./\n");
    auto frame = std::make_unique<vcfg::CMainFrameModel>();
    if (frame->LoadConfiguration(con) != 1) return nullptr;
    frame->LoadAllDevices();
    return frame;
}

} // namespace vcfgtest

Q_DECLARE_METATYPE(vcfgtest::SettingEditorRun)
