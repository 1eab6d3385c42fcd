/*
 * Answers test requests with canned responses chosen by path. The loopback server reads a request
 * and calls serve on a connection thread, which counts it and writes the reply straight to the
 * socket. Short replies go out whole, while two routes write their own headers so that the body
 * can be slow or incomplete.
 */
#include "support/TestHttpServer.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lk::test {

TestHttpServer::TestHttpServer()
    : server_([this](int fd, const HttpRequest& request) { serve(fd, request); }) {}

void TestHttpServer::serve(int fd, const HttpRequest& req) {
    using Server = LoopbackHttpServer;
    const auto send = [fd](std::string_view data) { return Server::sendAll(fd, data); };
    // Counted before routing, so requests that end in 404 are included.
    ++requests_;
    // Drops the query: "/text?a=1" becomes "/text". Without a '?', find gives npos and the whole
    // path stays.
    const std::string path = req.path.substr(0, req.path.find('?'));
    if (req.method == "POST" && path == "/echo") {
        send(Server::response(200, "OK", req.headerLines + "\r\n" + req.body));
    } else if (path == "/text") {
        send(Server::response(200, "OK", "hello from the test server", "X-Test-Server: yes\r\n"));
    } else if (path == "/large") {
        const std::size_t size = largeBodySize();
        send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) +
             "\r\nConnection: close\r\n\r\n");
        const std::size_t chunk = 16 * 1024;
        // 512 KiB in 16 KiB parts makes 32 rounds. A failed send or pause ends the reply early.
        for (std::size_t at = 0; at < size; at += chunk) {
            std::string part;
            for (std::size_t i = at; i < std::min(size, at + chunk); ++i) {
                part.push_back(largeByte(i));
            }
            if (!send(part) || !server_.pause(20)) {
                return;
            }
        }
    } else if (path == "/redirect") {
        send(Server::response(302, "Found", "", "Location: /text\r\n"));
    } else if (path == "/redirect-loop") {
        send(Server::response(302, "Found", "", "Location: /redirect-loop\r\n"));
    } else if (path == "/redirect-file") {
        send(Server::response(302, "Found", "", "Location: file:///etc/hostname\r\n"));
    } else if (path == "/slow") {
        // Promises 1000 bytes but sends 4, so the client keeps waiting for the rest.
        send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nslow");
        server_.pause(20000);
    } else {
        send(Server::response(404, "Not Found", "no such thing"));
    }
}

} // namespace lk::test
