// A capabilities selection list made in place, for the tests of the channel-list rules and of
// the settings dialogs.
#pragma once

#include <initializer_list>
#include <memory>

#include "capsentry.hpp"

namespace vcinit {

// The labels as a selection list, coded 0, 1, 2 ... in their order.
inline vcfg::CCapsList CapsList(std::initializer_list<const char*> labels) {
    vcfg::CCapsList list;
    int code = 0;
    for (const char* label : labels) {
        auto entry = std::make_unique<vcfg::CCapsEntry>();
        entry->m_kind = vcfg::CCapsEntry::kListElement;
        entry->m_label = label;
        entry->m_code = code++;
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace vcinit
