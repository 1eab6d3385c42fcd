#pragma once
// The far end of the socket worker's tests: a TCP listener on 127.0.0.1 at a free port, and the
// peer connections it accepts. Every wait ends after a generous timeout, so a broken worker fails
// a test instead of hanging it.

#include <asio.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumenkite::test {

inline constexpr std::chrono::seconds kGenerousWait{10};

// Polls `condition` until it holds or kGenerousWait has passed; answers its last value.
bool eventually(const std::function<bool()>& condition);

class LoopbackListener {
public:
    LoopbackListener();

    std::int32_t port() const { return acceptor_.local_endpoint().port(); }

    // The next connection, or none when nothing connected within the wait.
    std::optional<asio::ip::tcp::socket> accept();
    // True when a connection waits to be accepted (does not wait for one).
    bool hasPendingConnection();

    // Exactly `size` bytes from `peer`, or none when they did not arrive within the wait.
    std::optional<std::string> readExactly(asio::ip::tcp::socket& peer, std::size_t size);
    // True when `peer` reads end-of-stream within the wait (bytes before it are skipped).
    bool readsEndOfStream(asio::ip::tcp::socket& peer);

    static void write(asio::ip::tcp::socket& peer, const std::string& bytes);
    // Closes with a reset (no orderly shutdown): the other end's receive fails.
    static void reset(asio::ip::tcp::socket& peer);

    // A loopback port where nothing listens (bound, then closed).
    static std::int32_t closedPort();

private:
    // Runs the started asynchronous work until `done` or the wait has passed, then cancels what
    // is left on `peer` (or the acceptor) so that nothing stays pending.
    void runUntil(const bool& done, asio::ip::tcp::socket* peer);

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
};

} // namespace lumenkite::test
