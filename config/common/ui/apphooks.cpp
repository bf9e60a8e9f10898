/*
 * Hands window notices and help requests to one installed object and drops them while there is
 * none.
 */
#include "apphooks.hpp"

#include <utility>

namespace vcfg {

namespace {

// The hooks installed, null while there are none.
CAppHooks*& Installed() {
    // Returned by reference, so reading and exchanging work on the same pointer. The object behind
    // it is not owned.
    static CAppHooks* hooks = nullptr;
    return hooks;
}

} // namespace

CAppHooks* AppHooks() {
    return Installed();
}

CAppHooks* SetAppHooks(CAppHooks* hooks) {
    return std::exchange(Installed(), hooks);
}

void AppWindowMade(AppWindow which, QWidget* window) {
    if (CAppHooks* hooks = AppHooks()) hooks->WindowOfNote(which, window, true);
}

void AppWindowGone(AppWindow which, QWidget* window) {
    if (CAppHooks* hooks = AppHooks()) hooks->WindowOfNote(which, window, false);
}

void AppHelp(unsigned context, int command) {
    if (CAppHooks* hooks = AppHooks()) hooks->WinHelp(context, command);
}

} // namespace vcfg
