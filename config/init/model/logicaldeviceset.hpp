// The logical devices of the open configuration, as the configuration shell uses them.
//
// This is the shell's side of the set: the operations that the main frame, the save and the
// kernel-driver registration call, with the smallest behaviour that keeps the shell sound
// (an empty set that loads nothing and writes nothing). The initialization settings editor
// completes it: the five device lists with the analog-input, analog-output, digital and
// counter devices, loading them from the board initialization file, writing that file, and
// committing and reverting the editor's working values. Until then SaveAll leaves an
// existing board initialization file untouched, so nothing stored there is lost.
#pragma once

#include <string>

namespace vcfg {

class CBoardNode;

class CLogicalDeviceSet {
  public:
    CLogicalDeviceSet() = default;
    virtual ~CLogicalDeviceSet();
    CLogicalDeviceSet(const CLogicalDeviceSet&) = delete;
    CLogicalDeviceSet& operator=(const CLogicalDeviceSet&) = delete;

    // Creates the devices of board from boardIniFile (defaults when the file or a section is
    // missing) and appends them to the lists. The file's sections are matched by the
    // board's GetIniBoardID() ("" matches none); every device created takes the board's
    // current GetBoardID() text. A board without capabilities gets no devices. Stores the
    // set in the board's device-set pointer. Returns 1.
    int LoadBoardDevices(CBoardNode* board, const std::string& boardIniFile);

    // Deletes every device; returns 1. Called before the board nodes the devices point to
    // are deleted.
    int RemoveAllDevices();

    // Writes the board initialization file boardIniFile from scratch (the previous file
    // becomes boardIniFile + ".bak"). 0 without touching any file when boardIniFile is
    // empty, else 1.
    int SaveAll(const std::string& boardIniFile);

    // The working values of every device become committed (OK of the Initialization
    // Settings dialog), or are restored from the committed ones (Cancel). Return 1.
    int CommitAll();
    int RevertAll();
    int NoOp() { return 1; }

    // The committed DmaChannel and InterruptLevel texts of the first analog-input device
    // whose BoardID text equals boardID; 0 (texts untouched) when there is none.
    int GetAdcResources(const std::string& boardID, std::string* dmaChannel,
                        std::string* interruptLevel) const;

    // The number of devices in the five lists together.
    int DeviceCount() const { return 0; }
};

} // namespace vcfg
