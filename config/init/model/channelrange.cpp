/*
 * Carries a channel range through a dialog of two combos: the form fills them from the caller's
 * range, follows the single-channel check box, and on OK writes the choice back into that same
 * range. InitDialog has to run first, because the later steps select by item index and read the
 * texts it added. The window itself is reached through one shared runner; until one is installed,
 * RunChannelRange returns false and leaves the range untouched.
 */
#include "channelrange.hpp"

#include <string>
#include <utility>

#include "chanhandlertext.hpp"

namespace vcfg {

namespace {

ChannelRangeRunner& Runner() {
    static ChannelRangeRunner runner;
    return runner;
}

void AddNumbers(IChannelCombo& combo, int first, int last) {
    for (int n = first; n <= last; ++n)
        combo.AddString(std::to_string(n));
}

void SelectNumber(IChannelCombo& combo, int n) {
    const std::string text = std::to_string(n);
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetItemText(i) == text) {
            combo.SetCurSel(i);
            return;
        }
}

// The number a combo shows; fallback when it shows none.
int Shown(const IChannelCombo& combo, int fallback) {
    const int n = ChannelNumber(combo.GetText());
    return n < 0 ? fallback : n;
}

} // namespace

bool CChannelRangeForm::InitDialog() {
    m_start.ResetContent();
    m_end.ResetContent();
    if (m_range.mode != 0) {
        AddNumbers(m_start, m_range.start, m_range.end);
        m_start.SetCurSel(0);
        m_end.AddString(std::to_string(m_range.end));
        m_end.AddString("n/a");
        m_end.SetCurSel(0);
        m_end.Enable(false);
        return true;
    }
    // A start of -1 gives a lone, disabled "0", so OnOK writes 0 back and the -1 does not survive.
    if (m_range.start == -1) {
        m_start.AddString("0");
        m_start.Enable(false);
    } else {
        AddNumbers(m_start, m_range.start, m_range.end);
        m_start.Enable(true);
    }
    AddNumbers(m_end, 0, m_range.end);
    m_end.Enable(true);
    m_start.SetCurSel(0);
    SelectNumber(m_end, m_range.end);
    return false;
}

// Relies on the end combo of a nonzero mode, with E at index 0 and "n/a" at 1; in mode 0 index 1
// would be channel 1.
void CChannelRangeForm::OnSingleChannel(bool checked) {
    if (checked) {
        m_start.Enable(true);
        m_end.SetCurSel(1); // "n/a"
    } else {
        m_start.Enable(false);
        m_start.SetCurSel(0);
        m_end.SetCurSel(0); // E
    }
}

void CChannelRangeForm::OnOK(bool singleChecked) {
    m_range.start = Shown(m_start, m_range.start < 0 ? 0 : m_range.start);
    // In a nonzero mode the end combo is not read: with 0..15 and start 5 picked, a checked box
    // gives 5..5, while unchecked keeps end 15.
    if (m_range.mode == 0)
        m_range.end = Shown(m_end, m_range.end);
    else if (singleChecked)
        m_range.end = m_range.start;
}

ChannelRangeRunner SetChannelRangeRunner(ChannelRangeRunner runner) {
    ChannelRangeRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

bool RunChannelRange(CChannelRange& range) {
    if (!Runner()) return false;
    ChannelRangeRunner runner = Runner(); // the runner may install another while it runs
    return runner(range);
}

} // namespace vcfg
