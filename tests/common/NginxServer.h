#pragma once
// A real nginx (Debian nginx-light) for integration tests: started by the test on a free port of
// 127.0.0.1 with a configuration of its own in a temporary folder, serving files from `root`,
// and stopped with the object. Nothing of the system's nginx set-up is read or touched.
//
//   NginxServer server(wwwFolder);            // throws when nginx cannot start
//   fetch(server.url("/Android/Version.xml"));
//
// Every request is logged to accessLog() as "METHOD URI STATUS BODY_BYTES RANGE" lines, so a
// test can check what was asked for and answered. `serverConfig` is added inside the server
// block, e.g. "location / { limit_rate 1m; }" or a location with a conditional "return 500;".

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lk::test {

class NginxServer {
public:
    // The nginx program, or empty when it is not installed (tests then skip).
    static std::filesystem::path program();

    // `listenOptions` are added to the listen directive: "sndbuf=32k" keeps the socket's send
    // buffer small, so that limit_rate paces a response on the loopback too (the kernel's
    // loopback buffers would otherwise take a whole file at once).
    explicit NginxServer(std::filesystem::path root, std::string serverConfig = {},
                         std::string listenOptions = {});
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path = "") const;
    const std::filesystem::path& root() const { return root_; }

    // Stops nginx (its connections are closed) and waits for it; start() brings it back on the
    // same port. The server "going away".
    void stop();
    void start();
    bool running() const { return master_ > 0; }

    // Kills the worker processes at once, cutting every response in the middle; the master
    // starts new workers, so the server answers again right after.
    void killWorkers();

    struct LoggedRequest {
        std::string method;
        std::string uri;
        int status = 0;
        std::uint64_t bodyBytes = 0;
        std::string range; // the Range header, "-" when none
    };
    std::vector<LoggedRequest> accessLog() const;

private:
    void writeConfig() const;
    std::vector<pid_t> workers() const;

    std::filesystem::path root_;
    std::filesystem::path folder_; // configuration, logs, temporary files
    std::string serverConfig_;
    std::string listenOptions_;
    std::uint16_t port_ = 0;
    pid_t master_ = -1;
};

} // namespace lk::test
