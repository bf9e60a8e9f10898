// The default channel range of an analog-input device, by its board's product code.
#include <algorithm>

#include "boardnode.hpp"
#include "logicaldeviceset.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

enum class RangeRule {
    TerminalBoard,    // by the terminal board on the first panel position
    PanelOrNone,      // 16 inputs, or 32 with an expansion panel
    SixteenInputs,    // 16 single-ended or 8 differential
    EightInputs,      // 8 in either configuration
    EightPerSlot,     // 8 channels per panel slot
    ThirtyTwoPerSlot, // 32 single-ended or 16 differential channels per panel slot
    Connectors,       // the connector family's panels settle MaxEndChan
};

struct ProductRange {
    long long first;
    long long last;
    RangeRule rule;
};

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

std::string SlotRange(int slots, int perSlot, const char* fallback) {
    const long long last = static_cast<long long>(slots) * perSlot - 1;
    return last < 1 ? std::string(fallback) : std::to_string(last);
}

} // namespace

int CLogicalDeviceSet::SetDefaultAdcChannelRange(CBoardNode* board, const CAdcCaps*,
                                                 CAdcLogicalDevice* device) {
    if (!device) return 0;
    CAdcLogicalDevice& d = *device;
    long long code = 0;
    if (board && board->GetCaps())
        code = ParseCNumber(ValueOf(board->GetCaps()->MfgProductId)).value_or(0);
    const auto row =
        std::find_if(std::begin(kProductRanges), std::end(kProductRanges),
                     [&](const ProductRange& r) { return code >= r.first && code <= r.last; });
    if (row != std::end(kProductRanges)) {
        const bool differential = vp::AsciiIEquals(d.InputConfig.committed, "DIFFERENTIAL");
        // A device without any panel has nothing attached to its inputs.
        const std::string firstPanel =
            d.ExpansionPanel.committed.empty() ? "NONE" : d.ExpansionPanel.committed.front();
        bool unchanged = false;
        std::string last;
        switch (row->rule) {
        case RangeRule::TerminalBoard:
            unchanged = true;
            for (const TerminalBoardRange& tb : kTerminalBoards) {
                if (!vp::AsciiIEquals(firstPanel, tb.panel)) continue;
                last = differential ? tb.differential : tb.single;
                unchanged = false;
            }
            break;
        case RangeRule::PanelOrNone:
            last = !vp::AsciiIEquals(firstPanel, "NONE") ? "31" : differential ? "7" : "15";
            break;
        case RangeRule::SixteenInputs:
            last = differential ? "7" : "15";
            break;
        case RangeRule::EightInputs:
            last = "7";
            break;
        case RangeRule::EightPerSlot:
            last = SlotRange(d.m_nPanelSlots, 8, "8");
            break;
        case RangeRule::ThirtyTwoPerSlot:
            last = SlotRange(d.m_nPanelSlots, differential ? 16 : 32, "15");
            break;
        case RangeRule::Connectors:
            break;
        }
        if (!unchanged) {
            d.MinStartChan = "0";
            if (!last.empty()) d.MaxEndChan.committed = last;
        }
    }
    d.MaxEndChan.working = d.MaxEndChan.committed;
    return 1;
}

} // namespace vcfg
