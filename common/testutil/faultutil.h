// Test helpers for faults from outside: a child process to run a case in (a full disk, another
// user) or to kill in the middle of its work.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// Runs body in a child process and returns what it reported: "" when all went well, a text
// starting with "skip: " when the case cannot run here, else what went wrong (also when the
// child died).
std::string InChild(const std::function<std::string()>& body);

// Reports the result of InChild to the test: a skip, a failure or nothing.
#define VT_CHILD_RESULT(result)                                                                    \
    do {                                                                                           \
        const std::string vt_result_ = (result);                                                   \
        if (vt_result_.rfind("skip: ", 0) == 0) GTEST_SKIP() << vt_result_;                        \
        EXPECT_EQ(vt_result_, "");                                                                 \
    } while (0)

// In a child of InChild: makes folder a file system of its own that holds only about bytes
// (a tmpfs, mounted in a mount namespace of the child, so it goes with the child). False when
// this process may not mount one.
bool MountSmallDisk(const std::string& folder, std::size_t bytes);

// In a child of InChild: lets writes of more than bytes fail (a file size limit), for a
// machine where no small disk can be mounted.
void LimitFileSize(std::size_t bytes);

// The ordinary user a case runs as: "nobody" when the tests run as root, else the caller.
// nullopt when there is no such user.
struct User {
    uid_t uid;
    gid_t gid;
};
std::optional<User> OrdinaryUser();
// In a child of InChild: takes the user's rights for good; false when it could not.
bool BecomeUser(const User& user);

// Runs work in a child process forever, kills it with SIGKILL after delayUs microseconds and
// waits for it.
void KillDuring(const std::function<void()>& work, unsigned delayUs);

// The names in folder (without "." and "..").
std::vector<std::string> FilesIn(const std::string& folder);

} // namespace vt
