// Prompts for tests: they answer from queues and record everything asked.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "vorn/prompts.hpp"

namespace vorn {

// A message box as it was asked for.
struct Shown {
    std::string text;
    std::string caption;
    Buttons buttons;
    Icon icon;
};

// The message half of the scripted prompts, the same whatever the program's choosers.
class MessageScript {
  public:
    // Records the box and answers from the queue; an empty queue answers as if the box was
    // closed (ClosedAnswer).
    Answer Ask(const std::string& text, const std::string& caption, Buttons buttons, Icon icon);

    // Texts of the boxes shown so far; TakeTexts also forgets them.
    std::vector<std::string> Texts() const;
    std::vector<std::string> TakeTexts();

    std::deque<Answer> answers;
    std::vector<Shown> shown;
};

template <class Chooser> class ScriptedPrompts : public Prompts<Chooser>, public MessageScript {
  public:
    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                      Icon icon) override {
        return Ask(text, caption, buttons, icon);
    }
    // Records the chooser and answers the next path of the queue; an empty queue cancels.
    std::string ChooseFile(const Chooser& chooser) override {
        choosers.push_back(chooser);
        if (files.empty()) return {};
        std::string path = std::move(files.front());
        files.pop_front();
        return path;
    }

    ScriptedPrompts& Reply(Answer answer) {
        answers.push_back(answer);
        return *this;
    }
    ScriptedPrompts& Choose(std::string path) {
        files.push_back(std::move(path));
        return *this;
    }
    // Forgets the queues and what was asked.
    void Clear() {
        answers.clear();
        shown.clear();
        files.clear();
        choosers.clear();
    }

    std::deque<std::string> files;
    std::vector<Chooser> choosers;
};

} // namespace vorn
