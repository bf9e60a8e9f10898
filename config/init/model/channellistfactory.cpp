// Which channel-list family a board belongs to, by its product code.
#include <memory>

#include "adcdevice.hpp"
#include "chanfamilychain.hpp"
#include "chanfamilyconnector.hpp"
#include "chanfamilyfixed.hpp"
#include "chanfamilymodule.hpp"
#include "chanfamilypanel.hpp"
#include "channellisthandler.hpp"

namespace vcfg {

namespace {

using Maker = std::unique_ptr<CChannelListHandler> (*)(CAdcLogicalDevice&);

// Gives each family's constructor the same signature, so that the table can hold plain function
// pointers.
template <class Handler> std::unique_ptr<CChannelListHandler> Make(CAdcLogicalDevice& device) {
    return std::make_unique<Handler>(device);
}

// Both ends are inclusive; a family with a single code has it in both fields.
struct Family {
    int first;
    int last;
    Maker make;
};

// The ranges do not overlap, so their order is free. A new entry must keep it so, because the
// first match wins.
constexpr Family kFamilies[] = {
    {1, 8, &Make<CTermBoardChannelHandler>},
    {16, 17, &Make<CPanelChannelHandler>},
    {32, 33, &Make<CPanelChannelHandler>},
    {48, 48, &Make<CNoPanelChannelHandler>},
    {64, 64, &Make<CNoPanelChannelHandler>},
    {80, 80, &Make<CThermocoupleChannelHandler>},
    {96, 96, &Make<CBridgeChannelHandler>},
    {112, 112, &Make<CRtdChannelHandler>},
    {128, 128, &Make<CPseudoDiffChannelHandler>},
    {144, 144, &Make<CSwitchableChannelHandler>},
    {176, 176, &Make<CSwitchableChannelHandler>},
    {160, 160, &Make<CDiffChannelHandler>},
    {192, 192, &Make<CSingleEndedChannelHandler>},
    {208, 208, &Make<CSingleEndedChannelHandler>},
    {224, 224, &Make<CModuleChannelHandler>},
    {512, 512, &Make<CPanelChainChannelHandler>},
    {528, 528, &Make<CPanelChainChannelHandler>},
    {7200, 7200, &Make<CConnector8ChannelHandler>},
    {7201, 7204, &Make<CConnectorChannelHandler>},
};

} // namespace

// Building a handler also makes it the current one, which the grid's right-click callback uses.
std::unique_ptr<CChannelListHandler> CreateChannelListHandler(CAdcLogicalDevice& device) {
    for (const Family& family : kFamilies)
        if (device.m_nProductCode >= family.first && device.m_nProductCode <= family.last)
            return family.make(device);
    // A code between the ranges, such as 9 or 256, has no family, so callers must be ready for
    // null.
    return nullptr;
}

} // namespace vcfg
