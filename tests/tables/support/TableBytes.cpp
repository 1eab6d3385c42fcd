/*
 * Builds a throwaway project folder for table tests, and lends its store to the process as the
 * current one from the first store() call until the project is destroyed.
 */
#include "support/TableBytes.h"

#include "engine/filesystem/FileIO.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace lumenkite::test {

TableProject::TableProject() {
    // mkdtemp replaces the six X characters in place, so it needs a string it may write to.
    std::string pattern = (std::filesystem::temp_directory_path() / "lk-tables-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "Assets" / "Resources" / "Datas");
}

TableProject::~TableProject() {
    // Clears the current store only if it is still this one; a test may have set another since.
    if (store_ && lk::ResourceStore::current() == store_.get()) {
        lk::ResourceStore::setCurrent(nullptr);
    }
    store_.reset();
    // With an error code the removal reports a failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void TableProject::addTable(std::string_view name, std::string_view bytes) {
    const auto path = folder_ / "Assets" / "Resources" / "Datas" / (std::string(name) + ".bytes");
    lk::Result<void> written = lk::fs::writeFileAtomic(path, bytes);
    if (!written) {
        throw std::runtime_error(written.error());
    }
}

lk::ResourceStore& TableProject::store() {
    // Later calls return the same store and do not make it current again.
    if (!store_) {
        store_ = std::make_unique<lk::ResourceStore>(folder_);
        lk::ResourceStore::setCurrent(store_.get());
    }
    return *store_;
}

} // namespace lumenkite::test
