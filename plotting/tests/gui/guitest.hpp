// What the window tests share: a plot source without a device, and helpers to pump events
// and answer dialogs.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "kurvotest.hpp"
#include "plotsource.hpp"
#include "qtprompts.hpp"

namespace kt {

class FakeSource : public PlotSource {
  public:
    int entries = 0;
    bool highRes = false;
    double period = 0.001;
    std::vector<std::string> gains{"1", "10", "100", "1000"};
    std::vector<std::uint16_t> channels;
    kurvo::ChannelStyles main{};
    kurvo::CustomColors colors{};
    int snapshotEnables = 0, snapshotGrays = 0;

    int EntriesPerBuffer() const override { return entries; }
    bool HighResolution() const override { return highRes; }
    double SamplePeriod() const override { return period; }
    std::vector<std::string> GainList() const override { return gains; }
    int LastCount() const override { return int(channels.size()); }
    const std::uint16_t* ChannelNumbers() const override { return channels.data(); }
    const kurvo::ChannelStyles& MainStyles() const override { return main; }
    kurvo::CustomColors& CustomColors() override { return colors; }
    void EnableSnapshot(bool enable) override { (enable ? snapshotEnables : snapshotGrays)++; }
};

// Answers every modal dialog with the given function for the life of the object.
class ScriptedDialogs {
  public:
    explicit ScriptedDialogs(std::function<int(QDialog&)> answer) {
        kurvo::SetDialogRunner(std::move(answer));
    }
    ~ScriptedDialogs() { kurvo::SetDialogRunner(nullptr); }
};

// Pumps events until done() or the time-out.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace kt
