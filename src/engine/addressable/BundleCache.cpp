/*
 * Downloads a remote bundle into the cache folder and hands back the path of the finished file. An
 * operation streams the bytes to a ".part" file, compares its length and MD5 with the catalog's
 * values, and gives the file its final name only when both agree. The lookup and the download both
 * take their path from pathFor, so isCached finds exactly what a finished download left behind.
 */
#include "engine/addressable/BundleCache.h"

#include "engine/log/Log.h"
#include "engine/text/Md5.h"
#include "engine/web/WebRequest.h"

#include <fstream>

namespace lk::addressable {

namespace fs = std::filesystem;

namespace {

// The file name part of a URL or path (the catalog reader has made it a safe name).
std::string fileNameOf(const std::string& id) {
    std::size_t slash = id.find_last_of('/');
    return slash == std::string::npos ? id : id.substr(slash + 1);
}

// MD5 of a file, read in pieces; empty when it cannot be read.
std::string fileMd5(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    text::Md5Hasher hasher;
    std::string chunk(64 * 1024, '\0');
    while (in) {
        // The last read usually comes up short and sets the stream's fail state, so gcount says
        // how much to hash: 100000 bytes arrive as 65536, then 34464, and the loop ends.
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        hasher.update(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    }
    return text::toHex(hasher.finish());
}

class CacheDownload final : public Operation {
public:
    CacheDownload(LocationPtr location, fs::path target)
        : Operation("download " + location->internalId), location_(std::move(location)),
          target_(std::move(target)) {}

    // The object must already be owned by a shared_ptr, or weak_from_this gives an empty pointer
    // and the completion is ignored; hence a separate call after make_shared instead of work in
    // the constructor.
    void start() {
        fs::path part = target_;
        part += ".part";
        request_ = WebRequest::get(location_->internalId);
        request_->downloadToFile(part);
        // The operation owns the request through request_, so a strong reference in the request's
        // callback would make a cycle that keeps both alive.
        std::weak_ptr<Operation> weak = weak_from_this();
        request_->onCompleted([weak, part](AsyncOperation&) {
            if (auto self = std::static_pointer_cast<CacheDownload>(weak.lock())) {
                self->finish(part);
            }
        });
        request_->send();
    }

    float percentComplete() const override {
        if (isDone()) {
            return 1.0f;
        }
        if (!request_ || location_->size == 0) {
            return 0.0f;
        }
        // Capped below 1 because checking and renaming still follow the last byte: 500 of 1000
        // bytes give 0.5, all 1000 give 0.99 until the operation is done.
        double share =
            static_cast<double>(request_->downloadedBytes()) / static_cast<double>(location_->size);
        return static_cast<float>(std::min(share, 0.99));
    }

private:
    void finish(const fs::path& part) {
        const std::string& url = location_->internalId;
        if (request_->result() != WebResult::Success) {
            complete({}, false,
                     "the download of " + url +
                         " failed: " + std::string(toString(request_->result())) +
                         (request_->error().empty() ? "" : ", " + request_->error()));
            return;
        }
        std::error_code ec;
        std::uintmax_t size = fs::file_size(part, ec);
        std::string hash = ec ? std::string() : fileMd5(part);
        if (ec || size != location_->size || hash != location_->hash) {
            fs::remove(part, ec);
            complete({}, false,
                     "the download of " + url + " does not match the catalog (" +
                         std::to_string(size) + " bytes, MD5 " + (hash.empty() ? "?" : hash) +
                         "; expected " + std::to_string(location_->size) + " bytes, MD5 " +
                         location_->hash + "); it was not cached");
            return;
        }
        fs::rename(part, target_, ec);
        if (ec) {
            fs::remove(part, ec);
            complete({}, false,
                     "the download of " + url + " could not be cached at " + target_.string() +
                         ": " + ec.message());
            return;
        }
        complete(target_.string(), true);
    }

    LocationPtr location_;
    fs::path target_;
    std::shared_ptr<WebRequest> request_;
};

} // namespace

fs::path BundleCache::pathFor(const ResourceLocation& location) const {
    return folder_ / fileNameOf(location.internalId) / location.hash;
}

bool BundleCache::isCached(const ResourceLocation& location) const {
    std::error_code ec;
    // With an empty hash pathFor would name the bundle's folder and not a version in it, so such a
    // location never counts as cached.
    return !location.hash.empty() && fs::is_regular_file(pathFor(location), ec);
}

std::shared_ptr<Operation> BundleCache::download(const LocationPtr& location) {
    auto op = std::make_shared<CacheDownload>(location, pathFor(*location));
    op->start();
    return op;
}

} // namespace lk::addressable
