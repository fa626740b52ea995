#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests, one thread per connection.
// Each path is given a reply; a path can be held, so that its answers wait until the test
// releases it (slow answers and out-of-order completion without any sleeping). It counts the
// requests it has read and the most it has had waiting for an answer at one time, and a test can
// wait until a number of requests has arrived.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace media_test {

class LoopbackHttpServer {
  public:
    enum class Kind {
        NORMAL,     // status, headers and the whole body
        TRUNCATED,  // announces the whole body, sends `cut` bytes of it and closes
        GARBAGE,    // bytes that are no HTTP answer
        SILENT,     // reads the request and never answers (until the server stops)
    };

    struct Reply {
        Reply(int s = 200, std::string b = {}, std::string h = {}, Kind k = Kind::NORMAL,
              std::size_t c = 0)
            : status(s), body(std::move(b)), headers(std::move(h)), kind(k), cut(c) {}

        int status = 200;
        std::string body;
        std::string headers;  // extra header lines, each ending with "\r\n"
        Kind kind = Kind::NORMAL;
        std::size_t cut = 0;
    };

    LoopbackHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0) {
            ::close(listener_);
            listener_ = -1;
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (acceptor_.joinable()) {
            acceptor_.join();
        }
        std::vector<std::thread> connections;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connections.swap(connections_);
        }
        for (std::thread& connection : connections) {
            connection.join();
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }

    bool ok() const { return listener_ >= 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void route(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }
    void hold(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.insert(path);
    }
    void release(const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_.erase(path);
        }
        changed_.notify_all();
    }

    int requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(paths_.size());
    }
    int requests(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int count = 0;
        for (const std::string& seen : paths_) {
            count += seen == path;
        }
        return count;
    }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    // The most requests read and not yet answered at one time.
    int mostWaiting() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return mostWaiting_;
    }
    // True once `count` requests have been read; false when the bound passes first.
    bool waitForRequests(int count, std::chrono::seconds bound = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, bound,
                                 [&] { return static_cast<int>(paths_.size()) >= count; });
    }

  private:
    void acceptLoop() {
        while (true) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) {
                    return;
                }
            }
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;  // look at the stop flag again
            }
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    static void sendAll(int socket, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // Reads up to the end of the request's headers; the path, or "" when the client went away.
    std::string readRequest(int socket) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd readable{socket, POLLIN, 0};
            const int ready = ::poll(&readable, 1, 20);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) {
                    return {};
                }
            }
            if (ready <= 0) {
                continue;
            }
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return {};
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t start = request.find(' ');
        const std::size_t end = request.find(' ', start + 1);
        if (start == std::string::npos || end == std::string::npos) {
            return {};
        }
        return request.substr(start + 1, end - start - 1);
    }

    void serve(int socket) {
        const std::string path = readRequest(socket);
        if (path.empty()) {
            ::close(socket);
            return;
        }
        Reply reply;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            paths_.push_back(path);
            ++waiting_;
            mostWaiting_ = std::max(mostWaiting_, waiting_);
            changed_.notify_all();
            changed_.wait(lock, [&] { return stopping_ || !held_.count(path); });
            auto found = routes_.find(path);
            if (found != routes_.end()) {
                reply = found->second;
            } else {
                reply.status = 404;
                reply.body = "not found";
            }
            if (reply.kind == Kind::SILENT) {
                changed_.wait(lock, [&] { return stopping_; });
            }
            // Counted as answered before the answer goes out: the client cannot start its next
            // transfer before it has read this one.
            --waiting_;
        }
        if (reply.kind == Kind::GARBAGE) {
            sendAll(socket, "\x01\x02 this is not an HTTP answer\r\n\r\n" + reply.body);
        } else if (reply.kind != Kind::SILENT) {
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                               "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                               "Connection: close\r\n" + reply.headers + "\r\n";
            const std::string body =
                reply.kind == Kind::TRUNCATED ? reply.body.substr(0, reply.cut) : reply.body;
            sendAll(socket, head + body);
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
    std::map<std::string, Reply> routes_;
    std::set<std::string> held_;
    std::vector<std::string> paths_;
    int waiting_ = 0;
    int mostWaiting_ = 0;
};

}  // namespace media_test
