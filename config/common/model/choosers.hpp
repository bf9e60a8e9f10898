// The three file choosers of the board configuration (board initialization file,
// capabilities file, board driver library) and the registry values that remember their
// folders.
#pragma once

#include <string>

namespace vcfg {

// Where the utility keeps its settings and its recent-file list (current user's hive).
inline constexpr const char* kSettingsKey = "Software\\VORN\\VornConfig\\Settings";
inline constexpr const char* kRecentFileKey = "Software\\VORN\\VornConfig\\Recent File List";
inline constexpr const char* kCapDirectoryValue = "CapDirectory";
inline constexpr const char* kIniDirectoryValue = "IniDirectory";
// What ChooseDriverDll returns when the user cancelled.
inline constexpr const char* kUnknownDll = "UnKnown.Dll";

// The folder of the program (no trailing '/'); the start folder of choosers that have no
// other. Set at start-up.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);

// A folder value of the settings key ("" when it cannot be read), and its writing.
std::string ReadSettingsFolder(const char* valueName);
void WriteSettingsFolder(const char* valueName, const std::string& folder);

// An open chooser with its title, the files of one pattern (shown as name) or all files, its
// start folder and default extension; the file must exist where fileMustExist, the folder
// always.
struct CFileChooser;
CFileChooser OpenChooser(const char* title, const char* name, const char* pattern,
                         const std::string& folder, const char* ext, bool fileMustExist = true);

// Open choosers returning the chosen full path; "" on Cancel.
std::string ChooseBoardIniFile(const std::string& current);
std::string ChooseCapsFile(const std::string& current);
// The chosen full path, or kUnknownDll on Cancel.
std::string ChooseDriverDll(const std::string& proposal);

} // namespace vcfg
