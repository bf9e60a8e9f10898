// The default channel range of an analog-input device, by its board's product code.
#include <algorithm>

#include "boardnode.hpp"
#include "logicaldeviceset.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// Each value names one way of finding the last channel. The switch in DefaultAdcRange has a case
// for each of them and no default, so a new rule needs its own case there as well as rows in
// kProductRanges.
enum class RangeRule {
    TerminalBoard,    // by the terminal board on the first panel position
    PanelOrNone,      // 16 inputs, or 32 with an expansion panel
    SixteenInputs,    // 16 single-ended or 8 differential
    EightInputs,      // 8 in either configuration
    EightPerSlot,     // 8 channels per panel slot
    ThirtyTwoPerSlot, // 32 single-ended or 16 differential channels per panel slot
    Connectors,       // the connector family's panels settle MaxEndChan
};

// One span of product codes with both ends included, so a single code stands as first equal to
// last.
struct ProductRange {
    long long first;
    long long last;
    RangeRule rule;
};

// The spans do not overlap, so the order of the rows does not matter and they need not be sorted.
// None of them holds 0, which the caller relies on as its code for an unknown board.
constexpr ProductRange kProductRanges[] = {
    {1, 8, RangeRule::TerminalBoard},        {16, 17, RangeRule::PanelOrNone},
    {32, 33, RangeRule::PanelOrNone},        {48, 48, RangeRule::SixteenInputs},
    {64, 64, RangeRule::SixteenInputs},      {144, 144, RangeRule::SixteenInputs},
    {176, 176, RangeRule::SixteenInputs},    {80, 80, RangeRule::EightInputs},
    {96, 96, RangeRule::EightInputs},        {112, 112, RangeRule::EightInputs},
    {128, 128, RangeRule::EightInputs},      {160, 160, RangeRule::EightInputs},
    {192, 192, RangeRule::EightInputs},      {208, 208, RangeRule::EightPerSlot},
    {224, 224, RangeRule::EightPerSlot},     {512, 512, RangeRule::ThirtyTwoPerSlot},
    {528, 528, RangeRule::ThirtyTwoPerSlot}, {7200, 7204, RangeRule::Connectors},
};

// The two texts are last channel numbers counted from 0, not channel counts: "15" stands for
// sixteen channels. They are spelled out because not every pair follows from halving, as "29" and
// "22" show.
struct TerminalBoardRange {
    const char* panel;
    const char* single;
    const char* differential;
};

constexpr TerminalBoardRange kTerminalBoards[] = {
    {"TB7500_16", "15", "7"},
    {"TB7500_TC", "29", "22"},
    {"TB7500_64", "63", "31"},
};

// Gives the last channel number of all slots together, so 2 slots of 8 channels end at 15. Without
// slots the product less one is -1 and the fallback is used. The multiplication is done in long
// long so that a large slot count cannot overflow int.
std::string SlotRange(int slots, int perSlot, const char* fallback) {
    const long long last = static_cast<long long>(slots) * perSlot - 1;
    return last < 1 ? std::string(fallback) : std::to_string(last);
}

} // namespace

CDefaultAdcRange DefaultAdcRange(long long code, const std::string& inputConfig,
                                 const CStringList& panels, int slots) {
    const auto row =
        std::find_if(std::begin(kProductRanges), std::end(kProductRanges),
                     [&](const ProductRange& r) { return code >= r.first && code <= r.last; });
    if (row == std::end(kProductRanges)) return {};
    // Any other text, an empty or unsupported one included, counts as single-ended.
    const bool differential = vp::AsciiIEquals(inputConfig, "DIFFERENTIAL");
    // A device without any panel has nothing attached to its inputs.
    const std::string firstPanel = panels.empty() ? "NONE" : panels.front();
    // Starts as a range that applies but has no end channel. The Connectors case leaves it so,
    // which tells the caller to set the start channel and keep the MaxEndChan it has.
    CDefaultAdcRange range{true, {}};
    switch (row->rule) {
    case RangeRule::TerminalBoard:
        // Turned off until a board name matches, so a panel missing from kTerminalBoards leaves
        // both channel limits of the device alone.
        range.applies = false;
        for (const TerminalBoardRange& tb : kTerminalBoards) {
            if (!vp::AsciiIEquals(firstPanel, tb.panel)) continue;
            range.maxEndChan = differential ? tb.differential : tb.single;
            range.applies = true;
        }
        break;
    case RangeRule::PanelOrNone:
        // The panel is tested first, so with one attached the end is 31 even for a differential
        // configuration.
        range.maxEndChan = !vp::AsciiIEquals(firstPanel, "NONE") ? "31" : differential ? "7" : "15";
        break;
    case RangeRule::SixteenInputs:
        range.maxEndChan = differential ? "7" : "15";
        break;
    case RangeRule::EightInputs:
        range.maxEndChan = "7";
        break;
    case RangeRule::EightPerSlot:
        range.maxEndChan = SlotRange(slots, 8, "8");
        break;
    case RangeRule::ThirtyTwoPerSlot:
        range.maxEndChan = SlotRange(slots, differential ? 16 : 32, "15");
        break;
    case RangeRule::Connectors:
        break;
    }
    return range;
}

int CLogicalDeviceSet::SetDefaultAdcChannelRange(CBoardNode* board, const CAdcCaps*,
                                                 CAdcLogicalDevice* device) {
    if (!device) return 0;
    CAdcLogicalDevice& d = *device;
    long long code = 0;
    // Without a board, capabilities or a readable product number the code is 0, which no row
    // matches.
    if (board && board->GetCaps())
        code = ParseCNumber(ValueOf(board->GetCaps()->MfgProductId)).value_or(0);
    const CDefaultAdcRange range =
        DefaultAdcRange(code, d.InputConfig.committed, d.ExpansionPanel.committed, d.m_nPanelSlots);
    if (range.applies) {
        d.MinStartChan = "0";
        if (!range.maxEndChan.empty()) d.MaxEndChan.committed = range.maxEndChan;
    }
    // Done even when no range applied, so a MaxEndChan edit not yet committed is dropped here in
    // every case.
    d.MaxEndChan.working = d.MaxEndChan.committed;
    return 1;
}

} // namespace vcfg
