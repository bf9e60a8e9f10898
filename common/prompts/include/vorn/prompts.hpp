// Every message box and file chooser of a program goes through one prompts object, so that the
// program shows real windows while its tests answer from a script. Each program describes its
// file choosers in a record of its own, the Chooser of the templates below; the boxes, their
// answers and the installed prompts are the same for every program.
#pragma once

#include <string>

namespace vorn {

enum class Buttons { Ok, OkCancel, YesNoCancel, YesNo };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

// What a box closed without a button answers, the answer that changes the least: OK for an OK
// box, No for Yes/No, Cancel otherwise.
constexpr Answer ClosedAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}

template <class Chooser> class Prompts {
  public:
    virtual ~Prompts() = default;
    // Shows text and returns the button pressed.
    virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                              Icon icon) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual std::string ChooseFile(const Chooser& chooser) = 0;
};

// Without a user to ask, every box answers as if closed and every chooser is cancelled.
template <class Chooser> class SilentPrompts final : public Prompts<Chooser> {
  public:
    Answer MessageBox(const std::string&, const std::string&, Buttons buttons, Icon) override {
        return ClosedAnswer(buttons);
    }
    std::string ChooseFile(const Chooser&) override { return {}; }
};

namespace detail {
template <class Chooser> inline Prompts<Chooser>* g_installed = nullptr;
} // namespace detail

// The program's prompts (one set per Chooser record, that is per program); the silent ones until
// a program installs its own. Not owned.
template <class Chooser> Prompts<Chooser>& ThePrompts() {
    static SilentPrompts<Chooser> silent;
    Prompts<Chooser>* installed = detail::g_installed<Chooser>;
    return installed ? *installed : silent;
}

// Installs prompts (null: the silent ones) and returns those installed before (null for the
// silent ones).
template <class Chooser> Prompts<Chooser>* SetPrompts(Prompts<Chooser>* prompts) {
    Prompts<Chooser>* previous = detail::g_installed<Chooser>;
    detail::g_installed<Chooser> = prompts;
    return previous;
}

// Installs prompts for the life of the object and puts the previous ones back.
template <class Chooser> class PromptsScope {
  public:
    explicit PromptsScope(Prompts<Chooser>* prompts)
        : previous_(vorn::SetPrompts<Chooser>(prompts)) {}
    ~PromptsScope() { vorn::SetPrompts<Chooser>(previous_); }
    PromptsScope(const PromptsScope&) = delete;
    PromptsScope& operator=(const PromptsScope&) = delete;

  private:
    Prompts<Chooser>* previous_;
};

} // namespace vorn
