/*
 * Keeps the one step for loading analog-input devices in a variable shared by the whole program;
 * it may be null, so whoever fetches it must test it before calling.
 */
#include "adcloadstep.hpp"

#include "adcdevice.hpp"
#include "channellisthandler.hpp"

namespace vcfg {

namespace {

AdcLoadStep gStep = &ApplyChannelListRules;

} // namespace

int ApplyChannelListRules(CAdcLogicalDevice& device) {
    std::unique_ptr<CChannelListHandler> handler = CreateChannelListHandler(device);
    if (!handler) return 0;
    handler->ApplyPanels({}, {});
    handler->SaveRows();
    return 1;
}

AdcLoadStep SetAdcLoadStep(AdcLoadStep step) {
    AdcLoadStep previous = gStep;
    gStep = step;
    return previous;
}

AdcLoadStep GetAdcLoadStep() {
    return gStep;
}

} // namespace vcfg
