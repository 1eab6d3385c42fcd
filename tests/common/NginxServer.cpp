/*
 * Runs nginx as a child process with a generated configuration. The constructor makes a temporary
 * folder, picks a port and calls start(), which writes the configuration, forks and polls the port
 * until it accepts a connection. master_ holds the child's pid while it runs and -1 otherwise, and
 * start() and stop() do nothing when it already shows the wanted state. The folder survives
 * stop(), so the access log can still be read then, and goes with the object.
 */
#include "common/NginxServer.h"

#include "common/LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lk::test {

namespace {

namespace fs = std::filesystem;

bool accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "lk-nginx-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so pattern holds the real folder name afterwards. The
    // folder is open to its owner only.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder for nginx");
    }
    return pattern;
}

} // namespace

fs::path NginxServer::program() {
    // The first executable candidate wins; PATH is not searched.
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"}) {
        if (::access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

NginxServer::NginxServer(fs::path root, std::string serverConfig, std::string listenOptions)
    : root_(std::move(root)), folder_(makeFolder()), serverConfig_(std::move(serverConfig)),
      listenOptions_(std::move(listenOptions)) {
    // nginx creates the last level of its temp paths itself but not their parent.
    fs::create_directories(folder_ / "temp");
    // A port that was free a moment ago may be taken by then: try a few.
    for (int attempt = 0; attempt < 5 && master_ < 0; ++attempt) {
        port_ = LoopbackHttpServer::closedPort();
        try {
            start();
        } catch (const std::runtime_error&) {
            // Failures of the first four attempts are dropped and a new port is tried; the fifth
            // one's exception reaches the caller.
            if (attempt == 4) {
                throw;
            }
        }
    }
}

NginxServer::~NginxServer() {
    // nginx has to be gone before its folder is removed, as it keeps its logs and temporary files
    // there.
    stop();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string NginxServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void NginxServer::writeConfig() const {
    // The stream is closed on return, so the file is complete before start() forks.
    std::ofstream conf(folder_ / "nginx.conf");
    const std::string f = folder_.string();
    // As root, workers would switch to an unprivileged user that cannot read the test's
    // private temporary folders.
    if (::geteuid() == 0) {
        conf << "user root;\n";
    }
    // "daemon off" keeps the master as our direct child, so the pid from fork() is the one to
    // signal and wait for. The master process is needed to replace workers that killWorkers()
    // ends. The log format must match what accessLog() parses.
    conf << "daemon off;\nmaster_process on;\nworker_processes 1;\n"
         << "pid " << f << "/nginx.pid;\nerror_log " << f << "/error.log;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  log_format lk '$request_method $uri $status $body_bytes_sent \"$http_range\"';\n"
         << "  access_log " << f << "/access.log lk;\n"
         << "  client_body_temp_path " << f << "/temp/body;\n"
         << "  proxy_temp_path " << f << "/temp/proxy;\n"
         << "  fastcgi_temp_path " << f << "/temp/fastcgi;\n"
         << "  uwsgi_temp_path " << f << "/temp/uwsgi;\n"
         << "  scgi_temp_path " << f << "/temp/scgi;\n"
         << "  default_type application/octet-stream;\n"
         << "  sendfile on;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << " " << listenOptions_ << ";\n"
         << "    root " << root_.string() << ";\n"
         << "    " << serverConfig_ << "\n"
         << "  }\n"
         << "}\n";
}

void NginxServer::start() {
    if (master_ > 0) {
        return;
    }
    const fs::path nginx = program();
    if (nginx.empty()) {
        throw std::runtime_error("nginx is not installed (scripts/install-deps installs it)");
    }
    writeConfig();
    const std::string conf = (folder_ / "nginx.conf").string();
    const std::string prefix = folder_.string() + "/";
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork for nginx");
    }
    // execl() returns only on failure; _exit() then ends the child without running the test
    // process's exit handlers or flushing its copied buffers.
    if (pid == 0) {
        ::execl(nginx.c_str(), nginx.c_str(), "-q", "-p", prefix.c_str(), "-c", conf.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Set before the wait, so that stop() can end the child when the deadline passes.
    master_ = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!accepts(port_)) {
        int status = 0;
        // A match means that the child has exited and is reaped, so master_ is cleared to keep
        // stop() from signalling that pid. The error log goes into the exception.
        if (::waitpid(master_, &status, WNOHANG) == master_) {
            master_ = -1;
            std::ifstream log(folder_ / "error.log");
            std::stringstream text;
            text << log.rdbuf();
            throw std::runtime_error("nginx did not start: " + text.str());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            throw std::runtime_error("nginx did not listen within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void NginxServer::stop() {
    if (master_ <= 0) {
        return;
    }
    ::kill(master_, SIGTERM); // fast shutdown: open connections are closed
    // Waiting reaps the child and makes sure the master has exited before a later start() binds
    // the same port.
    int status = 0;
    ::waitpid(master_, &status, 0);
    master_ = -1;
}

std::vector<pid_t> NginxServer::workers() const {
    std::vector<pid_t> pids;
    // The kernel lists the child pids here, separated by blanks. If the file cannot be opened, the
    // result is empty.
    std::ifstream children("/proc/" + std::to_string(master_) + "/task/" + std::to_string(master_) +
                           "/children");
    pid_t pid = 0;
    while (children >> pid) {
        pids.push_back(pid);
    }
    return pids;
}

void NginxServer::killWorkers() {
    // Remembered before the kill, to tell new workers from old ones: with 101 killed, seeing 102
    // ends the wait.
    const std::vector<pid_t> killed = workers();
    for (pid_t pid : killed) {
        ::kill(pid, SIGKILL);
    }
    // The master notices and starts a new worker on the socket it keeps open.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // If no new worker appears in time, the method returns without an error.
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (pid_t pid : workers()) {
            if (std::find(killed.begin(), killed.end(), pid) == killed.end()) {
                return;
            }
        }
    }
}

std::vector<NginxServer::LoggedRequest> NginxServer::accessLog() const {
    std::vector<LoggedRequest> requests;
    std::ifstream log(folder_ / "access.log");
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        LoggedRequest r;
        // A line such as GET /a.bin 206 100 "bytes=0-99" gives the status 206, 100 body bytes and
        // the range bytes=0-99.
        fields >> r.method >> r.uri >> r.status >> r.bodyBytes;
        std::string rest;
        std::getline(fields, rest);
        const std::size_t open = rest.find('"');
        const std::size_t close = rest.rfind('"');
        // Needs two different quotes; otherwise range stays empty.
        if (open != std::string::npos && close > open) {
            r.range = rest.substr(open + 1, close - open - 1);
        }
        requests.push_back(std::move(r));
    }
    return requests;
}

} // namespace lk::test
