// Runs a piece of a test in a forked child, optionally as an unprivileged
// user: the tests run as root, which no file permission stops.
#pragma once

#ifndef _WIN32

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace ringvaka::test {

// The user "nobody" on Debian.
inline constexpr uid_t kNobody = 65534;

// The child's exit code (0-255), or -1 when it did not exit normally. With
// as_nobody, a root process drops to kNobody, with no other group, first;
// the child exits 200 when that fails.
inline int run_in_child(const std::function<int()>& body, bool as_nobody = false) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (as_nobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(200);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ringvaka::test

#endif
