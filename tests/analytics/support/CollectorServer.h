#pragma once
// A local stand-in for the analytics collector and the attribution service: an HTTP/1.1 server
// on 127.0.0.1 that records every request and answers each with the status the test sets (and
// an optional body), one request per connection.

#include "common/LoopbackHttpServer.h"
#include "common/TempFolder.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lumenkite::test {

using ReceivedRequest = lk::test::HttpRequest;

class CollectorServer {
public:
    CollectorServer();
    CollectorServer(const CollectorServer&) = delete;
    CollectorServer& operator=(const CollectorServer&) = delete;

    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const { return server_.url(path); }
    // The answer to later requests.
    void answer(int status, std::string body = "{}");

    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;

    // A URL on 127.0.0.1 where nothing listens.
    static std::string unreachableUrl(const std::string& path);

private:
    void serve(int fd, const ReceivedRequest& request);

    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::vector<ReceivedRequest> received_;
    lk::test::LoopbackHttpServer server_; // last: its threads stop before the rest goes
};

using lk::test::TempFolder;

} // namespace lumenkite::test
