#include "apphooks.hpp"

namespace vcfg {

namespace {

CAppHooks* g_hooks = nullptr;

} // namespace

CAppHooks* AppHooks() {
    return g_hooks;
}

CAppHooks* SetAppHooks(CAppHooks* hooks) {
    CAppHooks* previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

void AppWindowMade(AppWindow which, QWidget* window) {
    if (g_hooks) g_hooks->WindowOfNote(which, window, true);
}

void AppWindowGone(AppWindow which, QWidget* window) {
    if (g_hooks) g_hooks->WindowOfNote(which, window, false);
}

void AppHelp(unsigned context, int command) {
    if (g_hooks) g_hooks->WinHelp(context, command);
}

} // namespace vcfg
