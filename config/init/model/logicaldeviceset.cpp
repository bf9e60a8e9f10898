#include "logicaldeviceset.hpp"

#include "boardnode.hpp"

namespace vcfg {

CLogicalDeviceSet::~CLogicalDeviceSet() {
    RemoveAllDevices();
}

int CLogicalDeviceSet::LoadBoardDevices(CBoardNode* board, const std::string&) {
    if (board) board->SetDeviceSet(this);
    return 1;
}

int CLogicalDeviceSet::RemoveAllDevices() {
    return 1;
}

int CLogicalDeviceSet::SaveAll(const std::string& boardIniFile) {
    return boardIniFile.empty() ? 0 : 1;
}

int CLogicalDeviceSet::CommitAll() {
    return 1;
}

int CLogicalDeviceSet::RevertAll() {
    return 1;
}

int CLogicalDeviceSet::GetAdcResources(const std::string&, std::string*, std::string*) const {
    return 0;
}

} // namespace vcfg
