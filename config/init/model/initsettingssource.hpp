// What the Initialization Settings dialog works on, and no more: the boards of the open
// configuration in their order, the logical devices of them, and the mark its OK leaves that
// the initialization settings changed. The main frame's model gives them.
#pragma once

#include <memory>
#include <vector>

#include "boardnode.hpp"
#include "logicaldeviceset.hpp"

namespace vcfg {

class CInitSettingsSource {
  public:
    virtual ~CInitSettingsSource() = default;

    virtual const std::vector<std::unique_ptr<CBoardNode>>& InitSettingsBoards() const = 0;
    virtual CLogicalDeviceSet& InitSettingsDevices() = 0;
    virtual void MarkInitSettingsModified() = 0;
};

} // namespace vcfg
