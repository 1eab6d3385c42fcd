/*
 * Accepts connections on one background thread and gives each accepted socket a thread of its own,
 * which parses a request, runs the handler and closes the socket. The constructor binds and
 * listens before it starts the acceptor, so the port is known and connectable once it returns.
 * stopping_ ends the accept loop and cuts pause() short, and mutex_ guards the list of connection
 * threads that the destructor joins. Handlers can build an answer with response() and write it
 * with sendAll().
 */
#include "common/LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace lk::test {

namespace {

sockaddr_in loopbackAnyPort() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes bind() pick a free port, which the callers read back with getsockname().
    addr.sin_port = 0;
    return addr;
}

// Reads one request; waits at most a few seconds for its bytes.
bool readRequest(int fd, HttpRequest& request) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // The header is parsed once, when its closing blank line has arrived; later rounds only
        // wait for the rest of the body.
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const std::string head = data.substr(0, headerEnd);
                const std::size_t lineEnd = head.find("\r\n");
                const std::string first = head.substr(0, lineEnd);
                const std::size_t s1 = first.find(' ');
                const std::size_t s2 = first.find(' ', s1 + 1);
                // "GET /a HTTP/1.1" has its spaces at 3 and 6, which gives the method "GET" and
                // the path "/a". A first line with fewer than two spaces is refused.
                if (s1 == std::string::npos || s2 == std::string::npos) {
                    return false;
                }
                request.method = first.substr(0, s1);
                request.path = first.substr(s1 + 1, s2 - s1 - 1);
                // head ends before the last header's line break, so it is put back to keep each
                // line terminated.
                request.headerLines =
                    lineEnd == std::string::npos ? "" : head.substr(lineEnd + 2) + "\r\n";
                // Lowering the case keeps the length, so an offset found in the copy also fits
                // head, and the header name matches in any case.
                std::string lowerHead = head;
                std::transform(lowerHead.begin(), lowerHead.end(), lowerHead.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (const std::size_t cl = lowerHead.find("\r\ncontent-length:");
                    cl != std::string::npos) {
                    // 17 is the length of the search text, line break and colon included; stoul
                    // skips the blank after it and stops at the line's end.
                    bodyLength = std::stoul(head.substr(cl + 17));
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n": a header end at 40 and a body of 5 need 49 bytes.
        // Without a Content-Length the body is empty.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) {
            request.body = data.substr(headerEnd + 4, bodyLength);
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        // The short timeout brings the loop back to the deadline check even when the peer sends
        // nothing.
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buffer[16 * 1024];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        throw std::runtime_error("test server: no socket");
    }
    sockaddr_in addr = loopbackAnyPort();
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error(std::string("test server: ") + std::strerror(errno));
    }
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is listening and the members declared after acceptor_ exist
    // too.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: the flag ends the accept loop, and the join ensures that nobody polls the
    // socket when it is closed or adds to connections_ while it is walked.
    stopping_ = true;
    acceptor_.join();
    ::close(listenFd_);
    std::lock_guard lock(mutex_);
    for (auto& t : connections_) {
        t.join();
    }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackHttpServer::pause(int milliseconds) const {
    // Waits are rounded up to whole steps: 25 ms takes three sleeps of 10 ms. Zero or less only
    // reports whether the server is still running.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (stopping_) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopping_;
}

bool LoopbackHttpServer::sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
        // end the whole test process.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string LoopbackHttpServer::response(int status, std::string_view reason, std::string_view body,
                                         std::string_view extraHeaders) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += "Connection: close\r\n";
    out += extraHeaders;
    out += "\r\n";
    out += body;
    return out;
}

std::uint16_t LoopbackHttpServer::closedPort() {
    // Nothing reserves the port after the close, so another process can take it before the caller
    // uses it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = loopbackAnyPort();
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The timeout bounds how long the destructor waits for the loop to see stopping_.
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        // The thread owns fd and closes it even when the request could not be read; the handler is
        // not called then, and the peer gets no answer.
        connections_.emplace_back([this, fd] {
            HttpRequest request;
            if (readRequest(fd, request)) {
                handler_(fd, request);
            }
            ::close(fd);
        });
    }
}

} // namespace lk::test
