// What every GUI test of the configuration utility sets up: its own Windows directory and
// registry, scripted prompts, and a queue of handlers that play the modal dialogs.
#pragma once

#include <QtTest>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "caps.hpp"
#include "choosers.hpp"
#include "configprompts.hpp"
#include "datadialog.hpp"
#include "shelltestutil.hpp"
#include "testutil.h"

namespace vcfgtest {

class GuiEnv {
  public:
    using Handler = std::function<void(vcfg::CDataDialog&)>;

    GuiEnv()
        : windir_("VORN_WINDIR", dir.path()), registry_("VORN_REGISTRY", dir.path() + "/registry"),
          scope_(&prompts), savedOs_(vcfg::OsVersion()), savedFolder_(vcfg::ProgramFolder()) {
        vcfg::OsVersion() = vcfg::COsVersion{};
        vcfg::SetProgramFolder(dir.path() + "/program");
        previousHook_ = vcfg::CDataDialog::SetModalHook([this](vcfg::CDataDialog& dialog) {
            ++modalRuns;
            if (handlers.empty()) {
                dialog.reject();
                return;
            }
            Handler handler = std::move(handlers.front());
            handlers.pop_front();
            handler(dialog);
        });
    }
    ~GuiEnv() {
        vcfg::CDataDialog::SetModalHook(previousHook_);
        vcfg::OsVersion() = savedOs_;
        vcfg::SetProgramFolder(savedFolder_);
    }

    // The next modal dialog is played by handler.
    GuiEnv& Then(Handler handler) {
        handlers.push_back(std::move(handler));
        return *this;
    }
    // The next modal dialog, which must be a T, is handed to handler.
    template <class T> GuiEnv& ThenAs(std::function<void(T&)> handler) {
        return Then([handler](vcfg::CDataDialog& dialog) {
            T* typed = qobject_cast<T*>(&dialog);
            QVERIFY2(typed, "another dialog than expected");
            handler(*typed);
        });
    }

    std::string Caps(const std::string& name, const CapsSpec& spec = {}) {
        return dir.Write(name, CapsText(spec));
    }
    std::string Con(const std::string& name, const std::string& boards) {
        return dir.Write(name, "[Environment]\nEnvString=Test rig\nBoardIniFile=" +
                                   dir.File("board.ini") + "\nAutoLoad=YES\n" + boards);
    }

    vt::TempDir dir;
    vcfg::CScriptedPrompts prompts;
    std::deque<Handler> handlers;
    int modalRuns = 0;

  private:
    vt::ScopedEnv windir_;
    vt::ScopedEnv registry_;
    vcfg::CPromptsScope scope_;
    vcfg::COsVersion savedOs_;
    std::string savedFolder_;
    vcfg::CDataDialog::ModalHook previousHook_;
};

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace vcfgtest
