// Fixtures of the configuration shell's tests: a Windows directory, a registry and scripted
// prompts of the test's own, and writers of capabilities and environment files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "caps.hpp"
#include "choosers.hpp"
#include "configprompts.hpp"
#include "testutil.h"

namespace vcfgtest {

// Values that CapsText writes into a capabilities file. The defaults describe a jumpered board, so
// a test sets only the fields it is about. The number-like fields are strings and go into the file
// unchecked, which lets a test write malformed ones too.
struct CapsSpec {
    std::string model = "Abc100";
    std::string productId = "16";
    std::string systemDriver = "abc.sys"; // DevSysDrvWNT5
    bool plugAndPlay = false;
    std::string numIoLocs = "8";
    std::string defaultIoAddress = "0x300";
};

// Builds the whole text from s. The system driver is written under both DevSysDrvWNT4 and
// DevSysDrvWNT5, while the W95 and W98 names are fixed.
inline std::string CapsText(const CapsSpec& s) {
    std::string text =
        "[Caps]\nCapsVersionNumber=1.0\n[Board]\nManufacturer=Vorn\nModelString=" + s.model +
        "\nMfgProductId=" + s.productId + "\n";
    text += "BaseAddressSelectMethod=" + std::string(s.plugAndPlay ? "Plug&Play" : "Jumper") + "\n";
    // A Plug&Play board gets no DefaultIoAddress line at all, so s.defaultIoAddress has no effect
    // then.
    if (!s.plugAndPlay) text += "DefaultIoAddress=" + s.defaultIoAddress + "\n";
    text += "NumIoLocs=" + s.numIoLocs + "\n";
    text += "AdcSubSectionSupported0=ADC0, 0, fixed\nDacSubSectionSupported0=DAC0, 16, fixed\n";
    text += "[Driver]\nDevDrvName=libabc.so\nDevSysDrvW95=Abc.VXD\nDevSysDrvW98=Abc.VXD\n";
    text += "DevSysDrvWNT4=" + s.systemDriver + "\nDevSysDrvWNT5=" + s.systemDriver + "\n";
    text += "[ADC0]\nMinStartChan=0\nMaxEndChan=15\n[DAC0]\nMinStartChan=0\nMaxEndChan=1\n";
    return text;
}

// A board section of an environment file.
inline std::string BoardSection(int section, const std::string& id, const std::string& capsFile,
                                const std::string& extra = "DeviceDrvPath=/opt/vorn/\n"
                                                           "IoBaseAddr=0x300\n") {
    std::string text = "[Board" + std::to_string(section) + "]\n";
    // An empty id or capsFile leaves its key out instead of writing it with an empty value.
    if (!id.empty()) text += "BoardID=" + id + "\n";
    text += "BoardString=Board of section " + std::to_string(section) + "\n";
    if (!capsFile.empty()) text += "BoardCapsFile=" + capsFile + "\n";
    // Appended as it stands, so extra needs its own closing newline or the next section header
    // would join its last line.
    return text + extra;
}

// Replaces process-wide settings for the length of one test: the registry variable, the prompts,
// the OS version and the program folder. The last two are copied before the constructor body
// overwrites them, and the destructor puts them back.
class ShellTest : public vt::WindowsDirTest {
  protected:
    ShellTest()
        : m_registry("VORN_REGISTRY", dir().path() + "/registry"), prompts_scope_(&prompts),
          saved_os_(vcfg::OsVersion()), saved_folder_(vcfg::ProgramFolder()) {
        vcfg::OsVersion() = vcfg::COsVersion{};
        vcfg::SetProgramFolder(dir().path() + "/program");
    }
    ~ShellTest() override {
        vcfg::OsVersion() = saved_os_;
        vcfg::SetProgramFolder(saved_folder_);
    }

    std::string Caps(const std::string& name, const CapsSpec& spec = {}) {
        return dir().Write(name, CapsText(spec));
    }
    // An environment file with the given board sections.
    std::string Con(const std::string& name, const std::string& boards,
                    const std::string& iniFile = "") {
        // Without iniFile the key names board.ini in the test's directory; the file itself is not
        // created here.
        std::string ini = iniFile.empty() ? dir().File("board.ini") : iniFile;
        return dir().Write(name, "[Environment]\nEnvString=Test rig\nBoardIniFile=" + ini +
                                     "\nAutoLoad=YES\n" + boards);
    }
    std::string Read(const std::string& path) { return vt::ReadFile(path); }

    // Declared ahead of prompts_scope_, which is given its address: members are destroyed in
    // reverse order, so the scope ends while the prompts still exist.
    vcfg::CScriptedPrompts prompts;

  private:
    vt::ScopedEnv m_registry;
    vcfg::CPromptsScope prompts_scope_;
    vcfg::COsVersion saved_os_;
    std::string saved_folder_;
};

} // namespace vcfgtest
