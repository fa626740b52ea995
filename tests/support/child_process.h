#pragma once

// Runs part of a test in a child process, for what must not touch the test program itself (a
// file-size limit, a redirected stderr). The child runs the body and ends with its result as the
// exit status; GoogleTest assertions do not reach the parent, so the body reports what it found
// through that status (0 for all well) or through files.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace test_support {

// The child's exit status (0 to 255); -1, with a test failure, when no child could be started
// or it did not end by itself.
inline int runInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        return -1;
    }
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child did not end by itself (status " << status << ")";
        return -1;
    }
    return WEXITSTATUS(status);
}

// In a child: a disk that takes no more bytes. No file of the process may grow past the size
// from now on: a write past it fails with "File too large" (the signal it would raise is
// ignored), whatever the file's folder and permissions, for root too. False when the limit
// could not be set.
inline bool fillTheDisk(rlim_t bytes = 1024) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child: what it writes on stderr goes to the file instead. False when the file cannot be
// opened.
inline bool sendStderrTo(const std::string& path) {
    return std::freopen(path.c_str(), "w", stderr) != nullptr;
}

// In a child: file modes bind the process. Root (whom no mode stops) becomes the unprivileged
// user and group 65534 ("nobody"; no account needs to exist for it); any other user is bound by
// the modes already and stays who it is. False when root could not give up its rights.
inline bool loseRootsRights() {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
           ::geteuid() == 65534;
}

}  // namespace test_support
