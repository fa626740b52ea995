/*
 * Gives window tests one display for as long as an object lives. The constructor first forks an
 * Xvfb child, which reports its display number through a pipe, and sets DISPLAY for the whole
 * process from it; failing that, it accepts a DISPLAY already set. Anything that reads DISPLAY
 * must therefore start after construction. The process id kept from the fork is what the
 * destructor uses to stop and reap the server.
 */
#pragma once

// A display for the window tests: an X server of the test's own (Xvfb, which picks a free
// display number itself) when Xvfb is installed, else the desktop's DISPLAY. The server is
// stopped, by its process id, when the display goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace test_support {

class VirtualDisplay {
  public:
    VirtualDisplay() {
        if (startXvfb()) {
            return;
        }
        const char* desktop = std::getenv("DISPLAY");
        if (desktop && *desktop) {
            why_.clear();
            ok_ = true;
            return;
        }
        // Added to the reason startXvfb left, giving for example "Xvfb is not installed; and no
        // DISPLAY is set".
        why_ += "; and no DISPLAY is set";
    }
    ~VirtualDisplay() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            // Polls 200 times at 10 ms, so about two seconds are allowed for a clean stop before
            // SIGKILL; the blocking wait after that reaps the child.
            for (int i = 0; i < 200; ++i) {
                if (::waitpid(server_, nullptr, WNOHANG) == server_) {
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
    }
    // A copy would hold the same process id, and both destructors would signal it.
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return ok_; }
    // Why no display could be had.
    const std::string& why() const { return why_; }
    bool ownServer() const { return server_ > 0; }

  private:
    static bool onPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= folders.size()) {
            // The last folder has no colon after it, so the end is clamped to the length:
            // "/usr/bin:/bin" gives ends 8 and 13, and start 14 then ends the loop.
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::string candidate = folders.substr(start, end - start) + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) {
                return true;
            }
            start = end + 1;
        }
        return false;
    }

    bool startXvfb() {
        if (!onPath("Xvfb")) {
            why_ = "Xvfb is not installed";
            return false;
        }
        int channel[2];
        if (::pipe(channel) != 0) {
            why_ = "no pipe for Xvfb";
            return false;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(channel[0]);
            ::close(channel[1]);
            why_ = "Xvfb cannot be started";
            return false;
        }
        if (child == 0) {
            ::close(channel[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, STDOUT_FILENO);
                ::dup2(quiet, STDERR_FILENO);
            }
            const std::string fd = std::to_string(channel[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                     "1600x1000x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(channel[1]);
        // Stored before the wait, so the destructor also stops a child that never reports a
        // number.
        server_ = child;
        // Xvfb writes the display number it took once it is ready.
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::poll(&wait, 1, 100) > 0) {
                char c = 0;
                // A read of 0 bytes means no write end is left open, as when exec fails and the
                // child exits; the parent closed its own copy above so that this can be seen.
                if (::read(channel[0], &c, 1) != 1 || c == '\n') {
                    break;
                }
                number += c;
            }
        }
        ::close(channel[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start";
            return false;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ok_ = true;
        return true;
    }

    bool ok_ = false;
    std::string why_;
    pid_t server_ = -1;
};

}  // namespace test_support
