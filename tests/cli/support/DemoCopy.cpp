/*
 * Copies the demo into FOLDER/demo, keeping symbolic links as links, and returns its path with an
 * environment that puts per-user data in FOLDER/data.
 */
#include "support/DemoCopy.h"

namespace lk::test {

DemoCopy copyDemo(const std::filesystem::path& folder) {
    DemoCopy copy{folder / "demo", {{"XDG_DATA_HOME", (folder / "data").string()}}};
    std::filesystem::copy(std::filesystem::path(LK_SOURCE_DIR) / "content/demo", copy.project,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::copy_symlinks);
    return copy;
}

} // namespace lk::test
