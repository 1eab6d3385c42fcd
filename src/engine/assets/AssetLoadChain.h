#pragma once
// The asset loads in progress on this thread, outermost first. Assets refer to other assets (an
// atlas to its pictures, a template to its sprites, a record asset to anything), and a file may
// refer to itself or close a ring through others; every store that makes an asset (the resource
// store, asset bundles) enters the path here first, so such a ring is refused with its chain
// named instead of recursing until the stack overflows.

#include <string>
#include <string_view>

namespace lk {

class AssetLoadGuard {
public:
    // Enters `assetPath`; refused when a load of that path is already in progress further out.
    explicit AssetLoadGuard(std::string_view assetPath);
    ~AssetLoadGuard();
    AssetLoadGuard(const AssetLoadGuard&) = delete;
    AssetLoadGuard& operator=(const AssetLoadGuard&) = delete;

    // False when the load would re-enter itself; it must then give none.
    bool entered() const { return entered_; }
    // For a refused load: the ring, "A -> B -> A", from the first load of the path to this one.
    const std::string& cycle() const { return cycle_; }

private:
    bool entered_ = false;
    std::string cycle_;
};

} // namespace lk
