#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the web request tests: it listens on a free port from
// construction to destruction, one thread per connection, one request per connection.
//
// Routes (GET unless said):
//   /text           200, "hello from the test server", header "X-Test-Server: yes"
//   /large          200, largeBodySize() bytes in paced chunks, with Content-Length
//   /missing        404, "no such thing"
//   /redirect       302 to /text
//   /redirect-loop  302 to itself
//   /redirect-file  302 to a file:// URL
//   /slow           200, a few bytes, then nothing for up to 20 s (timeouts, aborts)
//   POST /echo      200, the request's header lines, a blank line, then its body
// Anything else gets 404.

#include "common/LoopbackHttpServer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lk::test {

class TestHttpServer {
public:
    TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::uint16_t port() const { return server_.port(); }
    // Requests read so far.
    int requestCount() const { return requests_.load(); }
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const { return server_.url(path); }

    static std::size_t largeBodySize() { return 512 * 1024; }
    // The byte at `index` of the /large body.
    static char largeByte(std::size_t index) { return static_cast<char>('a' + index % 23); }

    // A port on 127.0.0.1 where nothing listens (bound, then closed).
    static std::uint16_t closedPort() { return LoopbackHttpServer::closedPort(); }

private:
    void serve(int fd, const HttpRequest& request);

    std::atomic<int> requests_{0};
    LoopbackHttpServer server_; // last: its threads stop before the rest goes
};

} // namespace lk::test
