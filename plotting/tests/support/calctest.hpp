// A headless LibreOffice Calc for one test: it runs without windows on a user profile in a
// folder of the test's own, and is ended before that folder goes.
#pragma once

#include <string>

#include "calcbridge.hpp"
#include "testutil.h"

namespace kt {

class HeadlessCalc {
  public:
    HeadlessCalc();
    HeadlessCalc(const HeadlessCalc&) = delete;
    HeadlessCalc& operator=(const HeadlessCalc&) = delete;

    // The bridge; null with the reason to skip the test (Calc is not installed, or the build
    // leaves the bridge out on purpose) or to fail it (Calc is installed, the bridge missing).
    const kurvo::CalcBridgeApi* Open(std::string* skip, std::string* failure);
    // Ends the Calc that the test started; true when none runs afterwards.
    bool End();

  private:
    vt::TempDir profile_;
    vt::ScopedEnv headless_;
    vt::ScopedEnv profileEnv_;
    const kurvo::CalcBridgeApi* bridge_ = nullptr;
};

} // namespace kt
