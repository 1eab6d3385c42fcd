// Resumable downloads (range requests into a kept partial file) and the checks a download can
// be held to: its MD5 and its size.

#include "common/LoopbackHttpServer.h"
#include "engine/filesystem/FileIO.h"
#include "engine/text/Md5.h"
#include "web/WebFixture.h"

#include <functional>
#include <string>

namespace lk::test {
namespace {

std::string fileBytes(std::size_t size = 1000) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>('A' + (i * 7 + i / 4096) % 26));
    }
    return bytes;
}

// Several MiB with an odd tail: a file that goes through the download's chunks, whole and cut.
const std::string& largeFileBytes() {
    static const std::string bytes = fileBytes((3u << 20) + 1234);
    return bytes;
}

// The first N of "Range: bytes=N-", or -1.
long rangeStart(const std::string& headers) {
    const std::size_t at = headers.find("Range: bytes=");
    return at == std::string::npos ? -1 : std::stol(headers.substr(at + 13));
}

// Serves fileBytes() under several behaviours towards range requests; "/large..." serves
// largeFileBytes() the same way.
class RangeServer {
public:
    RangeServer() : server_([this](int fd, const HttpRequest& request) { serve(fd, request); }) {}
    std::string url(const std::string& path) const { return server_.url(path); }
    std::string lastRange() const { return lastRange_; }

private:
    void serve(int fd, const HttpRequest& request) {
        const bool large = request.path.starts_with("/large");
        const std::string path = large ? request.path.substr(6) : request.path;
        const std::string all = large ? largeFileBytes() : fileBytes();
        const std::string size = std::to_string(all.size());
        const long start = rangeStart(request.headerLines);
        lastRange_ = start < 0 ? "" : std::to_string(start);
        auto send = [fd](const std::string& data) { LoopbackHttpServer::sendAll(fd, data); };
        if (path == "/file" && start >= 0) {
            send(LoopbackHttpServer::response(
                206, "Partial Content", all.substr(static_cast<std::size_t>(start)),
                "Content-Range: bytes " + std::to_string(start) + "-" +
                    std::to_string(all.size() - 1) + "/" + size + "\r\n"));
        } else if (path == "/wrong-range" && start >= 0) {
            send(LoopbackHttpServer::response(206, "Partial Content", all.substr(10),
                                              "Content-Range: bytes 10-999/1000\r\n"));
        } else if (path == "/refuses" && start >= 0) {
            send(LoopbackHttpServer::response(416, "Range Not Satisfiable", ""));
        } else if (path == "/cut") {
            // 300 bytes of the small file; of the large one, an odd point past its first MiB.
            send("HTTP/1.1 200 OK\r\nContent-Length: " + size + "\r\nConnection: close\r\n\r\n" +
                 all.substr(0, large ? (3u << 19) + 77 : 300));
        } else {
            send(LoopbackHttpServer::response(200, "OK", all)); // /ignores-range and the rest
        }
    }

    std::string lastRange_;
    LoopbackHttpServer server_;
};

class WebResume : public WebTest {
protected:
    std::filesystem::path target() const { return folder.path() / "bundle.bin"; }
    std::filesystem::path partial() const { return folder.path() / ".bundle.bin.part"; }
    std::string keep(std::size_t bytes) {
        EXPECT_TRUE(fs::writeFileAtomic(partial(), fileBytes().substr(0, bytes)));
        return fileBytes();
    }

    TempFolder folder;
    RangeServer ranges;
};

TEST_F(WebResume, ACutDownloadKeepsItsBytesAndTheNextAsksForTheRest) {
    auto cut = WebRequest::get(ranges.url("/cut"));
    cut->resumableDownloadToFile(target());
    complete(cut);
    EXPECT_NE(cut->result(), WebResult::Success);
    EXPECT_FALSE(std::filesystem::exists(target()));
    EXPECT_EQ(fs::readFile(partial()).valueOr(""), fileBytes().substr(0, 300));

    auto rest = WebRequest::get(ranges.url("/file"));
    rest->resumableDownloadToFile(target()).setExpectedMd5(text::md5Hex(fileBytes()));
    complete(rest);
    ASSERT_EQ(rest->result(), WebResult::Success) << rest->error();
    EXPECT_EQ(ranges.lastRange(), "300");
    EXPECT_EQ(rest->resumedFrom(), 300u);
    EXPECT_EQ(rest->downloadedBytes(), 700u);
    EXPECT_EQ(rest->downloadMd5(), text::md5Hex(fileBytes()));
    EXPECT_EQ(fs::readFile(target()).valueOr(""), fileBytes());
    EXPECT_FALSE(std::filesystem::exists(partial()));
}

// Many chunks: the kept part is hashed again in pieces, and the rest is appended at an odd
// offset; the placed file must be byte for byte the server's.
TEST_F(WebResume, ALargeFileCutAtAnOddByteIsResumedWhole) {
    const std::string& all = largeFileBytes();
    auto cut = WebRequest::get(ranges.url("/large/cut"));
    cut->resumableDownloadToFile(target());
    complete(cut);
    EXPECT_NE(cut->result(), WebResult::Success);
    const std::size_t kept = (3u << 19) + 77;
    EXPECT_EQ(fs::readFile(partial()).valueOr(""), all.substr(0, kept));

    auto rest = WebRequest::get(ranges.url("/large/file"));
    rest->resumableDownloadToFile(target()).setExpectedMd5(text::md5Hex(all));
    complete(rest);
    ASSERT_EQ(rest->result(), WebResult::Success) << rest->error();
    EXPECT_EQ(rest->resumedFrom(), kept);
    EXPECT_TRUE(fs::readFile(target()).valueOr("") == all) << "the placed file differs";

    // And fetched whole in one go.
    auto whole = WebRequest::get(ranges.url("/large/ignores-range"));
    whole->downloadToFile(folder.path() / "whole.bin").setExpectedMd5(text::md5Hex(all));
    complete(whole);
    ASSERT_EQ(whole->result(), WebResult::Success) << whole->error();
    EXPECT_TRUE(fs::readFile(folder.path() / "whole.bin").valueOr("") == all);
}

TEST_F(WebResume, ServersThatDoNotContinueWhereThePartialFileEnds) {
    struct Case {
        const char* path;
        WebResult result;
        bool placed;         // the whole file ends up at the target
        bool partialRemains; // what was kept is still there for another try
    } cases[] = {
        {"/ignores-range", WebResult::Success, true, false}, // 200: started over
        {"/wrong-range", WebResult::DataProcessingError, false, true},
        {"/refuses", WebResult::ProtocolError, false, false}, // 416: the partial file is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::filesystem::remove(target());
        keep(400);
        auto request = WebRequest::get(ranges.url(c.path));
        request->resumableDownloadToFile(target());
        complete(request);
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(std::filesystem::exists(target()), c.placed);
        if (c.placed) {
            EXPECT_EQ(fs::readFile(target()).valueOr(""), fileBytes());
        }
        EXPECT_EQ(std::filesystem::exists(partial()), c.partialRemains);
    }
}

TEST_F(WebResume, AWrongMd5OrAnOversizedBodyIsNotPlaced) {
    ASSERT_TRUE(fs::writeFileAtomic(target(), "old"));
    struct Case {
        const char* what;
        std::function<void(WebRequest&)> set;
        bool mismatch;
    } cases[] = {
        {"md5", [](WebRequest& r) { r.setExpectedMd5(std::string(32, '0')); }, true},
        {"size", [](WebRequest& r) { r.setMaxDownloadBytes(999); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keep(200);
        auto request = WebRequest::get(ranges.url("/file"));
        request->resumableDownloadToFile(target());
        c.set(*request);
        complete(request);
        EXPECT_EQ(request->result(), WebResult::DataProcessingError) << request->error();
        EXPECT_EQ(request->md5Mismatch(), c.mismatch);
        EXPECT_EQ(fs::readFile(target()).valueOr(""), "old");
        EXPECT_FALSE(std::filesystem::exists(partial())) << "wrong bytes are not kept to resume";
    }
}

} // namespace
} // namespace lk::test
