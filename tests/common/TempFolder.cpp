/*
 * Makes a uniquely named folder with mkdtemp(), keeps its name as a path and as text, and deletes
 * it with its contents on destruction.
 */
#include "common/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace lk::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lk-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
    text_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> out;
    // Subfolders are not entered, and the order is unspecified.
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
        out.push_back(e.path().filename().string());
    }
    return out;
}

} // namespace lk::test
