// Anchor for the lk_system library; every area adds its own sources.
namespace lumenkite {
const char* systemLibraryName() { return "lumenkite-system"; }
} // namespace lumenkite
