// The office process the bridge starts, and what it leaves behind. Every process started is
// waited for by a thread of its own as soon as it ends, so that none stays defunct while the
// program runs on; until then it can be killed with every process it started. The folders
// made for it (a private profile, its temporary files) go once it has ended.
// When the program ends, a process with no user to keep it for (headless) is ended, and the
// profile of every process that has ended is removed; a process handed to the user runs on
// with its profile.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kurvo::calc {

class OfficeProcess {
  public:
    struct Options {
        std::vector<std::string> args; // the program first
        // Killed by the system when the thread that started it ends, however that ends.
        bool bound = false;
        // Has no user to keep it for: it ends with the program at the latest.
        bool headless = false;
        // Where it keeps its temporary files (made when missing); empty for the program's own.
        std::string tmp;
        // Folders made for it (its profile, its temporary files), removed once it has ended.
        std::vector<std::string> folders;
        // The socket of its pipe, removed once it has ended (it is left by a killed process).
        std::string socket;
    };

    // Starts the program in a process group of its own, its standard streams going nowhere
    // and no other descriptor inherited. A program that could not be started has ended at
    // once, with the status of a program that could not be run (127).
    static std::shared_ptr<OfficeProcess> Start(Options options);
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Starts the program again once it has ended (it asked for that); false when it could not.
    bool Restart();

    pid_t Pid() const;
    bool Headless() const { return options_.headless; }
    // Whether it has ended and been waited for; its wait status in *status.
    bool Ended(int* status = nullptr) const;
    // Waits up to milliseconds for its end; whether it has ended.
    bool WaitEnd(int milliseconds) const;
    // Kills it and every process of its group, unless it has ended already, and waits for it.
    void Kill();
    // Once it has ended: removes the folders made for it and its socket. Nothing before.
    void RemoveLeftovers();

  private:
    struct State;
    explicit OfficeProcess(Options options);
    bool Launch();
    // The thread that waits for one run of the process.
    static void Reap(std::shared_ptr<State> state, pid_t pid, std::string socket);

    Options options_;
    std::shared_ptr<State> state_;
};

} // namespace kurvo::calc
