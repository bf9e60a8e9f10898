/*
 * Sends every question through one replaceable object: Message adds the program's caption and
 * calls whatever SetPrompts installed last. The silent and the scripted prompts share
 * CancelledAnswer, so a run without a user and a script with no answers left return the same
 * button.
 */
#include "prompts.hpp"

namespace vcfg {

namespace {

int CancelledAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return kIdOk;
    case MsgButtons::YesNo:
        return kIdNo;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        break;
    }
    // A value outside the enumeration ends here too, so every path returns a button.
    return kIdCancel;
}

// Without a user to ask, every question is answered the way that changes the least.
class CSilentPrompts : public CPrompts {
  public:
    int MessageBox(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        return CancelledAnswer(buttons);
    }
    std::string ChooseFile(const CFileChooser&) override { return {}; }
};

CSilentPrompts g_silent;
// Not owned: an installed object must stay alive until another one replaces it.
CPrompts* g_prompts = &g_silent;

} // namespace

CPrompts& Prompts() {
    return *g_prompts;
}

CPrompts* SetPrompts(CPrompts* prompts) {
    CPrompts* previous = g_prompts;
    // Null becomes the silent prompts, so the pointer is never null and Prompts() can dereference
    // it unchecked.
    g_prompts = prompts ? prompts : &g_silent;
    return previous;
}

int Message(const std::string& text, MsgButtons buttons, MsgIcon icon) {
    return Prompts().MessageBox(text, kAppTitle, buttons, icon);
}

int CScriptedPrompts::MessageBox(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, MsgIcon icon) {
    // Recorded before the queue is looked at, so a question without a scripted answer shows up
    // too.
    messages.push_back({text, caption, buttons, icon});
    if (answers.empty()) return CancelledAnswer(buttons);
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string CScriptedPrompts::ChooseFile(const CFileChooser& chooser) {
    choosers.push_back(chooser);
    if (choices.empty()) return {};
    std::string path = std::move(choices.front());
    choices.pop_front();
    return path;
}

std::vector<std::string> CScriptedPrompts::Texts() const {
    std::vector<std::string> texts;
    for (const Asked& m : messages)
        texts.push_back(m.text);
    return texts;
}

void CScriptedPrompts::Clear() {
    answers.clear();
    choices.clear();
    messages.clear();
    choosers.clear();
}

} // namespace vcfg
