// Which URLs are sent, and what of a URL reaches the log.

#include "engine/web/WebUrl.h"

#include <gtest/gtest.h>
#include <string>

namespace lk::web {
namespace {

TEST(WebUrl, AcceptsOnlyHttpAndHttpsWithAHost) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://127.0.0.1:8080/a?b=c", true},
        {"https://cdn.example.org/bundles/ui.bundle", true},
        {"HTTPS://Example.org", true},
        {"http://user:pw@host/", true},
        {"http://[::1]:80/", true},
        {"file:///etc/passwd", false},
        {"ftp://host/file", false},
        {"javascript:alert(1)", false},
        {"httpx://host/", false},
        {"host/path", false},
        {"http://", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://host/a b", false},
        {"http://host/\r\nX: y", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto checked = checkUrl(c.url);
        EXPECT_EQ(checked.ok(), c.accepted) << c.url << ": " << checked.error();
        if (!checked.ok()) {
            EXPECT_NE(checked.error(), "") << c.url;
        }
    }
}

TEST(WebUrl, LoggableFormDropsQueryFragmentAndUser) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://host/a/b?key=secret", "https://host/a/b"},
        {"https://host/a#token=secret", "https://host/a"},
        {"https://user:secret@host:8443/a?x=1", "https://host:8443/a"},
        {"http://host?key=secret", "http://host"},
        {"http://host/path/with@sign", "http://host/path/with@sign"},
        {"http://127.0.0.1:80/", "http://127.0.0.1:80/"},
        {"no scheme?q=secret", "no scheme"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loggableUrl(c.url), c.logged) << c.url;
    }
}

} // namespace
} // namespace lk::web
