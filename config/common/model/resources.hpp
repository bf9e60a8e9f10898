// The configuration utility's own texts: its string resources by id, and the messages that
// the environment file's reader, the save and the registration show.
#pragma once

#include <initializer_list>
#include <string>

namespace vcfg {

// String resources: id, text. 57606 to 57608 explain the board keys that the utility fills by
// itself; 57612 is the initialization editor's; the framework's prompts stand in 57609-57611.
#define VCFG_STRING_RESOURCES(X)                                                                   \
    X(32772, "Display the board configuration dialog.")                                            \
    X(32782, "Display the board initialization dialog.")                                           \
    X(57600, "Create a new configuration\nNew")                                                    \
    X(57601, "Open an existing configuration\nOpen")                                               \
    X(57603, "Save the active configuration\nSave")                                                \
    X(57605, "The current file has been modified.\nDo you want to save your current work before "  \
             "continuing?")                                                                        \
    X(57606, "The BoardID setting is automatically configured by this utility to\nmatch the "      \
             "[Board(n)] section ID numbers in the .CON file.")                                    \
    X(57607, "The BoardName setting is automatically configured by this utility.")                 \
    X(57608, "The device system driver setting is automatically configured from\nthe selected "    \
             "board's capabilities file (.CAP).")                                                  \
    X(57612, "The minimum and maximum channel number settings are\nautomatically configured by "   \
             "this utility.")                                                                      \
    X(57613, "An Initialization file (.INI) must be specified in the Environment settings "        \
             "before the file can be saved!")

// The text of a string resource; "" for an id that is not one of the program's own.
const char* LoadString(int id);

enum StringId : int {
    kIdsSaveModified = 57605,
    kIdsBoardIdAuto = 57606,
    kIdsBoardNameAuto = 57607,
    kIdsSystemDrvAuto = 57608,
    kIdsIniFileNeeded = 57613,
};

// Messages of the environment file's reader.
inline constexpr const char* kMsgNoBoardCapsFile =
    "The configuration file key \"BoardCapsFile=\"\nwas not found.";
inline constexpr const char* kMsgNoDeviceDrvPath =
    "The configuration file key DeviceDrvPath=\n was not found.";
inline constexpr const char* kMsgNoIoBaseAddr =
    "The configuration file key \"IoBaseAddr=\"\nwas not found.";
// %s: the path tried, then the board's section name.
inline constexpr const char* kMsgLocateCapsFile =
    "Unable to load capabilities file:\n%s\nUsed for %s\n\nDo you want to locate this file?\nIf "
    "NO, this board will be removed from the configuration!";
// Start-up, when the last configuration cannot be read.
inline constexpr const char* kMsgNoLastConfig =
    "Unable to locate the last configuration\n file(.CON) used.";
// The registration, when boards registered before are gone.
inline constexpr const char* kMsgRemoveOldBoards =
    "The configuration has changed.\n\nDo you want to remove boards no longer \nused in this "
    "configuration from the registry?";

// Messages of this port's own, where the utility used to fail silently.
// %s: the path.
inline constexpr const char* kMsgCannotOpen = "Unable to open the configuration file:\n%s";
inline constexpr const char* kMsgNoBackup =
    "Unable to make the backup file:\n%s\n\nThe configuration was not saved.";
inline constexpr const char* kMsgWriteFailed =
    "Unable to write the configuration file:\n%s\n\nThe previous file is kept unchanged.";
inline constexpr const char* kMsgIniWriteFailed =
    "Unable to write the initialization file:\n%s\n\nThe previous file is kept unchanged.";
inline constexpr const char* kMsgIniIsConfig =
    "The initialization file cannot be the configuration file or a backup of either:\n%s\n\n"
    "The configuration was not saved.";
inline constexpr const char* kMsgCapsNotLoaded =
    "Unable to load capabilities file:\n%s\n\nThe board keeps its previous capabilities file.";

// Replaces each "%s" of format by the next text, in order.
std::string FormatMessage(const char* format, std::initializer_list<std::string> args);

} // namespace vcfg
