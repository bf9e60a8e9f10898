// Tests with a headless LibreOffice Calc of their own: Calc runs without windows on a user
// profile in a folder of the test's, and is ended before that folder goes. Skipped where Calc
// is not installed (or the build leaves the bridge out on purpose); where Calc is installed
// and the bridge is missing, the test fails.
#pragma once

#include <string>

#include "calcbridge.hpp"
#include "kurvotest.hpp"

namespace kt {

class CalcTest : public KurvoTest {
  protected:
    CalcTest();
    void SetUp() override;
    void TearDown() override;

    const kurvo::CalcBridgeApi* bridge_ = nullptr;

  private:
    vt::TempDir profile_;
    vt::ScopedEnv headless_;
    vt::ScopedEnv profileEnv_;
};

} // namespace kt
