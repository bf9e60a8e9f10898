// The logical devices of the open configuration: five lists (analog input, analog output,
// digital input, digital output, counter) that own their devices, loading a board's devices
// from its capabilities and the board initialization file, writing that file, committing and
// reverting the Initialization Settings dialog's edits, and dropping devices.
//
// Each device points to its board node and its capabilities section without owning them; a
// device keeps the texts it writes (its board's BoardName among them), so that neither a save
// nor RemoveAllDevices reaches for a board node.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adcdevice.hpp"
#include "ctrdevice.hpp"
#include "dacdevice.hpp"
#include "diodevice.hpp"

namespace vcfg {

// The default channel range of an analog-input device by its board's product code, its input
// configuration, its expansion panels and its number of panel slots: applies when the code
// has a rule (MinStartChan is then "0"); maxEndChan is empty where the rule leaves
// MaxEndChan to the channel-list rules.
struct CDefaultAdcRange {
    bool applies = false;
    std::string maxEndChan;
};
CDefaultAdcRange DefaultAdcRange(long long code, const std::string& inputConfig,
                                 const CStringList& panels, int slots);

class CBoardNode;

class CLogicalDeviceSet {
  public:
    CLogicalDeviceSet() = default;
    virtual ~CLogicalDeviceSet();
    CLogicalDeviceSet(const CLogicalDeviceSet&) = delete;
    CLogicalDeviceSet& operator=(const CLogicalDeviceSet&) = delete;

    // Creates the devices of board from boardIniFile (defaults when the file or a section is
    // missing) and appends them to the lists, kind by kind. The file's sections are matched by
    // the board's GetIniBoardID() read as a decimal number ("" matches none); every device
    // created takes the board's current GetBoardID() text. A board without capabilities gets
    // no devices. Stores the set in the board's device-set pointer. 1 (0 for a null board).
    int LoadBoardDevices(CBoardNode* board, const std::string& boardIniFile);
    // The devices of one kind of board; 1, or 0 when a device's section could not be read.
    int LoadAdcDevices(CBoardNode* board, const std::string& boardIniFile);
    int LoadDacDevices(CBoardNode* board, const std::string& boardIniFile);
    int LoadDinDevices(CBoardNode* board, const std::string& boardIniFile);
    int LoadDotDevices(CBoardNode* board, const std::string& boardIniFile);
    int LoadCtrDevices(CBoardNode* board, const std::string& boardIniFile);

    // Writes the board initialization file boardIniFile from scratch: every device's committed
    // values as [LogicalDevice0], [LogicalDevice1], ... in list order, analog input first; the
    // previous file becomes boardIniFile + ".bak". 0 without touching any file when
    // boardIniFile is empty; -1 when the file could not be written (the previous one is then
    // left in place); else 1.
    int SaveAll(const std::string& boardIniFile);
    // Append every device of one list as the next section; 1.
    int SaveAdcDevices(std::vector<CIniSection>& sections);
    int SaveDacDevices(std::vector<CIniSection>& sections);
    int SaveDinDevices(std::vector<CIniSection>& sections);
    int SaveDotDevices(std::vector<CIniSection>& sections);
    int SaveCtrDevices(std::vector<CIniSection>& sections);

    // The working values of every device become committed (OK of the Initialization
    // Settings dialog), or are restored from the committed ones (Cancel). Return 1.
    int CommitAll();
    int RevertAll();
    int NoOp() { return 1; }

    // Deletes every device (each list in turn); 1. Never looks at the board nodes, so it may
    // run after the boards the devices point to have gone.
    int RemoveAllDevices();
    int RemoveAdcDevices();
    int RemoveDacDevices();
    int RemoveDinDevices();
    int RemoveDotDevices();
    int RemoveCtrDevices();

    // Delete Board: the devices whose BoardID text equals boardID leave the lists, and every
    // device of a higher-numbered board (both read as decimal numbers) has its BoardID
    // lowered by one. 1.
    int RemoveBoardDevices(const std::string& boardID);

    // The default channel range of an analog-input device by its board's product code: its
    // MinStartChan and committed MaxEndChan; the working MaxEndChan follows the committed one.
    // 1.
    int SetDefaultAdcChannelRange(CBoardNode* board, const CAdcCaps* caps,
                                  CAdcLogicalDevice* device);

    static int CopyStringList(const CStringList& src, CStringList& dst) {
        return vcfg::CopyStringList(src, dst);
    }

    // The committed DmaChannel and InterruptLevel texts of the first analog-input device
    // whose BoardID text equals boardID; 0 (texts untouched) when there is none, else 1.
    int GetAdcResources(const std::string& boardID, std::string* dmaChannel,
                        std::string* interruptLevel) const;

    // The number of devices in the five lists together.
    int DeviceCount() const;

    // visit(device, kind) for every device, kind by kind in the set's order and in list order,
    // until it answers true; true when one did.
    template <class Visit> bool VisitDevices(Visit&& visit) {
        auto walk = [&](auto& list, DeviceKind kind) {
            for (auto& device : list)
                if (visit(*device, kind)) return true;
            return false;
        };
        return walk(m_adcDevices, DeviceKind::Adc) || walk(m_dacDevices, DeviceKind::Dac) ||
               walk(m_dinDevices, DeviceKind::Din) || walk(m_dotDevices, DeviceKind::Dot) ||
               walk(m_ctrDevices, DeviceKind::Ctr);
    }

    // The number of the next [LogicalDevice<n>] section while saving.
    int m_nSection = 0;
    std::vector<std::unique_ptr<CAdcLogicalDevice>> m_adcDevices;
    std::vector<std::unique_ptr<CDacLogicalDevice>> m_dacDevices;
    std::vector<std::unique_ptr<CDioLogicalDevice>> m_dinDevices;
    std::vector<std::unique_ptr<CDioLogicalDevice>> m_dotDevices;
    std::vector<std::unique_ptr<CCtrLogicalDevice>> m_ctrDevices;

  private:
    // What follows the reading of an analog-input device: its default channel range, the
    // channel-list rules, and the values those rules settle copied to the committed side.
    void FinishAdcDevice(CBoardNode* board, CAdcLogicalDevice& device);
};

} // namespace vcfg
