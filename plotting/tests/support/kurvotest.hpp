// What Kurvo's tests share: a scripted Prompts that records every message box and file
// chooser and answers from queues, and a fixture that gives each test its own Windows
// directory (a copy of the samples), registry and shared board-use record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "prompts.hpp"
#include "testutil.h"
#include "vorn/scriptedprompts.hpp"

namespace kt {

// Kurvo's prompts answering from queues (answers, files) and recording what was asked (shown,
// choosers); when a queue is empty a box answers as if closed (Ok, Cancel or No by its buttons)
// and a chooser is cancelled. Installs itself as the program's prompts for its life.
class ScriptedPrompts : public vorn::ScriptedPrompts<kurvo::FileChooser> {
  public:
    ScriptedPrompts() : installed_(this) {}

  private:
    kurvo::PromptsScope installed_;
};

// A Windows directory with the samples (Vorn-Kit.con, its board initialization file and the
// capabilities files), a registry folder and a shared board-use record of the test's own.
class KurvoTest : public ::testing::Test {
  protected:
    KurvoTest();
    ~KurvoTest() override;

    const vt::TempDir& dir() const { return dir_; }
    // The samples' environment file in the test's Windows directory.
    std::string ConFile() const { return dir_.File("Vorn-Kit.con"); }
    // Replaces a key of the test's copy of a sample file.
    void SetSampleKey(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) const;
    // An environment file in the test's folder with the given BoardName values as Board0,
    // Board1, ...; an empty name leaves its section out. Its path.
    std::string EnvFile(const std::vector<std::string>& names,
                        const std::string& file = "env.con") const;
    // The choice the registry remembers for the next opening: the environment file and board.
    static void Remember(const std::string& conFile, int board);

    // The sample board's driver cannot be found, so its opening offers demo mode, which the
    // next question accepts; the device runs at the given clock rate and buffer size.
    void UseDemoMode(const std::string& rate, const std::string& bufferSize);

    ScriptedPrompts prompts;

  private:
    vt::TempDir dir_;
    std::unique_ptr<vt::ScopedEnv> windir_, registry_, pacing_;
};

// A shared record name that no other test process uses.
std::string UniqueSharedName();

} // namespace kt
