// The counter device: its key table and defaults.
#include "ctrdevice.hpp"

#include "devicekeyrows.hpp"

namespace vcfg {

namespace {

using D = CCtrLogicalDevice;
using C = CCtrCaps;

// CounterMode's choices and the gate on the CounterRateUnits default both name CounterModeSel, so
// a change to that capability list touches both rows.
constexpr KeySpec<D, C> kKeys[] = {
    VCFG_KEYS_COMMON,
    HeldKey<D, C>(IniKey::MaxEndChan, &D::MaxEndChan, &C::MaxEndChan),
    ChoiceKey<D, C>(IniKey::CounterMode, &D::CounterMode, &C::CounterModeSel),
    // Any text is taken.
    KeySpec<D, C>{.key = IniKey::CounterRateUnits,
                  .form = Form::Text,
                  .pair = &D::CounterRateUnits,
                  .dflt = Dflt::IfList,
                  .text = "HERTZ",
                  .gateList = &C::CounterModeSel},
};

} // namespace

CCtrLogicalDevice::CCtrLogicalDevice(const CCtrCaps* caps) : CKeyedDevice(caps) {
    // Runs in this body, not in the base constructor, because the table's member pointers reach
    // fields that exist only once the base is built.
    ApplyKeyDefaults();
}

std::span<const KeySpec<D, C>> CCtrLogicalDevice::Keys() {
    return kKeys;
}

} // namespace vcfg
