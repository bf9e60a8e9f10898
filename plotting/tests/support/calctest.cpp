/*
 * Points Calc at a temporary profile through environment variables, fetches the bridge for each
 * test, and shuts Calc down afterwards, checking that its process is gone.
 */
#include "calctest.hpp"

namespace kt {

CalcTest::CalcTest()
    : headless_("VORN_CALC_HEADLESS", "1"), profileEnv_("VORN_CALC_PROFILE", profile_.path()) {}

void CalcTest::SetUp() {
    if (kurvo::FindCalcProgram().empty())
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed: nothing to log into";
#ifdef VORN_CALC_OFF
    GTEST_SKIP() << "built with VORN_CALC=OFF: no Calc bridge";
#else
    std::string why;
    bridge_ = kurvo::CalcBridge(&why);
    ASSERT_NE(bridge_, nullptr) << "Calc is installed, but the bridge is not: " << why;
#endif
}

void CalcTest::TearDown() {
    // TearDown also runs after a skip, when bridge_ is still null.
    if (!bridge_) return;
    bridge_->shutdown();
    EXPECT_EQ(bridge_->runningProcess(), 0) << "Calc ended";
}

} // namespace kt
