#include "adcloadstep.hpp"

#include "adcdevice.hpp"

namespace vcfg {

namespace {

AdcLoadStep gStep = &ApplyChannelListRules;

} // namespace

// No board family has its channel-list rules yet: every product code is one without a
// handler.
int ApplyChannelListRules(CAdcLogicalDevice&) {
    return 0;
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
