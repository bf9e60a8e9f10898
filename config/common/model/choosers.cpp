#include "choosers.hpp"

#include "prompts.hpp"
#include "registrykey.hpp"
#include "configtext.hpp"

namespace vcfg {

namespace {

std::string& ProgramFolderStore() {
    static std::string folder;
    return folder;
}

} // namespace

const std::string& ProgramFolder() {
    return ProgramFolderStore();
}
void SetProgramFolder(const std::string& folder) {
    ProgramFolderStore() = folder;
}

std::string ReadSettingsFolder(const char* valueName) {
    CRegistryString value(HKEY_CURRENT_USER, kSettingsKey, valueName, "", true, false);
    return value.GetValue();
}

void WriteSettingsFolder(const char* valueName, const std::string& folder) {
    CRegistryKey key;
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey)) key.SetString(valueName, folder);
}

std::string ChooseBoardIniFile(const std::string& current) {
    std::string start =
        current.compare(0, 7, "UnKnown") == 0 ? ReadSettingsFolder(kIniDirectoryValue) : current;
    if (start.empty()) start = ProgramFolder();
    CFileChooser chooser;
    chooser.title = "Choose VORN Board Initialization File";
    chooser.filters = {{"Initialization (*ini)", "*ini"}, {"All Files (*.*)", "*.*"}};
    chooser.initialFolder = start;
    chooser.defaultExt = "ini";
    chooser.pathMustExist = true;
    std::string path = Prompts().ChooseFile(chooser);
    if (!path.empty()) WriteSettingsFolder(kIniDirectoryValue, FolderWithSlash(path));
    return path;
}

std::string ChooseCapsFile(const std::string& current) {
    CFileChooser chooser;
    if (current.size() >= 4 && current.compare(current.size() - 4, 4, ".cap") == 0) {
        chooser.fileName = FileNameOf(current);
        chooser.initialFolder = FolderOf(current);
    } else {
        chooser.initialFolder = current;
    }
    chooser.title = "Choose VORN Board Capabilities File";
    chooser.filters = {{"Capabilities (*cap)", "*cap"}, {"All Files (*.*)", "*.*"}};
    chooser.defaultExt = "cap";
    chooser.fileMustExist = true;
    chooser.pathMustExist = true;
    std::string path = Prompts().ChooseFile(chooser);
    if (!path.empty()) WriteSettingsFolder(kCapDirectoryValue, FolderWithSlash(path));
    return path;
}

std::string ChooseDriverDll(const std::string& proposal) {
    CFileChooser chooser;
    chooser.title = "Choose VORN Board Driver DLL";
    // The board driver libraries of this system are shared objects named lib*.so.
    chooser.filters = {{"Device Driver Library (lib*.so)", "lib*.so"}, {"All Files (*.*)", "*.*"}};
    chooser.initialFolder = proposal;
    chooser.defaultExt = "so";
    chooser.fileMustExist = true;
    chooser.pathMustExist = true;
    std::string path = Prompts().ChooseFile(chooser);
    return path.empty() ? kUnknownDll : path;
}

} // namespace vcfg
