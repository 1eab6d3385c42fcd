// Addressable catalogs: any bytes must be refused with a message or read without a crash; a
// catalog that was read writes out and reads back to the same text, and its locator resolves
// every key with dependencies that are themselves locations.

#include "engine/addressable/Catalog.h"
#include "engine/addressable/ResourceLocation.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "catalog broken: %s\n%s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace lka = lk::addressable;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto catalog = lka::parseCatalog(input, "fuzz.json");
    if (!catalog) {
        if (catalog.error().empty()) {
            broken("a refusal without a message", std::string(input));
        }
        return 0;
    }
    const std::string written = lka::writeCatalog(*catalog);
    auto again = lka::parseCatalog(written, "written.json");
    if (!again) {
        broken(("the written catalog is refused: " + again.error()).c_str(), written);
    }
    if (lka::writeCatalog(*again) != written) {
        broken("writing is not stable", written);
    }
    lka::ResourceLocator locator(*again, {"/packaged", "http://127.0.0.1:1"});
    for (const std::string& key : locator.keys()) {
        lka::LocationPtr location = locator.locate(key);
        if (!location) {
            broken("a listed key has no location", key);
        }
        // Dependencies are acyclic: walking them ends.
        std::set<const lka::ResourceLocation*> path;
        std::function<void(const lka::ResourceLocation&)> walk =
            [&](const lka::ResourceLocation& l) {
                if (!path.insert(&l).second) {
                    broken("a dependency cycle was accepted", key);
                }
                for (const lka::LocationPtr& dependency : l.dependencies) {
                    walk(*dependency);
                }
                path.erase(&l);
            };
        walk(*location);
        // No ".." part: an id stays below its root (names like ".b.." are fine).
        const std::string id = "/" + location->internalId + "/";
        if (id.find("/../") != std::string::npos) {
            broken("an internal id leaves its root", location->internalId);
        }
    }
    return 0;
}
