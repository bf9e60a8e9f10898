/*
 * Answers message boxes from a queue and logs each one asked, so that a test can queue its answers
 * beforehand and read the texts afterwards.
 */
#include "vorn/scriptedprompts.hpp"

namespace vorn {

Answer MessageScript::Ask(const std::string& text, const std::string& caption, Buttons buttons,
                          Icon icon) {
    shown.push_back({text, caption, buttons, icon});
    if (answers.empty()) return ClosedAnswer(buttons);
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> MessageScript::Texts() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown)
        texts.push_back(s.text);
    return texts;
}

std::vector<std::string> MessageScript::TakeTexts() {
    std::vector<std::string> texts = Texts();
    // Only the log is emptied; answers still queued wait for later boxes.
    shown.clear();
    return texts;
}

} // namespace vorn
