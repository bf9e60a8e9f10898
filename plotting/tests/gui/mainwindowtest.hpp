// The fixture of tests that run the main window: the samples' environment file and its
// board 0 are the remembered choice, so that the window opens that board.
#pragma once

#include <QAction>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "guitest.hpp"
#include "kurvodlg.hpp"
#include "mainbrdmenu.hpp"
#include "vornsim.h"

namespace kt {

class MainWindowTest : public KurvoTest {
  protected:
    MainWindowTest() { Remember(ConFile(), 0); }
    ~MainWindowTest() override { VornSimReset(); }

    // A main window that has opened its board, once its title reads title.
    std::unique_ptr<CKurvoDlg> Open(const std::string& title = "Kurvo:  0 - Doz7201OD") {
        auto dlg = std::make_unique<CKurvoDlg>();
        dlg->OnInitDialog();
        EXPECT_TRUE(WaitFor([&] { return dlg->windowTitle().toStdString() == title; }))
            << dlg->windowTitle().toStdString();
        return dlg;
    }

    // Whether the main window's top-level menu at position is enabled.
    static bool MenuEnabled(CKurvoDlg& dlg, int position) {
        return dlg.Menu()->TopMenu(position)->menuAction()->isEnabled();
    }
    // The lines of a log or snapshot file.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
};

} // namespace kt
