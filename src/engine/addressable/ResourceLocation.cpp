/*
 * Turns a parsed catalog into linked locations that can be looked up by key. The constructor
 * expands the root placeholders and builds each location after its dependencies, so that it can
 * hold pointers to them.
 */
#include "engine/addressable/ResourceLocation.h"

namespace lk::addressable {

// The root constants end in a slash, which is cut with them and put back: with packagedContent
// "data", "{PackagedContent}/aa/x.bundle" becomes "data/aa/x.bundle". Asset paths pass unchanged.
std::string expandRoot(const std::string& id, const CatalogRoots& roots) {
    if (id.starts_with(kPackagedContentRoot)) {
        return roots.packagedContent + "/" + id.substr(kPackagedContentRoot.size());
    }
    if (id.starts_with(kContentServerRoot)) {
        return roots.contentServer + "/" + id.substr(kContentServerRoot.size());
    }
    return id;
}

ResourceLocator::ResourceLocator(const Catalog& catalog, const CatalogRoots& roots)
    : id_(catalog.id) {
    // Without a content server the URL stays empty, and the update check passes over this locator.
    if (!catalog.remoteCatalog.empty() && !roots.contentServer.empty()) {
        remoteCatalogUrl_ = expandRoot(catalog.remoteCatalog, roots);
    }
    // The catalog reader has refused unknown keys and cycles, so a location's dependencies are
    // made before it when the entries are taken in dependency order.
    std::map<std::string, const CatalogEntry*> byKey;
    for (const CatalogEntry& entry : catalog.locations) {
        byKey.emplace(entry.key, &entry);
        keys_.push_back(entry.key);
    }
    std::function<LocationPtr(const CatalogEntry&)> make = [&](const CatalogEntry& entry) {
        // A location shared by several others is made once and the same pointer reused.
        if (auto made = locations_.find(entry.key); made != locations_.end()) {
            return made->second;
        }
        auto location = std::make_shared<ResourceLocation>();
        location->primaryKey = entry.key;
        location->providerId = entry.provider;
        location->internalId = expandRoot(entry.internalId, roots);
        // Tested on the catalog's own id, because the expanded one no longer shows its root.
        location->remote = entry.internalId.starts_with(kContentServerRoot);
        location->hash = entry.hash;
        location->size = entry.size;
        for (const std::string& dep : entry.dependencies) {
            location->dependencies.push_back(make(*byKey.at(dep)));
        }
        locations_.emplace(entry.key, location);
        return LocationPtr(location);
    };
    for (const CatalogEntry& entry : catalog.locations) {
        make(entry);
    }
}

// An unknown key gives null, which callers must test for.
LocationPtr ResourceLocator::locate(std::string_view key) const {
    auto found = locations_.find(key);
    return found == locations_.end() ? nullptr : found->second;
}

} // namespace lk::addressable
