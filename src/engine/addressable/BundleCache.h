#pragma once
// The download cache of remote bundles, in the per-user data folder:
//
//   <folder>/<bundle file name>/<md5 of the file>
//
// One file per version of a bundle, named by its hash, so a newer version never overwrites the
// one that is in use, and a cached file is found from the catalog's location alone. A download
// goes to "<md5>.part" beside its place, is checked against the location's size and hash, and
// only then renamed into place; a download that does not match is deleted and reported, and
// whatever was cached before stays.

#include "engine/addressable/Operation.h"
#include "engine/addressable/ResourceLocation.h"

#include <filesystem>
#include <memory>

namespace lk::addressable {

class BundleCache {
public:
    explicit BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // Where the location's file is cached (whether or not it is).
    std::filesystem::path pathFor(const ResourceLocation& location) const;
    bool isCached(const ResourceLocation& location) const;

    // Downloads the location's file into the cache. Completes on a later frame; the result is
    // the cache file's path (std::string). Fails, with the reason, when the request fails or the
    // bytes do not match the location's size and hash.
    std::shared_ptr<Operation> download(const LocationPtr& location);

private:
    std::filesystem::path folder_;
};

} // namespace lk::addressable
