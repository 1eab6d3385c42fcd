#pragma once
// A download's bytes on their way to a file: they go to a hidden temporary file beside the
// target, which replaces the target only when commit() is called. Until then, and whenever the
// download fails or is cancelled, the target keeps its old content (or stays absent); the
// temporary file is removed when the object goes away without a commit.
//
// Used on the web thread only.

#include "engine/text/Result.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace lk::web {

class DownloadFile {
public:
    explicit DownloadFile(std::filesystem::path target) : target_(std::move(target)) {}
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Creates the temporary file (and missing parent folders).
    Result<void> open();
    Result<void> append(std::string_view bytes);
    // Throws away what was written so far (a redirect's or an error page's body).
    Result<void> truncate();
    // Flushes the temporary file to disk and renames it over the target.
    Result<void> commit();

    const std::filesystem::path& target() const { return target_; }

private:
    void discard();

    std::filesystem::path target_;
    std::filesystem::path tempPath_;
    int fd_ = -1;
};

} // namespace lk::web
