#pragma once
// An HTTP server on 127.0.0.1 at a free port, serving on its own thread for the life of the
// object. Register routes on Raw() before Start():
//   LoopbackServer server;
//   server.Raw().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
//   server.Start();
//   HttpClient::Get(server.Url("/ok"));
// Handlers that wait should poll IsStopping() so teardown stays quick.
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() {
        // One exchange per connection, so stopping never waits on an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Raw() { return server; }
    // Returns once the server accepts (a stop before that would be lost).
    void Start() {
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        stopping = true;
        server.stop();
        if (thread.joinable()) thread.join();
    }
    bool IsStopping() const { return stopping; }
    int Port() const { return port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Sleeps up to `ms`, ending early when the server stops.
    void Nap(int ms) const {
        for (int waited = 0; waited < ms && !stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

private:
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int port = -1;
};

// A loopback port with no listener (free a moment ago).
inline int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Polls the client until `done` holds or `seconds` of real time pass; false on time-out.
inline bool PollUntil(const std::function<bool()>& done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::HttpClient::PollWait(20);
    }
    return true;
}

}  // namespace testing_support
