// Where the channel-list rules take part in loading an analog-input device.
//
// After the set has read a device and set its default channel range, the rules of the
// device's board family (the channel-list handler that CreateChannelListHandler makes for the
// device's product code) apply the stored expansion panels without any panel or gain
// controls, ApplyPanels(none, none), and then save their rows, SaveRows(); both change only
// the device's working values. The handler is deleted afterwards. The step answers 1 when the
// product code has a handler and 0 when it has none, which leaves the device unchanged.
#pragma once

namespace vcfg {

class CAdcLogicalDevice;

using AdcLoadStep = int (*)(CAdcLogicalDevice& device);

// The step the set runs unless another one is installed: creates the device's handler, runs
// ApplyPanels(none, none) and SaveRows(), deletes it.
int ApplyChannelListRules(CAdcLogicalDevice& device);

// Installs the step that every later load runs (null: no step at all) and returns the one it
// replaces. Tests install their own to watch the load.
AdcLoadStep SetAdcLoadStep(AdcLoadStep step);
AdcLoadStep GetAdcLoadStep();

} // namespace vcfg
