/*
 * Sends message boxes to the installed prompts under the program's caption.
 */
#include "configprompts.hpp"

namespace vcfg {

Answer Message(const std::string& text, Buttons buttons, Icon icon) {
    return Prompts().MessageBox(text, kAppTitle, buttons, icon);
}

} // namespace vcfg
