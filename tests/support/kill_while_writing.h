#pragma once

// Crash tests of durable writes. A child process runs a writing loop and, after the writes of
// each value have returned, announces the value on a pipe. The parent lets the child get through
// a number of writes, kills it with SIGKILL at whatever point of its loop it has reached, and
// learns the last value announced. The child may have gone on past what the parent had read, so
// the pipe is drained after the kill: the last value in it is the last write that returned.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kill_test {

// Tells the parent that the writes of value n have returned.
using Announce = std::function<void(int n)>;

// Forks; the child runs `writer(announce)`, a loop that never ends on its own (a write that
// fails should end the child with ::_exit and a non-zero status). The parent waits for `writes`
// announcements, kills the child and returns the last value announced; -1, with a test failure,
// when the child could not be started or ended before it was killed.
inline int killWhileWriting(int writes, const std::function<void(const Announce&)>& writer) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        writer([out](int n) {
            if (::write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
                ::_exit(3);
            }
        });
        ::_exit(4);
    }
    ::close(fds[1]);
    int announced = -1;
    bool stopped = false;
    for (int i = 0; i < writes && !stopped; ++i) {
        int n = 0;
        if (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            announced = n;
        } else {
            stopped = true;
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int more = 0;
    while (::read(fds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) {
        announced = more;
    }
    ::close(fds[0]);
    if (stopped || !WIFSIGNALED(status)) {
        ADD_FAILURE() << "the writer ended before it was killed (status " << status << ")";
        return -1;
    }
    return announced;
}

}  // namespace kill_test
