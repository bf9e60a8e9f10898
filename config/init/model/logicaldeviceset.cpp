// Loading, saving and dropping the devices of the open configuration.
#include "logicaldeviceset.hpp"

#include <algorithm>
#include <optional>

#include "adcloadstep.hpp"
#include "boardnode.hpp"

namespace vcfg {

namespace {

// The sections a device's scan looks at, at most.
constexpr int kMaxSections = 1024;
// A BoardID that ends a scan without being a board's number.
constexpr int kNoBoardID = 256;

// Scans the file from section *index on for the section of the device type `name` on board
// `board` (none: no board number matches). The scan ends at the first section without a
// DeviceType (which moves *index on), at a section of that type whose BoardID is negative or
// 256, or at the board's own section; the section where it ended is returned. "" when it ran
// through every section.
std::string ScanForSection(const std::string& file, const std::string& name,
                           std::optional<long long> board, int* index) {
    // The scan only moves forward from *index, which LoadKind shares among all devices of one
    // kind, so sections already passed are not looked at again.
    for (; *index < kMaxSections; ++*index) {
        const std::string section = "LogicalDevice" + std::to_string(*index);
        std::string type;
        if (!ReadProfileKey(file, section, "DeviceType", &type)) {
            // Stepping past the gap lets the next device's scan go on behind it. The returned
            // section has no DeviceType, so the device is read from a section that offers none.
            ++*index;
            return section;
        }
        if (type != name) continue;
        std::string id;
        ReadProfileKey(file, section, "BoardID", &id);
        const int number = ConfigNumber(id);
        // A match leaves *index on the section found. If the first name ends at LogicalDevice4,
        // the scan for the second name starts at 4 again and passes over it because the type
        // differs.
        if (number < 0 || number == kNoBoardID || (board && number == *board)) return section;
    }
    return std::string();
}

// Creates the devices of one kind of a board, one per subsection name, each with its
// capabilities section object, and reads their sections. after(device) runs once a device
// was read.
template <class Device, class Caps, class After>
int LoadKind(CBoardNode* board, const std::string& file, const CCapsList& names,
             const std::vector<std::unique_ptr<Caps>>& caps,
             std::vector<std::unique_ptr<Device>>& list, After after) {
    std::optional<long long> number;
    // An empty text leaves number unset, so that no section can match by board number; a negative
    // BoardID or 256 still ends the scan.
    if (!board->GetIniBoardID().empty()) number = DecimalValue(board->GetIniBoardID());
    int index = 0;
    // Names and capabilities belong together by position, so the shorter of the two lists sets how
    // many devices are made.
    for (std::size_t i = 0; i < names.size() && i < caps.size(); ++i) {
        auto created = std::make_unique<Device>(caps[i].get());
        // The reference stays valid after the move below, because moving a unique_ptr hands over
        // the pointer and leaves the device where it is on the heap.
        Device& device = *created;
        device.SetBoard(board);
        const std::string section = ScanForSection(file, names[i]->m_label, number, &index);
        // The section was found by the number from the file, but the device takes the board's
        // current one: a board stored as 3 that is now 2 gives its devices "2".
        device.BoardID = board->GetBoardID();
        list.push_back(std::move(created));
        // On a failed read the device is already in the list, but it gets no after step and the
        // remaining names are not created. An empty section name skips the read and still runs
        // after.
        if (!section.empty() && device.ReadSection(caps[i].get(), file, section) != 1) return 0;
        after(device);
    }
    return 1;
}

constexpr auto kNothingAfter = [](auto&) {};

// The counter is taken by reference and runs on from list to list: two analog inputs and one
// analog output become LogicalDevice0, 1 and 2.
template <class List>
void SaveList(const List& list, std::vector<CIniSection>& sections, int& counter) {
    for (const auto& device : list)
        sections.push_back(device->CollectSection("LogicalDevice" + std::to_string(counter++)));
}

} // namespace

CLogicalDeviceSet::~CLogicalDeviceSet() {
    RemoveAllDevices();
}

// Results of the single kinds are not passed on, so a kind that fails does not keep the next ones
// from loading. Devices are appended, so loading the same board twice without removing its devices
// gives them twice.
int CLogicalDeviceSet::LoadBoardDevices(CBoardNode* board, const std::string& boardIniFile) {
    if (!board) return 0;
    board->SetDeviceSet(this);
    LoadAdcDevices(board, boardIniFile);
    LoadDacDevices(board, boardIniFile);
    LoadDinDevices(board, boardIniFile);
    LoadDotDevices(board, boardIniFile);
    LoadCtrDevices(board, boardIniFile);
    return 1;
}

int CLogicalDeviceSet::LoadAdcDevices(CBoardNode* board, const std::string& file) {
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    // A board without capabilities is no error; it just adds no devices. The other kinds do the
    // same.
    if (!caps) return 1;
    const int productCode = static_cast<int>(ParseUnsignedAuto(ValueOf(caps->MfgProductId)));
    return LoadKind(board, file, caps->AdcSubSectionSupported, caps->m_adc, m_adcDevices,
                    [&](CAdcLogicalDevice& device) {
                        // The product code has to be in the device before FinishAdcDevice, so that
                        // the load step called there can find it.
                        device.m_nProductCode = productCode;
                        FinishAdcDevice(board, device);
                    });
}

int CLogicalDeviceSet::LoadDacDevices(CBoardNode* board, const std::string& file) {
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    if (!caps) return 1;
    return LoadKind(board, file, caps->DacSubSectionSupported, caps->m_dac, m_dacDevices,
                    kNothingAfter);
}

int CLogicalDeviceSet::LoadDinDevices(CBoardNode* board, const std::string& file) {
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    if (!caps) return 1;
    return LoadKind(board, file, caps->DinSubSectionSupported, caps->m_din, m_dinDevices,
                    kNothingAfter);
}

int CLogicalDeviceSet::LoadDotDevices(CBoardNode* board, const std::string& file) {
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    if (!caps) return 1;
    return LoadKind(board, file, caps->DotSubSectionSupported, caps->m_dot, m_dotDevices,
                    kNothingAfter);
}

int CLogicalDeviceSet::LoadCtrDevices(CBoardNode* board, const std::string& file) {
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    if (!caps) return 1;
    return LoadKind(board, file, caps->CtrSubSectionSupported, caps->m_ctr, m_ctrDevices,
                    kNothingAfter);
}

// The order matters: the default range comes first, the load step then works on a device that has
// it, and the commits come last so that they store what both have settled.
void CLogicalDeviceSet::FinishAdcDevice(CBoardNode* board, CAdcLogicalDevice& device) {
    SetDefaultAdcChannelRange(board, device.m_pCaps, &device);
    // The step may be null; the commits below then store the values as the reading and the default
    // range left them.
    if (AdcLoadStep step = GetAdcLoadStep()) step(device);
    // What the rules settle becomes the stored value at once; the channel list with its gains,
    // the panels and their fixed gains stay as read until the next commit.
    device.MaxEndChan.Commit();
    device.InputConfig.Commit();
    device.DataOffset.Commit();
    device.ChannelInputConfigList.Commit();
    device.ChannelDataOffsetList.Commit();
    device.TcList.Commit();
    device.ChannelTypeList.Commit();
}

int CLogicalDeviceSet::SaveAll(const std::string& boardIniFile) {
    if (boardIniFile.empty()) return 0;
    std::vector<CIniSection> sections;
    // Numbering restarts here because the five calls below share m_nSection; their order fixes the
    // order of the sections in the file.
    m_nSection = 0;
    SaveAdcDevices(sections);
    SaveDacDevices(sections);
    SaveDinDevices(sections);
    SaveDotDevices(sections);
    SaveCtrDevices(sections);
    // The whole text is rendered in memory before the file is replaced, so collecting the devices
    // does not touch the file on disk.
    return ReplaceIniFile(boardIniFile, RenderIniFile(sections)) ? 1 : -1;
}

// Numbers its sections from the current m_nSection and leaves it behind the last one used; a
// caller other than SaveAll must set the start itself.
int CLogicalDeviceSet::SaveAdcDevices(std::vector<CIniSection>& sections) {
    SaveList(m_adcDevices, sections, m_nSection);
    return 1;
}

int CLogicalDeviceSet::SaveDacDevices(std::vector<CIniSection>& sections) {
    SaveList(m_dacDevices, sections, m_nSection);
    return 1;
}

int CLogicalDeviceSet::SaveDinDevices(std::vector<CIniSection>& sections) {
    SaveList(m_dinDevices, sections, m_nSection);
    return 1;
}

int CLogicalDeviceSet::SaveDotDevices(std::vector<CIniSection>& sections) {
    SaveList(m_dotDevices, sections, m_nSection);
    return 1;
}

int CLogicalDeviceSet::SaveCtrDevices(std::vector<CIniSection>& sections) {
    SaveList(m_ctrDevices, sections, m_nSection);
    return 1;
}

int CLogicalDeviceSet::CommitAll() {
    // A true answer ends VisitDevices, so a Commit result other than 1 stops the walk and leaves
    // the devices after it uncommitted.
    VisitDevices([](auto& device, DeviceKind) { return device.Commit() != 1; });
    return 1;
}

int CLogicalDeviceSet::RevertAll() {
    // Stops in the same way: devices after one whose Revert does not give 1 keep their working
    // values.
    VisitDevices([](auto& device, DeviceKind) { return device.Revert() != 1; });
    return 1;
}

int CLogicalDeviceSet::RemoveAllDevices() {
    RemoveAdcDevices();
    RemoveDacDevices();
    RemoveDinDevices();
    RemoveDotDevices();
    RemoveCtrDevices();
    return 1;
}

// Clearing the list destroys the devices it owns, so pointers and references to them must be
// dropped before.
int CLogicalDeviceSet::RemoveAdcDevices() {
    m_adcDevices.clear();
    return 1;
}

int CLogicalDeviceSet::RemoveDacDevices() {
    m_dacDevices.clear();
    return 1;
}

int CLogicalDeviceSet::RemoveDinDevices() {
    m_dinDevices.clear();
    return 1;
}

int CLogicalDeviceSet::RemoveDotDevices() {
    m_dotDevices.clear();
    return 1;
}

int CLogicalDeviceSet::RemoveCtrDevices() {
    m_ctrDevices.clear();
    return 1;
}

// Works list by list on the devices alone; board nodes and stored board names stay as they are.
// The argument must not refer to the BoardID of a device in the lists, since that text may be
// destroyed or changed on the way.
int CLogicalDeviceSet::RemoveBoardDevices(const std::string& boardID) {
    const long long deleted = DecimalValue(boardID);
    auto follow = [&](auto& list) {
        // Erasing must come before the renumbering. When board 1 goes, the devices of board 2
        // become "1" and would otherwise be erased as well; done in this order, 0, 1, 2, 3 becomes
        // 0, 1, 2.
        std::erase_if(list, [&](const auto& device) { return device->BoardID == boardID; });
        for (auto& device : list) {
            const long long id = DecimalValue(device->BoardID);
            if (id > deleted) device->BoardID = std::to_string(id - 1);
        }
    };
    follow(m_adcDevices);
    follow(m_dacDevices);
    follow(m_dinDevices);
    follow(m_dotDevices);
    follow(m_ctrDevices);
    return 1;
}

int CLogicalDeviceSet::GetAdcResources(const std::string& boardID, std::string* dmaChannel,
                                       std::string* interruptLevel) const {
    for (const auto& device : m_adcDevices) {
        if (device->BoardID != boardID) continue;
        // Either pointer may be null when the caller wants only the other text. Edits that are not
        // yet committed do not show here.
        if (dmaChannel) *dmaChannel = device->DmaChannel.committed;
        if (interruptLevel) *interruptLevel = device->InterruptLevel.committed;
        return 1;
    }
    return 0;
}

int CLogicalDeviceSet::DeviceCount() const {
    return static_cast<int>(m_adcDevices.size() + m_dacDevices.size() + m_dinDevices.size() +
                            m_dotDevices.size() + m_ctrDevices.size());
}

} // namespace vcfg
