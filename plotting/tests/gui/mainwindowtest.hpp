// The fixture of tests that run the main window: the samples' environment file and its
// board 0 are the remembered choice, so that the window opens that board.
#pragma once

#include <memory>
#include <string>

#include "guitest.hpp"
#include "kurvodlg.hpp"
#include "profile.hpp"
#include "vornsim.h"

namespace kt {

class MainWindowTest : public KurvoTest {
  protected:
    MainWindowTest() {
        kurvo::KurvoProfile::WriteString("Tolix", "ConFile", ConFile());
        kurvo::KurvoProfile::WriteInt("Tolix", "BoardID", 0);
    }
    ~MainWindowTest() override { VornSimReset(); }

    // A main window that has opened its board, once its title reads title.
    std::unique_ptr<CKurvoDlg> Open(const std::string& title = "Kurvo:  0 - Doz7201OD") {
        auto dlg = std::make_unique<CKurvoDlg>();
        dlg->OnInitDialog();
        EXPECT_TRUE(WaitFor([&] { return dlg->windowTitle().toStdString() == title; }))
            << dlg->windowTitle().toStdString();
        return dlg;
    }
};

} // namespace kt
