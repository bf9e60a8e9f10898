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
        : m_windir("VORN_WINDIR", dir.path()),
          m_registry("VORN_REGISTRY", dir.path() + "/registry"), m_scope(&prompts),
          m_savedOs(vcfg::OsVersion()), m_strSavedFolder(vcfg::ProgramFolder()) {
        vcfg::OsVersion() = vcfg::COsVersion{};
        vcfg::SetProgramFolder(dir.path() + "/program");
        m_previousHook = vcfg::CDataDialog::SetModalHook([this](vcfg::CDataDialog& dialog) {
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
        vcfg::CDataDialog::SetModalHook(m_previousHook);
        vcfg::OsVersion() = m_savedOs;
        vcfg::SetProgramFolder(m_strSavedFolder);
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
    vt::ScopedEnv m_windir;
    vt::ScopedEnv m_registry;
    vcfg::CPromptsScope m_scope;
    vcfg::COsVersion m_savedOs;
    std::string m_strSavedFolder;
    vcfg::CDataDialog::ModalHook m_previousHook;
};

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace vcfgtest
