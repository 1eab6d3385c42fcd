#pragma once
// The wire part of the HTTP/1.1 test servers: listens on a free port of 127.0.0.1 from
// construction to destruction, one thread per connection, one request per connection, and hands
// each parsed request with its socket to the owner's handler, which writes the answer.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lk::test {

struct HttpRequest {
    std::string method;
    std::string path;
    std::string headerLines; // as received, "Name: value\r\n" each, without the request line
    std::string body;
};

class LoopbackHttpServer {
public:
    // Runs on the connection's thread; `fd` is closed after it returns.
    using Handler = std::function<void(int fd, const HttpRequest& request)>;

    explicit LoopbackHttpServer(Handler handler);
    // Stops accepting and waits for the connections' threads.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;
    // Sleeps in short steps; false when the server is stopping (handlers that pace their answer).
    bool pause(int milliseconds) const;

    // Writes all of `data`; false when the peer went away.
    static bool sendAll(int fd, std::string_view data);
    // A whole answer with Content-Length and "Connection: close"; `extraHeaders` are full lines.
    static std::string response(int status, std::string_view reason, std::string_view body,
                                std::string_view extraHeaders = {});
    // A port on 127.0.0.1 where nothing listens (bound, then closed).
    static std::uint16_t closedPort();

private:
    void acceptLoop();

    Handler handler_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

} // namespace lk::test
