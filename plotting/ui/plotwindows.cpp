/*
 * Opens, feeds and closes the plot windows through a fixed array in which a null pointer means a
 * free slot. The lowest free slot is used first: with slots 0 and 2 taken, the next window gets
 * slot 1 and number 2.
 */
#include "plotwindows.hpp"

#include "plotwindowdlg.hpp"

CPlotWindowDlg* PlotWindowSlots::At(int slot) const {
    return (slot >= 0 && slot < kurvo::kPlotWindows) ? windows_[std::size_t(slot)] : nullptr;
}

CPlotWindowDlg* PlotWindowSlots::Open(const PlotWindowBoard& board) {
    for (std::size_t slot = 0; slot < windows_.size(); ++slot) {
        if (windows_[slot]) continue;
        auto* window = new CPlotWindowDlg(source_, int(slot) + 1, board, parent_);
        windows_[slot] = window;
        QObject::connect(window, &CPlotWindowDlg::Closing, window,
                         [this, slot] { windows_[slot] = nullptr; });
        window->OnInitDialog();
        window->show();
        return window;
    }
    return nullptr;
}

void PlotWindowSlots::PlotBuffer(const std::uint16_t* raw, const float* volts) const {
    for (CPlotWindowDlg* window : windows_)
        if (window) window->Panel().PlotBuffer(raw, volts);
}

// DestroyWindow emits no Closing, so the slot is emptied here, and the window is deleted at once.
void PlotWindowSlots::CloseAll() {
    for (CPlotWindowDlg*& slot : windows_) {
        if (!slot) continue;
        CPlotWindowDlg* window = slot;
        slot = nullptr;
        window->DestroyWindow();
        delete window;
    }
}
