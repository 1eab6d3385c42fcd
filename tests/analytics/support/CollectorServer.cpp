/*
 * Keeps each request that arrives and replies with whatever answer the test last set. The loopback
 * server calls back into serve(), which shares the answer and the record with the test's calls
 * through mutex_. A new answer therefore affects only requests served after it.
 */
#include "support/CollectorServer.h"

#include <string>

namespace lumenkite::test {

CollectorServer::CollectorServer()
    : server_([this](int fd, const ReceivedRequest& request) { serve(fd, request); }) {}

void CollectorServer::answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
}

std::vector<ReceivedRequest> CollectorServer::requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t CollectorServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

std::string CollectorServer::unreachableUrl(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(lk::test::LoopbackHttpServer::closedPort()) + path;
}

void CollectorServer::serve(int fd, const ReceivedRequest& request) {
    int status = 0;
    std::string body;
    {
        std::lock_guard lock(mutex_);
        received_.push_back(request);
        status = status_;
        body = body_;
    }
    // Sent after the lock is released, so a slow client cannot hold up answer() or requests().
    lk::test::LoopbackHttpServer::sendAll(
        fd, lk::test::LoopbackHttpServer::response(status, "Answer", body,
                                                   "Content-Type: application/json\r\n"));
}

} // namespace lumenkite::test
