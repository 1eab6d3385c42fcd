#pragma once
// A download's bytes on their way to a file: they go to a hidden file beside the target, which
// replaces the target only when commit() is called. Until then, and whenever the download fails
// or is cancelled, the target keeps its old content (or stays absent).
//
// Two kinds of hidden file:
// - Fresh (the default): ".<name>.<pid>-<n>.download", unique to this download and removed when
//   the object goes away without a commit.
// - Resumable: ".<name>.part", the same name for every download of that target. It is kept when
//   the download does not complete, so a later download can ask the server for the rest only and
//   append it (keptBytes() says how much is there). Two downloads of one target must not run at
//   the same time.
//
// The MD5 of the whole content (kept bytes included) is computed as the bytes arrive. Writing
// and hashing run behind the caller (DownloadPipeline): a write failure shows in a later
// append() and at the latest in commit().
//
// Used by one thread at a time: the web thread while the body arrives, then the thread that
// checks and places the finished download (WebThread).

#include "engine/text/Result.h"
#include "engine/web/DownloadPipeline.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lk::web {

class DownloadFile {
public:
    enum class Kind { Fresh, Resumable };

    explicit DownloadFile(std::filesystem::path target, Kind kind = Kind::Fresh)
        : target_(std::move(target)), kind_(kind) {}
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // The hidden file a resumable download of `target` keeps its bytes in.
    static std::filesystem::path partialPath(const std::filesystem::path& target);

    // Opens the hidden file (and makes missing parent folders). A resumable one keeps what an
    // earlier download left in it, and its bytes are hashed again.
    Result<void> open();
    Result<void> append(std::string_view bytes);
    // Throws away what was written so far (a redirect's body, or a whole new answer).
    Result<void> truncate();
    // Flushes the hidden file to disk (unless `flushToDisk` is false: the caller flushes the
    // folder later) and renames it over the target.
    Result<void> commit(bool flushToDisk = true);
    // Removes a resumable file too (its bytes cannot be continued).
    void discardKept();

    const std::filesystem::path& target() const { return target_; }
    // Bytes in the hidden file when it was opened (0 for a fresh one).
    std::uint64_t keptBytes() const { return kept_; }
    std::uint64_t size() const { return size_; }
    // The MD5 of everything written so far, as 32 lower-case hex digits (once all is written:
    // the file's); md5() keeps the value commit() placed.
    const std::string& currentMd5();
    const std::string& md5() const { return md5_; }

private:
    void discard();
    void closeFile(); // once the pipeline has let go of it
    Result<void> hashKeptBytes();
    // Waits until every byte is written and hashed.
    Result<void> flush();
    Result<void> writeResult() const;

    std::filesystem::path target_;
    Kind kind_;
    std::filesystem::path tempPath_;
    int fd_ = -1;
    std::uint64_t kept_ = 0;
    std::uint64_t size_ = 0; // bytes appended
    std::string md5_;
    DownloadPipeline pipeline_; // last: it ends its work before the members above go
};

} // namespace lk::web
