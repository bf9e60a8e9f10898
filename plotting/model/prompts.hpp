// Every message box and file chooser of Kurvo goes through one Prompts object, so that the
// program shows real dialogs and tests answer from a script.
#pragma once

#include <string>
#include <vector>

namespace kurvo {

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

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

class Prompts {
  public:
    virtual ~Prompts();
    // caption empty: the program's name.
    virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                              Icon icon) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual std::string ChooseFile(const FileChooser& chooser) = 0;
};

// The program-wide prompts; never null (a silent one answering Ok/Yes-less defaults is used
// until one is installed). Not owned.
Prompts& ThePrompts();
void SetPrompts(Prompts* prompts);

// Shortcuts with the program's caption.
Answer Message(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

constexpr const char* kProgramName = "Kurvo";

} // namespace kurvo
