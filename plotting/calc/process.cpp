#include "process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <mutex>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kurvo::calc {

namespace {

constexpr int kCannotRun = 127; // the exit status of a program that could not be run

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

void RemoveTree(const std::string& folder) {
    if (!folder.empty()) ::nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The socket of an office that ended, where it is this user's.
void RemoveSocket(const std::string& path) {
    struct stat st {};
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == ::getuid())
        ::unlink(path.c_str());
}

// The environment of the child: this process's, with the temporary folder given.
std::vector<std::string> ChildEnvironment(const std::string& tmp) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (tmp.empty() || std::string(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    if (!tmp.empty()) env.push_back("TMPDIR=" + tmp);
    return env;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool bound) {
    if (args.empty()) return 0;
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return 0;
    if (pid > 0) {
        ::setpgid(pid, pid); // as the child does: the group exists before either goes on
        return pid;
    }
    // The child of a process with threads: only calls that are safe after fork until exec.
    ::setpgid(0, 0);
    if (bound && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent))
        ::_exit(kCannotRun);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        ::sigaction(s, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    ::close_range(3, ~0U, 0);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(kCannotRun);
}

// The processes started and not yet cleaned up after, for the end of the program: each is held
// here until RemoveLeftovers, so none goes before its folders. Kept apart from everything that
// static destructors end.
struct Started {
    std::mutex mutex;
    std::vector<std::shared_ptr<OfficeProcess>> processes;
};
Started& TheStarted() {
    static auto* started = new Started;
    return *started;
}

void AtProgramEnd();

void Track(const std::shared_ptr<OfficeProcess>& process) {
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(AtProgramEnd); });
    std::lock_guard lock(TheStarted().mutex);
    TheStarted().processes.push_back(process);
}

} // namespace

// What the waiting thread and the program share about the process now running.
struct OfficeProcess::State {
    std::mutex mutex;
    std::condition_variable changed;
    pid_t pid = 0;
    bool ended = true; // and waited for: its id may name another process now
    int status = 0;
    bool cleaned = false;
};

// Waits for the process without taking it (so that it keeps its id and group while the
// program may still kill them), then takes it under the lock.
void OfficeProcess::Reap(std::shared_ptr<State> state, pid_t pid, std::string socket) {
    siginfo_t info{};
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard lock(state->mutex);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    RemoveSocket(socket);
    state->status = status;
    state->ended = true;
    state->changed.notify_all();
}

OfficeProcess::OfficeProcess(Options options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {}

std::shared_ptr<OfficeProcess> OfficeProcess::Start(Options options) {
    std::shared_ptr<OfficeProcess> process(new OfficeProcess(std::move(options)));
    process->Launch();
    Track(process);
    return process;
}

bool OfficeProcess::Launch() {
    std::string tmp = options_.tmp;
    if (!tmp.empty() && ::mkdir(tmp.c_str(), 0700) != 0 && errno != EEXIST) tmp.clear();
    const std::vector<std::string> env = ChildEnvironment(tmp);
    std::lock_guard lock(state_->mutex);
    if (!state_->ended) return false;
    const pid_t pid = Spawn(options_.args, env, options_.bound);
    if (pid <= 0) {
        state_->status = W_EXITCODE(kCannotRun, 0);
        return false;
    }
    state_->pid = pid;
    state_->status = 0;
    try {
        std::thread(Reap, state_, pid, options_.socket).detach();
    } catch (const std::system_error&) {
        // Nothing could wait for it: it does not run on unwatched.
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &state_->status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    state_->ended = false;
    return true;
}

bool OfficeProcess::Restart() {
    return Ended() && Launch();
}

pid_t OfficeProcess::Pid() const {
    std::lock_guard lock(state_->mutex);
    return state_->pid;
}

bool OfficeProcess::Ended(int* status) const {
    std::lock_guard lock(state_->mutex);
    if (status) *status = state_->status;
    return state_->ended;
}

bool OfficeProcess::WaitEnd(int milliseconds) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [&] { return state_->ended; });
}

void OfficeProcess::Kill() {
    {
        std::lock_guard lock(state_->mutex);
        // Not yet waited for: the group still has its leader, so its id names no one else.
        if (!state_->ended) ::kill(-state_->pid, SIGKILL);
    }
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->ended; });
}

void OfficeProcess::RemoveLeftovers() {
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->ended || state_->cleaned) return;
        state_->cleaned = true;
    }
    for (const std::string& folder : options_.folders)
        RemoveTree(folder);
    RemoveSocket(options_.socket);
    std::lock_guard lock(TheStarted().mutex);
    auto& all = TheStarted().processes;
    all.erase(
        std::remove_if(all.begin(), all.end(),
                       [this](const std::shared_ptr<OfficeProcess>& p) { return p.get() == this; }),
        all.end());
}

namespace {

void AtProgramEnd() {
    std::vector<std::shared_ptr<OfficeProcess>> all;
    {
        std::lock_guard lock(TheStarted().mutex);
        all = TheStarted().processes;
    }
    for (const std::shared_ptr<OfficeProcess>& process : all) {
        if (process->Headless()) process->Kill();
        process->RemoveLeftovers();
    }
}

} // namespace

} // namespace kurvo::calc
