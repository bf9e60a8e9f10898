// Every message box and file chooser of the configuration utility goes through the program's
// prompts, so that the program shows real windows while tests answer from a script.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vorn/prompts.hpp"
#include "vorn/scriptedprompts.hpp"

namespace vcfg {

using vorn::Answer;
using vorn::Buttons;
using vorn::Icon;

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

using CPrompts = vorn::Prompts<CFileChooser>;
using CPromptsScope = vorn::PromptsScope<CFileChooser>;
// Prompts that answer from queues and record everything asked, for tests.
using CScriptedPrompts = vorn::ScriptedPrompts<CFileChooser>;

// The prompts of the program; they answer like a cancelled user until some are installed.
inline CPrompts& Prompts() {
    return vorn::ThePrompts<CFileChooser>();
}

// A message with the program's caption, and always with the icon of its kind: a warning for a
// missing key, a refused value or a failed step, an error for what ends the program's work, a
// question for every box that asks.
Answer Message(const std::string& text, Buttons buttons, Icon icon);

} // namespace vcfg
