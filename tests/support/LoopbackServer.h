#pragma once
// Shared by the HTTP tests: a cpp-httplib server on 127.0.0.1 at a free port, serving on its own thread, and
// a route that holds every request until the server goes away (a hung server).

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing_support {

class LoopbackServer {
public:
    LoopbackServer() {
        Server.set_keep_alive_timeout(1);
        // The hung route: it answers only when the server shuts down, or never reaches the client at all.
        Server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            ++_hungRequests;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _releaseHung; });
            res.set_content("late", "text/plain");
        });
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(_mutex);
            _releaseHung = true;
        }
        _changed.notify_all();
        Server.stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Starts serving the routes added to `Server` so far; returns when the server accepts connections.
    void Start() {
        _port = Server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { Server.listen_after_bind(); });
        while (!Server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    /// Waits (up to a generous bound) until `count` requests are held by the hung route.
    bool WaitForHungRequests(int count) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(20), [&] { return _hungRequests >= count; });
    }

    httplib::Server Server;

private:
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _changed;
    int _hungRequests = 0;
    bool _releaseHung = false;
};

/// A loopback address where nothing listens: a port that was free a moment ago.
inline std::string RefusingUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

/// Runs `step` (a poll) until `done` says so or a generous bound passes; false when the bound passed.
inline bool RunUntil(const std::function<void()>& step, const std::function<bool()>& done,
                     std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::testing_support
