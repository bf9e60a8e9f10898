// Rows that several kinds' key tables share, as the core library's tables share theirs: each
// expands with the kind's device class D and capabilities class C in scope. The keys a section
// holds are independent of each other, except where a row says which it follows, so a group
// may stand anywhere after those.
#pragma once

#include "devicekeyops.hpp"
#include "listkeys.hpp"

namespace vcfg {

// The list keys' steps and writers that several kinds share.

// The channel list; after a read that did not succeed, the default one (with the first gain
// where the kind holds gains).
template <class D, class C> void ReadChannelsOrDefault(D& d, const C& c, const CSectionReader& r) {
    if (d.ReadChannelList(&c, r.Section(), r.File()) == 1) return;
    if constexpr (requires { d.GainList; })
        d.ResetChannelList(c.MinStartChan, &d.GainList, &c.GainSel);
    else
        d.ResetChannelList(c.MinStartChan);
}

// The expansion panels of an analog-output or digital device: every panel position.
template <class D, class C> void ReadPanelPositions(D& d, const C& c, const CSectionReader& r) {
    ReadPanelSlots(r, c.ExpPanelSel, c.MaxNumExpPanels, d.ExpansionPanel, d.m_nPanelSlots);
}

// The panel channels (with their gains where the kind holds gains) of an analog-output or
// digital device; after a read that did not succeed, the default panel channels where the
// capabilities offer panels, else none.
template <class D, class C>
void ReadPanelChannelsOrDefault(D& d, const C& c, const CSectionReader& r) {
    if (d.ReadPanelFixedGainList(&c, r.Section(), r.File()) == 1) return;
    CListPair* gains = nullptr;
    if constexpr (requires { d.PanelGainList; }) gains = &d.PanelGainList;
    if (!c.ExpPanelSel.empty()) {
        SetDefaultPanelChannels(d.PanelChannelList, gains);
        return;
    }
    d.PanelChannelList.Clear();
    if (gains) gains->Clear();
}

// A list key's writer from a member function of the device.
template <auto Write, class D> void WriteListKey(const D& d, CIniSection& out) {
    (d.*Write)(out);
}

} // namespace vcfg

// Every kind: the user string, the error flags, the buffers, the transfer and the channel
// range's start. CycleMode follows NumOfBuffers: a continuous cycle wants two buffers.
#define VCFG_KEYS_COMMON                                                                           \
    TextKey<D, C>(IniKey::LdsString, &D::LdsString, "User defined name for this board", ""),       \
        TruthKey<D, C>(IniKey::ErrOnReinitRunning, &D::ErrOnReinitRunning, Dflt::IfList, "YES",    \
                       &C::BufferNotificationMethodSel),                                           \
        TruthKey<D, C>(IniKey::ErrorLogging, &D::ErrorLogging, Dflt::IfList, "NO",                 \
                       &C::BufferNotificationMethodSel),                                           \
        TruthKey<D, C>(IniKey::ErrOnBuffOverrun, &D::ErrOnBuffOverrun, Dflt::IfYes, "YES",         \
                       nullptr, &C::BufferSupport),                                                \
        TruthKey<D, C>(IniKey::ErrOnReleaseRunning, &D::ErrOnReleaseRunning, Dflt::IfList, "YES",  \
                       &C::BufferNotificationMethodSel),                                           \
        BufferKey<D, C>(IniKey::NumOfBuffers, &D::NumOfBuffers, Dflt::LoIfYes, &C::MinBuffers,     \
                        &C::MaxBuffers, &C::BufferSupport),                                        \
        BufferKey<D, C>(IniKey::BufferSize, &D::BufferSize, Dflt::Buffer, &C::MinBufferSize,       \
                        &C::MaxBufferSize, &C::BufferSupport),                                     \
        TruthKey<D, C>(IniKey::AutoInitBuffers, &D::AutoInitBuffers, Dflt::IfYes, "YES", nullptr,  \
                       &C::BufferSupport),                                                         \
        ChoiceKey<D, C>(IniKey::DataTransferMethod, &D::DataTransferMethod,                        \
                        &C::DataTransferMethodSel, "SOFTWARE"),                                    \
        CycleKey<D, C>(IniKey::CycleMode, &D::CycleMode, &C::CycleModeSel, "SINGLE_CYCLE"),        \
        ChoiceKey<D, C>(IniKey::BufferNotificationMethod, &D::BufferNotificationMethod,            \
                        &C::BufferNotificationMethodSel),                                          \
        HeldKey<D, C>(IniKey::MinStartChan, &D::MinStartChan, &C::MinStartChan)

// The analog and digital kinds: the trigger error flag, DMA and interrupts, clock, trigger,
// gate and port. The rates follow their units.
#define VCFG_KEYS_PORT                                                                             \
    TruthKey<D, C>(IniKey::ErrOnTriggerOverrun, &D::ErrOnTriggerOverrun, Dflt::IfList, "YES",      \
                   &C::TrigSrcSel),                                                                \
        ChoiceKey<D, C>(IniKey::DmaChannel, &D::DmaChannel, &C::DmaChanSel),                       \
        ChoiceKey<D, C>(IniKey::InterruptMode, &D::InterruptMode, &C::IrqModeSel),                 \
        ChoiceKey<D, C>(IniKey::InterruptLevel, &D::InterruptLevel, &C::IrqLevelSel),              \
        ChoiceKey<D, C>(IniKey::ClockOutput, &D::ClockOutput, &C::ClockOutputSel),                 \
        ChoiceKey<D, C>(IniKey::ClockMode, &D::ClockMode, &C::ClockModeSel),                       \
        ChoiceKey<D, C>(IniKey::ClockSource, &D::ClockSource, &C::ClockSourceSel),                 \
        ChoiceKey<D, C>(IniKey::ClockSourceSignal, &D::ClockSourceSignal,                          \
                        &C::ClockSourceSignalSel),                                                 \
        UnitsKey<D, C>(IniKey::ClockingRateUnits, &D::ClockingRateUnits, true, "HERTZ",            \
                       &C::MinClockingRateHz),                                                     \
        KeySpec<D, C>{.key = IniKey::ClockingRate,                                                 \
                      .form = Form::Rate,                                                          \
                      .pair = &D::ClockingRate,                                                    \
                      .lo = &C::MinClockingRateHz,                                                 \
                      .hi = &C::MaxClockingRateHz,                                                 \
                      .units = &D::ClockingRateUnits,                                              \
                      .dflt = Dflt::InRange,                                                       \
                      .text = "100",                                                               \
                      .missing = Missing::Lo},                                                     \
        ChoiceKey<D, C>(IniKey::TrigOutput, &D::TrigOutput, &C::TrigOutputSel),                    \
        ChoiceKey<D, C>(IniKey::TrigMode, &D::TrigMode, &C::TrigModeSel),                          \
        ChoiceKey<D, C>(IniKey::TrigSource, &D::TrigSource, &C::TrigSrcSel),                       \
        ChoiceKey<D, C>(IniKey::TrigSrcSignal, &D::TrigSrcSignal, &C::TrigSrcSignalSel),           \
        UnitsKey<D, C>(IniKey::TrigRateUnits, &D::TrigRateUnits, false, "HERTZ", &C::MinTrigRate), \
        RateKey<D, C>(IniKey::TrigRate, &D::TrigRate, &D::TrigRateUnits, &C::MinTrigRate,          \
                      &C::MaxTrigRate, Missing::Lo),                                               \
        ChoiceKey<D, C>(IniKey::GateSource, &D::GateSource, &C::GateSrcSel),                       \
        ChoiceKey<D, C>(IniKey::GateSrcLevel, &D::GateSrcLevel, &C::GateSrcLevelSel),              \
        ChoiceKey<D, C>(IniKey::HandShake, &D::HandShake, &C::HandShakeSel),                       \
        ChoiceKey<D, C>(IniKey::PortResolution, &D::PortResolution, &C::PortResolutionSel),        \
        BoundedKey<D, C>(IniKey::PortMask, &D::PortMask, &C::MinPortMask, &C::MaxPortMask,         \
                         Missing::Lo),                                                             \
        UnreadKey<D, C>(IniKey::DmaMode, &D::DmaMode)

// The analog kinds: packed data, data format, post-sample counts and bursts. The core library
// takes the burst's maximum rate and length for keys a section lacks.
#define VCFG_KEYS_ANALOG                                                                           \
    TruthKey<D, C>(IniKey::PackedData, &D::PackedData, Dflt::IfYes, "NO", nullptr,                 \
                   &C::PackedDataSupport, "YES"),                                                  \
        ChoiceKey<D, C>(IniKey::DataCode, &D::DataCode, &C::DataCodeSel),                          \
        ChoiceKey<D, C>(IniKey::DataRange, &D::DataRange, &C::DataRangeSel),                       \
        BoundedKey<D, C>(IniKey::PostSampleCounts, &D::PostSampleCounts, &C::MinPostSampleCounts,  \
                         &C::MaxPostSampleCounts, Missing::Lo),                                    \
        ChoiceKey<D, C>(IniKey::BurstMode, &D::BurstMode, &C::BurstModeSel),                       \
        UnitsKey<D, C>(IniKey::BurstRateUnits, &D::BurstRateUnits, false, "TICS",                  \
                       &C::MinBurstClkRate),                                                       \
        RateKey<D, C>(IniKey::BurstClkRate, &D::BurstClkRate, &D::BurstRateUnits,                  \
                      &C::MinBurstClkRate, &C::MaxBurstClkRate, Missing::Hi),                      \
        BoundedKey<D, C>(IniKey::BurstLength, &D::BurstLength, &C::MinBurstLength,                 \
                         &C::MaxBurstLength, Missing::Hi),                                         \
        UnreadKey<D, C>(IniKey::SignalPath, &D::SignalPath),                                       \
        UnreadKey<D, C>(IniKey::InputSpan, &D::InputSpan)
