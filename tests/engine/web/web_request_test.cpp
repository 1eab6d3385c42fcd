// Requests against the test server on the simulated clock: what each kind of response becomes.

#include "web/WebFixture.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace lk::test {
namespace {

using namespace std::chrono_literals;

using WebRequests = WebTest;

TEST_F(WebRequests, GetKeepsTextCodeAndHeaders) {
    auto request = WebRequest::get(server.url("/text"));
    bool handlerRan = false;
    request->onCompleted([&](AsyncOperation&) { handlerRan = true; });
    complete(request);

    EXPECT_TRUE(handlerRan);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello from the test server");
    EXPECT_EQ(request->bytes().size(), request->text().size());
    EXPECT_EQ(request->responseHeader("x-test-server"), "yes");
    EXPECT_EQ(request->responseHeader("X-Not-Sent"), std::nullopt);
    EXPECT_EQ(request->downloadedBytes(), request->text().size());
    EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(WebRequests, RedirectsAreFollowedUpToTheLimit) {
    auto followed = WebRequest::get(server.url("/redirect"));
    complete(followed);
    EXPECT_EQ(followed->result(), WebResult::Success) << followed->error();
    EXPECT_EQ(followed->responseCode(), 200);
    EXPECT_EQ(followed->text(), "hello from the test server");
    // Only the final response's headers are kept.
    EXPECT_EQ(followed->responseHeader("Location"), std::nullopt);

    auto notFollowed = WebRequest::get(server.url("/redirect"));
    notFollowed->setMaxRedirects(0);
    complete(notFollowed);
    EXPECT_EQ(notFollowed->result(), WebResult::Success) << notFollowed->error();
    EXPECT_EQ(notFollowed->responseCode(), 302);
    EXPECT_EQ(notFollowed->responseHeader("location"), "/text");
}

struct FailureCase {
    const char* name;
    std::string url; // "{server}" and "{closed}" are replaced
    WebResult result;
    long code;
};

TEST_F(WebRequests, FailuresHaveTheirKindCodeAndMessage) {
    const FailureCase cases[] = {
        {"status 404", "{server}/missing", WebResult::ProtocolError, 404},
        {"redirect loop", "{server}/redirect-loop", WebResult::ProtocolError, 302},
        {"redirect to file://", "{server}/redirect-file", WebResult::ProtocolError, 302},
        {"closed port", "http://127.0.0.1:{closed}/text", WebResult::ConnectionError, 0},
    };
    const std::string closed = std::to_string(TestHttpServer::closedPort());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url = c.url;
        if (auto at = url.find("{server}"); at != std::string::npos) {
            url.replace(at, 8, server.url(""));
        }
        if (auto at = url.find("{closed}"); at != std::string::npos) {
            url.replace(at, 8, closed);
        }
        auto request = WebRequest::get(url);
        request->setMaxRedirects(3);
        complete(request);
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_NE(request->error(), "");
    }
}

TEST_F(WebRequests, ErrorStatusKeepsTheBody) {
    auto request = WebRequest::get(server.url("/missing"));
    complete(request);
    EXPECT_EQ(request->result(), WebResult::ProtocolError);
    EXPECT_EQ(request->error(), "HTTP status 404");
    EXPECT_EQ(request->text(), "no such thing");
}

TEST_F(WebRequests, OnlyHttpAndHttpsUrlsAreSent) {
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::string refused[] = {
        "file:///etc/hostname",
        "ftp://" + hostPort + "/text",
        "gopher://" + hostPort + "/",
        "//" + hostPort + "/text",
        "/text",
        "http://",
        "http:///text",
        "http://" + hostPort + "/a b",
        "",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        auto request = WebRequest::get(url);
        complete(request);
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_NE(request->error().find("request not sent"), std::string::npos) << request->error();
        EXPECT_EQ(request->responseCode(), 0);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WebRequests, TimeoutEndsASlowRequest) {
    auto request = WebRequest::get(server.url("/slow"));
    request->setTimeout(300ms);
    complete(request);
    EXPECT_EQ(request->result(), WebResult::Timeout) << request->error();
    EXPECT_EQ(request->responseCode(), 200); // the status line had arrived
}

TEST_F(WebRequests, AbortedRequestIsCancelled) {
    auto request = WebRequest::get(server.url("/slow"));
    request->send(player);
    request->abort();
    frames(1);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::Cancelled);
}

TEST_F(WebRequests, PostSendsBodyContentTypeAndHeaders) {
    const std::string body = R"({"level":3,"stars":[1,2,3]})";
    auto request = WebRequest::post(server.url("/echo"), body, "application/json");
    request->setHeader("X-Custom", "some value").setHeader("X-Empty", "");
    complete(request);

    ASSERT_EQ(request->result(), WebResult::Success) << request->error();
    const std::string& echo = request->text();
    EXPECT_NE(echo.find("\r\nX-Custom: some value\r\n"), std::string::npos) << echo;
    EXPECT_NE(echo.find("\r\nX-Empty:"), std::string::npos) << echo;
    EXPECT_NE(echo.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << echo;
    EXPECT_NE(echo.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"),
              std::string::npos)
        << echo;
    EXPECT_TRUE(echo.ends_with("\r\n\r\n" + body)) << echo;
    EXPECT_EQ(request->uploadedBytes(), body.size());
    EXPECT_EQ(request->uploadProgress(), 1.0f);
}

TEST_F(WebRequests, LogShowsNoSecret) {
    auto get = WebRequest::get(server.url("/text?key=SECRET-QUERY#SECRET-FRAGMENT"));
    get->setHeader("Authorization", "Bearer SECRET-TOKEN");
    complete(get);
    const std::string withUser =
        "http://user:SECRET-PASSWORD@127.0.0.1:" + std::to_string(server.port()) + "/missing";
    auto failed = WebRequest::get(withUser);
    complete(failed);
    auto post = WebRequest::post(server.url("/echo?sig=SECRET-SIG"), "password=SECRET-BODY",
                                 "application/x-www-form-urlencoded");
    post->setHeader("X-Api-Key", "SECRET-KEY");
    complete(post);

    ASSERT_EQ(get->result(), WebResult::Success);
    ASSERT_EQ(post->result(), WebResult::Success);
    EXPECT_NE(post->text().find("SECRET-KEY"), std::string::npos); // the header was sent
    for (const auto& entry : logs.entries()) {
        EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << entry.message;
    }
    const std::string base = server.url("");
    EXPECT_TRUE(logs.contains(log::Level::Info, "web: GET " + base + "/text -> 200"))
        << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Info, "web: GET " + base + "/missing -> ProtocolError"))
        << logs.dump();
    EXPECT_TRUE(logs.contains(log::Level::Info, "web: POST " + base + "/echo -> 200"))
        << logs.dump();
}

TEST_F(WebRequests, BadHeadersAndLateChangesAreRefused) {
    auto request = WebRequest::get(server.url("/text"));
    EXPECT_THROW(request->setHeader("", "x"), std::invalid_argument);
    EXPECT_THROW(request->setHeader("Bad Name", "x"), std::invalid_argument);
    EXPECT_THROW(request->setHeader("X-Split", "a\r\nInjected: yes"), std::invalid_argument);
    EXPECT_THROW(WebRequest("DELETE", server.url("/text")), std::invalid_argument);

    complete(request);
    EXPECT_THROW(request->setHeader("X-Late", "x"), std::logic_error);
    EXPECT_THROW(request->setTimeout(1s), std::logic_error);
    EXPECT_THROW(request->send(player), std::logic_error);
}

} // namespace
} // namespace lk::test
