// What the windows of either half of the utility ask of the application without knowing it:
// to keep track of a window of note (as the application object keeps the main frame, the
// document and the big dialogs), and help for a context. The application installs itself;
// without it the calls do nothing.
#pragma once

class QWidget;

namespace vcfg {

// The windows of note that the initialization settings make.
enum class AppWindow { InitSettingsDialog, InitSettingsTree };

// The application's help commands (what the help call is asked to do).
constexpr int HELP_CONTEXT = 1;
constexpr int HELP_FINDER = 11;

class CAppHooks {
  public:
    virtual ~CAppHooks() = default;
    // window was made (made) or is going (!made).
    virtual void WindowOfNote(AppWindow which, QWidget* window, bool made) = 0;
    // Help for context: HELP_CONTEXT and the like.
    virtual void WinHelp(unsigned context, int command) = 0;
};

// The hooks installed (null: none), and installing new ones; the previous are returned.
CAppHooks* AppHooks();
CAppHooks* SetAppHooks(CAppHooks* hooks);

// A window of note made or going, and a help request, passed on to the hooks when installed.
void AppWindowMade(AppWindow which, QWidget* window);
void AppWindowGone(AppWindow which, QWidget* window);
void AppHelp(unsigned context, int command);

} // namespace vcfg
