// Every message box and file chooser of Kurvo goes through the program's prompts, so that the
// program shows real dialogs and tests answer from a script.
#pragma once

#include <string>
#include <vector>

#include "vorn/prompts.hpp"

namespace kurvo {

using vorn::Answer;
using vorn::Buttons;
using vorn::Icon;

// A file chooser as the program describes it. The filter is in the classic form
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||".
struct FileChooser {
    bool save = false;      // Save As rather than Open
    std::string title;      // empty: the chooser's own title
    std::string defaultExt; // without or with the leading dot
    std::string filter;
    std::string initialPath;
    bool mustExist = false;       // Open: only existing files
    bool overwritePrompt = false; // Save: ask before replacing a file
    bool readOnlyBox = false;     // the read-only box is offered (and ticked)
};

// One filter of a FileChooser: its description and its patterns ("*.txt").
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};
// Splits the classic filter form; a trailing unpaired part is dropped.
std::vector<FileFilter> SplitFilter(const std::string& filter);
// The path with the default extension appended when its file name has none.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt);

using Prompts = vorn::Prompts<FileChooser>;
// Installs the program's prompts for its life (the application's real ones, a test's scripted
// ones) and puts back those it found.
using PromptsScope = vorn::PromptsScope<FileChooser>;

// The program-wide prompts; never null (silent ones, answering as a closed box, until the
// program installs its own). Not owned.
inline Prompts& ThePrompts() {
    return vorn::ThePrompts<FileChooser>();
}

// Shortcuts with the program's caption.
Answer Message(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

constexpr const char* kProgramName = "Kurvo";

} // namespace kurvo
