// Every message box and file chooser of the configuration utility goes through one prompts
// object, so that the program shows real windows while tests answer from a script.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace vcfg {

// Button sets and icons of a message box, and its answers (the original platform's numbers).
enum class MsgButtons { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class MsgIcon {
    None = 0,
    Stop = 0x10,
    Question = 0x20,
    Exclamation = 0x30,
    Information = 0x40
};
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The caption of every message box of the program.
inline constexpr const char* kAppTitle = "VornConfig";

// What a file chooser is asked for. Paths use '/'.
struct CFileChooser {
    bool save = false; // a save chooser, else an open chooser
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters; // shown name, pattern
    std::string initialFolder; // may also name a file, whose folder is then meant
    std::string fileName;      // preset name
    std::string defaultExt;    // without the dot; empty for none
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
};

class CPrompts {
  public:
    virtual ~CPrompts() = default;
    // Shows text and returns the button pressed (kIdOk, kIdCancel, kIdYes, kIdNo).
    virtual int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon) = 0;
    // The chosen full path, or "" when the user cancelled.
    virtual std::string ChooseFile(const CFileChooser& chooser) = 0;
};

// The prompts of the program; answers like a cancelled user until one is installed.
CPrompts& Prompts();
// Installs prompts (null: the silent default) and returns the previous ones.
CPrompts* SetPrompts(CPrompts* prompts);

// A message with the program's caption, and always with the icon of its kind: a warning
// (Exclamation) for a missing key, a refused value or a failed step, an error (Stop) for what
// ends the program's work, a question (Question) for every box that asks.
int Message(const std::string& text, MsgButtons buttons, MsgIcon icon);

// Prompts that answer from queues and record everything asked. An empty queue answers like a
// cancelled user: OK for an OK box, No for Yes/No, Cancel otherwise, "" for a chooser.
class CScriptedPrompts : public CPrompts {
  public:
    struct Asked {
        std::string text;
        std::string caption;
        MsgButtons buttons;
        MsgIcon icon;
    };

    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    std::string ChooseFile(const CFileChooser& chooser) override;

    CScriptedPrompts& Answer(int answer) {
        answers.push_back(answer);
        return *this;
    }
    CScriptedPrompts& Choose(std::string path) {
        choices.push_back(std::move(path));
        return *this;
    }
    // Texts of the messages asked so far.
    std::vector<std::string> Texts() const;
    void Clear();

    std::deque<int> answers;
    std::deque<std::string> choices;
    std::vector<Asked> messages;
    std::vector<CFileChooser> choosers;
};

// Installs prompts for the life of the object and puts the previous ones back.
class CPromptsScope {
  public:
    explicit CPromptsScope(CPrompts* prompts) : previous_(SetPrompts(prompts)) {}
    ~CPromptsScope() { SetPrompts(previous_); }
    CPromptsScope(const CPromptsScope&) = delete;
    CPromptsScope& operator=(const CPromptsScope&) = delete;

  private:
    CPrompts* previous_;
};

} // namespace vcfg
