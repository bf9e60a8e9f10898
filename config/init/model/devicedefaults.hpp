// The defaults of a new device from its capabilities section. Every kind of device takes the
// same default for a setting it shares with the others, from the same-named key or list of its
// own capabilities section, so one rule serves the four device classes: a setting is set here
// when the device class holds it. The channel and panel lists differ by kind and are set by
// each class itself.
#pragma once

#include <string>

#include "devicevalues.hpp"
#include "numberfield.hpp"
#include "sectionreader.hpp"

namespace vcfg {

namespace defaults {

// 10 samples where the capabilities allow that size, else their smallest: the size a user
// who never touches it can confirm in the Buffer Configurations dialog, and one the core
// library takes.
inline std::string DefaultBufferSize(const CCapsValue& min, const CCapsValue& max) {
    std::string size = "10", refused;
    if (CheckNumberField("Buffer Size", BufferRule(&min, &max), &size, &refused)) return size;
    return min->m_value;
}

// A choice setting: the first label of its list, else "NotSupported".
#define VCFG_DEFAULT_CHOICE(setting, list)                                                         \
    if constexpr (requires { d.setting; }) d.setting.Set(FirstLabel(c.list));

template <class Device, class Caps> void Apply(Device& d, const Caps& c) {
    d.DeviceType = c.m_section;
    d.BoardID = "-1"; // the set gives the board's own
    d.LdsString.Set("User defined name for this board");

    const bool notify = !c.BufferNotificationMethodSel.empty();
    const bool buffers = CapsSaysYes(c.BufferSupport);
    d.ErrOnReinitRunning.Set(notify ? "YES" : kNotSupported);
    d.ErrOnReleaseRunning.Set(notify ? "YES" : kNotSupported);
    d.ErrorLogging.Set(notify ? "NO" : kNotSupported);
    d.ErrOnBuffOverrun.Set(buffers ? "YES" : kNotSupported);
    if constexpr (requires { d.ErrOnTriggerOverrun; })
        d.ErrOnTriggerOverrun.Set(c.TrigSrcSel.empty() ? kNotSupported : "YES");

    d.DataTransferMethod.Set(FirstLabel(c.DataTransferMethodSel, "SOFTWARE"));
    d.CycleMode.Set(FirstLabel(c.CycleModeSel, "SINGLE_CYCLE"));
    if constexpr (requires { d.DmaMode; }) d.DmaMode.Set(kNotSupported);
    if constexpr (requires { d.SignalPath; }) d.SignalPath.Set(kNotSupported);
    if constexpr (requires { d.InputSpan; }) d.InputSpan.Set(kNotSupported);
    VCFG_DEFAULT_CHOICE(DmaChannel, DmaChanSel)
    VCFG_DEFAULT_CHOICE(InterruptMode, IrqModeSel)
    VCFG_DEFAULT_CHOICE(InterruptLevel, IrqLevelSel)
    VCFG_DEFAULT_CHOICE(InputConfig, InputConfigSel)
    VCFG_DEFAULT_CHOICE(OutputConfig, OutputConfigSel)
    VCFG_DEFAULT_CHOICE(DataCode, DataCodeSel)
    VCFG_DEFAULT_CHOICE(DataOffset, DataOffsetSel)
    VCFG_DEFAULT_CHOICE(DataRange, DataRangeSel)
    VCFG_DEFAULT_CHOICE(ClockOutput, ClockOutputSel)
    VCFG_DEFAULT_CHOICE(ClockMode, ClockModeSel)
    VCFG_DEFAULT_CHOICE(ClockSource, ClockSourceSel)
    VCFG_DEFAULT_CHOICE(ClockSourceSignal, ClockSourceSignalSel)
    VCFG_DEFAULT_CHOICE(TrigOutput, TrigOutputSel)
    VCFG_DEFAULT_CHOICE(TrigMode, TrigModeSel)
    VCFG_DEFAULT_CHOICE(TrigSource, TrigSrcSel)
    VCFG_DEFAULT_CHOICE(TrigSrcSignal, TrigSrcSignalSel)
    VCFG_DEFAULT_CHOICE(GateSource, GateSrcSel)
    VCFG_DEFAULT_CHOICE(GateSrcLevel, GateSrcLevelSel)
    VCFG_DEFAULT_CHOICE(BurstMode, BurstModeSel)
    VCFG_DEFAULT_CHOICE(FilterType, FilterTypeSel)
    VCFG_DEFAULT_CHOICE(HandShake, HandShakeSel)
    VCFG_DEFAULT_CHOICE(PortResolution, PortResolutionSel)
    VCFG_DEFAULT_CHOICE(CounterMode, CounterModeSel)
    VCFG_DEFAULT_CHOICE(BufferNotificationMethod, BufferNotificationMethodSel)

    if constexpr (requires { d.ClockingRate; }) {
        d.ClockingRateUnits.Set(c.MinClockingRateHz ? "HERTZ" : kNotSupported);
        // Held in the capabilities' range as the reader holds it, so a board whose range
        // leaves out 100 Hz does not have its rate changed by the next load.
        std::string rate = "100";
        CSectionReader::HoldInRange(rate, c.MinClockingRateHz, c.MaxClockingRateHz);
        d.ClockingRate.Set(c.MinClockingRateHz ? rate : std::string(kNotSupported));
    }
    if constexpr (requires { d.TrigRate; }) {
        d.TrigRateUnits.Set(c.MinTrigRate ? "HERTZ" : kNotSupported);
        d.TrigRate.Set(CapsText(c.MinTrigRate));
    }
    if constexpr (requires { d.BurstClkRate; }) {
        d.BurstRateUnits.Set(c.MinBurstClkRate ? "TICS" : kNotSupported);
        d.BurstClkRate.Set(CapsText(c.MinBurstClkRate));
        d.BurstLength.Set(CapsText(c.MinBurstLength));
    }
    if constexpr (requires { d.PostSampleCounts; })
        d.PostSampleCounts.Set(CapsText(c.MinPostSampleCounts));
    if constexpr (requires { d.FilterFreq; }) d.FilterFreq.Set(CapsText(c.MinFilterFreqHz));
    if constexpr (requires { d.PortMask; }) d.PortMask.Set(CapsText(c.MinPortMask));
    if constexpr (requires { d.CounterRateUnits; })
        d.CounterRateUnits.Set(c.CounterModeSel.empty() ? kNotSupported : "HERTZ");

    d.NumOfBuffers.Set(buffers ? CapsText(c.MinBuffers) : std::string(kNotSupported));
    d.AutoInitBuffers.Set(buffers ? "YES" : kNotSupported);
    d.BufferSize.Set(c.MinBufferSize ? DefaultBufferSize(c.MinBufferSize, c.MaxBufferSize)
                                     : std::string(kNotSupported));
    if constexpr (requires { d.PackedData; })
        d.PackedData.Set(CapsSaysYes(c.PackedDataSupport) ? "NO" : kNotSupported);
}

#undef VCFG_DEFAULT_CHOICE

} // namespace defaults

} // namespace vcfg
