/*
 * Runs test code in forked processes, so that a crash, a file size limit, a private mount or a
 * change of user stays out of the test program. The child's verdict comes back as text through a
 * pipe, and an abnormal exit is folded into that text. The mount, limit and user helpers alter the
 * calling process itself, so they belong inside a body given to InChild, ahead of the work they
 * are to affect. KillDuring forks by itself and reports nothing; a test can look at what is left
 * with FilesIn.
 */
#include "faultutil.h"

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <exception>

namespace vt {

std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        } catch (...) {
            result = "exception";
        }
        // A pipe may take only part of a long text, so the rest is offered again from where the
        // last write stopped.
        for (std::size_t done = 0; done < result.size();) {
            ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        ::_exit(0); // no destructors or exit handlers of the test program
    }
    ::close(fds[1]);
    // The pipe is drained before waitpid: a child with more text than the pipe holds blocks in
    // write and would never exit if the parent waited first. The loop ends when the last write end
    // is closed, which is why the parent closed its own copy above.
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, std::size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Text counts as the verdict only after a clean exit. A child killed by SIGKILL gives the raw
    // status 9, hence "child ended with status 9: " and whatever it had written.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return text;
    return "child ended with status " + std::to_string(status) + ": " + text;
}

bool MountSmallDisk(const std::string& folder, std::size_t bytes) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    // Nothing mounted here may reach the mounts of the other processes.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

void LimitFileSize(std::size_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

std::optional<User> OrdinaryUser() {
    if (::geteuid() != 0) return User{::geteuid(), ::getegid()};
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) return std::nullopt;
    return User{pw->pw_uid, pw->pw_gid};
}

bool BecomeUser(const User& user) {
    if (::geteuid() == user.uid) return true;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups or gid.
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 &&
           ::geteuid() == user.uid;
}

void KillDuring(const std::function<void()>& work, unsigned delayUs) {
    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        for (;;)
            work();
    }
    ::usleep(delayUs);
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// The names come in the order readdir gives them, not sorted. A folder that cannot be opened gives
// an empty list, just as an empty one does.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

} // namespace vt
