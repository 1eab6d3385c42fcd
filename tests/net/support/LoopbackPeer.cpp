/*
 * Runs the far end of a connection on the caller's own thread: the io_context makes progress only
 * inside runUntil. Accepting and reading start an asynchronous operation whose handler writes to
 * locals, then call runUntil, which finishes that handler before it returns. Writing, resetting
 * and probing for a connection use direct calls instead.
 */
#include "support/LoopbackPeer.h"

#include <thread>

namespace lumenkite::test {

using asio::ip::tcp;

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Checks once more, since the condition may have come true after the loop tested it.
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

LoopbackListener::LoopbackListener()
    : acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}

void LoopbackListener::runUntil(const bool& done, tcp::socket* peer) {
    // An io_context that has run out of work is stopped and would run no handler until restarted.
    io_.restart();
    const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        io_.run_one_for(std::chrono::milliseconds(100));
    }
    if (!done) {
        // The pending handler refers to locals of the caller, so it has to run before they go.
        // Cancelling completes it with an error, and the second run delivers that.
        asio::error_code ignored;
        if (peer != nullptr) {
            peer->cancel(ignored);
        } else {
            acceptor_.cancel(ignored);
        }
        io_.restart();
        io_.run(); // the cancelled handler
    }
}

std::optional<tcp::socket> LoopbackListener::accept() {
    tcp::socket peer(io_);
    bool done = false;
    asio::error_code result;
    acceptor_.async_accept(peer, [&](const asio::error_code& ec) {
        result = ec;
        done = true;
    });
    runUntil(done, nullptr);
    // After a timeout the cancelled handler has set `done` too, so it is `result` that tells there
    // is no connection.
    if (!done || result) {
        return std::nullopt;
    }
    return peer;
}

bool LoopbackListener::hasPendingConnection() {
    // Makes accept fail at once when nothing waits. A connection it does find is taken from the
    // queue and closed together with `peer`.
    acceptor_.non_blocking(true);
    tcp::socket peer(io_);
    asio::error_code ec;
    acceptor_.accept(peer, ec);
    acceptor_.non_blocking(false);
    return !ec;
}

std::optional<std::string> LoopbackListener::readExactly(tcp::socket& peer, std::size_t size) {
    std::string bytes(size, '\0');
    bool done = false;
    asio::error_code result;
    asio::async_read(peer, asio::buffer(bytes), [&](const asio::error_code& ec, std::size_t) {
        result = ec;
        done = true;
    });
    runUntil(done, &peer);
    if (!done || result) {
        return std::nullopt;
    }
    return bytes;
}

bool LoopbackListener::readsEndOfStream(tcp::socket& peer) {
    char sink[256];
    for (;;) {
        bool done = false;
        asio::error_code result;
        peer.async_read_some(asio::buffer(sink), [&](const asio::error_code& ec, std::size_t) {
            result = ec;
            done = true;
        });
        runUntil(done, &peer);
        if (!done) {
            return false;
        }
        // A read that timed out arrives here as a cancelled one and a reset as another error;
        // neither is eof, so both give false.
        if (result) {
            return result == asio::error::eof;
        }
    }
}

void LoopbackListener::write(tcp::socket& peer, const std::string& bytes) {
    asio::write(peer, asio::buffer(bytes));
}

void LoopbackListener::reset(tcp::socket& peer) {
    // Lingering for zero seconds makes close drop the connection with a reset.
    peer.set_option(asio::socket_base::linger(true, 0));
    peer.close();
}

std::int32_t LoopbackListener::closedPort() {
    asio::io_context io;
    tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return probe.local_endpoint().port();
}

} // namespace lumenkite::test
