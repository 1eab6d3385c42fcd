#pragma once
// Resource locations and the locators that find them by key, made from catalogs.

#include "engine/addressable/Catalog.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk::addressable {

struct ResourceLocation {
    std::string primaryKey;
    std::string providerId;
    // A bundle file's path, a content-server URL, or the asset path inside a bundle. A provider
    // receives the id as the system resolved it: a remote bundle that is in the download cache
    // comes with the cache file's path.
    std::string internalId;
    std::vector<std::shared_ptr<const ResourceLocation>> dependencies;
    std::string hash;       // bundles: MD5 of the file
    std::uint64_t size = 0; // bundles: bytes
    bool remote = false;    // the internal id is a content-server URL

    // How messages name the location.
    const std::string& toString() const { return internalId; }
};

using LocationPtr = std::shared_ptr<const ResourceLocation>;

// Where the catalog's roots are, for turning its internal ids into paths and addresses.
struct CatalogRoots {
    std::string packagedContent; // a folder, without a trailing slash
    std::string contentServer;   // an http(s) address, without a trailing slash; may be empty
};

// The locations of one catalog, found by key; keys() lists them in the catalog's order.
class ResourceLocator {
public:
    ResourceLocator(const Catalog& catalog, const CatalogRoots& roots);

    const std::string& locatorId() const { return id_; }
    const std::vector<std::string>& keys() const { return keys_; }
    // The location of `key`, or null.
    LocationPtr locate(std::string_view key) const;

    // Where newer versions of the catalog are (empty for none), and the hash of this version.
    const std::string& remoteCatalogUrl() const { return remoteCatalogUrl_; }
    const std::string& catalogHash() const { return catalogHash_; }
    void setCatalogHash(std::string hash) { catalogHash_ = std::move(hash); }

private:
    std::string id_;
    std::vector<std::string> keys_;
    std::map<std::string, LocationPtr, std::less<>> locations_;
    std::string remoteCatalogUrl_;
    std::string catalogHash_;
};

// `id` with its root replaced: "{PackagedContent}/x" → roots.packagedContent + "/x".
std::string expandRoot(const std::string& id, const CatalogRoots& roots);

} // namespace lk::addressable
