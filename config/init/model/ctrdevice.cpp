// The counter device: defaults, its section, commit and revert.
#include "ctrdevice.hpp"

#include "boardnode.hpp"
#include "devicedefaults.hpp"
#include "sectionreader.hpp"

namespace vcfg {

namespace {

const CCtrCaps& CapsOr(const CCtrCaps* caps) {
    static const CCtrCaps kNone;
    return caps ? *caps : kNone;
}

} // namespace

CCtrLogicalDevice::CCtrLogicalDevice(const CCtrCaps* caps) : m_pCaps(&CapsOr(caps)) {
    defaults::Apply(*this, *m_pCaps);
    MinStartChan = CapsText(m_pCaps->MinStartChan);
    MaxEndChan = CapsText(m_pCaps->MaxEndChan);
}

void CCtrLogicalDevice::SetBoard(CBoardNode* board) {
    m_pBoard = board;
    m_strBoardName = board ? board->GetBoardName() : std::string();
}

int CCtrLogicalDevice::ReadSection(const CCtrCaps* caps, const std::string& file,
                                   const std::string& section) {
    const CCtrCaps& c = CapsOr(caps);
    const CSectionReader r(file, section);
    r.Text("LdsString", LdsString, "");
    r.Truth("ErrOnReinitRunning", ErrOnReinitRunning);
    r.Truth("ErrorLogging", ErrorLogging);
    r.Truth("ErrOnBuffOverrun", ErrOnBuffOverrun);
    r.Truth("ErrOnReleaseRunning", ErrOnReleaseRunning);
    r.BufferKeys(NumOfBuffers, BufferSize, c.BufferSupport, c.MinBuffers, c.MinBufferSize);
    r.Truth("AutoInitBuffers", AutoInitBuffers);
    r.Choice("DataTransferMethod", c.DataTransferMethodSel, DataTransferMethod);
    r.Choice("CycleMode", c.CycleModeSel, CycleMode);
    r.ContinuousBuffers(NumOfBuffers, CycleMode, c.CycleModeSel, c.MaxBuffers);
    r.Choice("CounterMode", c.CounterModeSel, CounterMode);
    r.Text("CounterRateUnits", CounterRateUnits);
    r.Choice("BufferNotificationMethod", c.BufferNotificationMethodSel, BufferNotificationMethod);
    r.Number("MinStartChan", MinStartChan);
    r.Number("MaxEndChan", MaxEndChan);
    return 1;
}

int CCtrLogicalDevice::Commit() {
    VCFG_CTR_PAIRS(VCFG_COMMIT)
    return 1;
}

int CCtrLogicalDevice::Revert() {
    VCFG_CTR_PAIRS(VCFG_REVERT)
    return 1;
}

const std::string* CCtrLogicalDevice::CommittedText(IniKey key) const {
    if (const std::string* identity = IdentityText(*this, key)) return identity;
    switch (key) {
    case IniKey::MaxEndChan:
        return &MaxEndChan;
        VCFG_CTR_PAIRS(VCFG_COMMITTED_CASE)
    default:
        return nullptr;
    }
}

CIniSection CCtrLogicalDevice::CollectSection(const std::string& section) const {
    CIniSection out{section, {}};
    CollectKeys(*this, inikind::C, out);
    return out;
}

int CCtrLogicalDevice::WriteSection(const std::string& file, const std::string& section) const {
    return WriteDeviceSection(*this, inikind::C, file, section);
}

} // namespace vcfg
