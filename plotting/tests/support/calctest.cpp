#include "calctest.hpp"

namespace kt {

HeadlessCalc::HeadlessCalc()
    : headless_("VORN_CALC_HEADLESS", "1"), profileEnv_("VORN_CALC_PROFILE", profile_.path()) {}

const kurvo::CalcBridgeApi* HeadlessCalc::Open(std::string* skip,
                                               [[maybe_unused]] std::string* failure) {
    if (kurvo::FindCalcProgram().empty()) {
        *skip = "LibreOffice Calc (soffice) is not installed: nothing to log into";
        return nullptr;
    }
#ifdef VORN_CALC_OFF
    *skip = "built with VORN_CALC=OFF: no Calc bridge";
#else
    std::string why;
    bridge_ = kurvo::CalcBridge(&why);
    if (!bridge_) *failure = "Calc is installed, but the bridge is not: " + why;
#endif
    return bridge_;
}

bool HeadlessCalc::End() {
    if (!bridge_) return true;
    bridge_->shutdown();
    return bridge_->runningProcess() == 0;
}

} // namespace kt
