/*
 * Asks the user for a file through the installed prompts, starting in a folder that suits the
 * current setting. The initialization and capabilities choosers store the folder of the chosen
 * file in the registry, and the initialization chooser reads its own back as a start folder. The
 * program folder is shared state that should be set before the choosers run.
 */
#include "choosers.hpp"

#include "configprompts.hpp"
#include "configtext.hpp"
#include "registrykey.hpp"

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
    // If the key cannot be created, the folder is just not remembered; the caller still returns
    // the chosen path.
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey)) key.SetString(valueName, folder);
}

CFileChooser OpenChooser(const char* title, const char* name, const char* pattern,
                         const std::string& folder, const char* ext, bool fileMustExist) {
    CFileChooser chooser;
    chooser.title = title;
    chooser.filters = {{name, pattern}, {"All Files (*.*)", "*.*"}};
    chooser.initialFolder = folder;
    chooser.defaultExt = ext;
    chooser.fileMustExist = fileMustExist;
    chooser.pathMustExist = true;
    return chooser;
}

std::string ChooseBoardIniFile(const std::string& current) {
    // Any text starting with "UnKnown", in exactly this case, starts in the remembered folder. An
    // empty current does not match and goes on to the program folder.
    std::string start =
        current.compare(0, 7, "UnKnown") == 0 ? ReadSettingsFolder(kIniDirectoryValue) : current;
    if (start.empty()) start = ProgramFolder();
    std::string path =
        Prompts().ChooseFile(OpenChooser("Choose VORN Board Initialization File",
                                         "Initialization (*ini)", "*ini", start, "ini", false));
    // Cancel gives an empty path and must not overwrite the remembered folder.
    if (!path.empty()) WriteSettingsFolder(kIniDirectoryValue, FolderWithSlash(path));
    return path;
}

std::string ChooseCapsFile(const std::string& current) {
    // The size test keeps the subtraction from wrapping. "/a/b.cap" opens in "/a" with "b.cap"
    // preset; text without this ending is taken as the folder itself.
    const bool named = current.size() >= 4 && current.compare(current.size() - 4, 4, ".cap") == 0;
    CFileChooser chooser = OpenChooser("Choose VORN Board Capabilities File", "Capabilities (*cap)",
                                       "*cap", named ? FolderOf(current) : current, "cap");
    if (named) chooser.fileName = FileNameOf(current);
    std::string path = Prompts().ChooseFile(chooser);
    if (!path.empty()) WriteSettingsFolder(kCapDirectoryValue, FolderWithSlash(path));
    return path;
}

std::string ChooseDriverDll(const std::string& proposal) {
    // The board driver libraries of this system are shared objects named lib*.so.
    std::string path = Prompts().ChooseFile(OpenChooser("Choose VORN Board Driver DLL",
                                                        "Device Driver Library (lib*.so)",
                                                        "lib*.so", proposal, "so"));
    // Callers must compare with kUnknownDll to detect Cancel, as the result is not empty then.
    return path.empty() ? kUnknownDll : path;
}

} // namespace vcfg
