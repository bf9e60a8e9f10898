// The fixture of tests that open the main window's acquisition without its window: the
// buffer-done messages go to a queue of the test's own, the channel records are the test's.
#pragma once

#include "acquisition.hpp"
#include "kurvotest.hpp"
#include "vornplat/message.h"
#include "vornsim.h"

namespace kt {

class AcquisitionFixture : public KurvoTest {
  protected:
    AcquisitionFixture() { window_ = vp::WindowRegister(&queue_); }
    ~AcquisitionFixture() override {
        acquisition_.Release();
        vp::WindowUnregister(window_);
        VornSimReset();
    }

    // The opening of a board of the samples (a 7201) for the test's queue and records.
    kurvo::OpenRequest Request(int board = 0) {
        kurvo::OpenRequest rq;
        rq.envPath = ConFile();
        rq.board = board;
        rq.modelNumber = 7201;
        rq.window = window_;
        rq.mainStyles = &styles_;
        return rq;
    }

    vp::MessageQueue queue_;
    vp::WindowId window_ = 0;
    kurvo::ChannelStyles styles_{};
    kurvo::KurvoAcquisition acquisition_;
};

} // namespace kt
