/*
 * Creates a uniquely named folder in the system's temporary directory and removes it, contents
 * included, on destruction.
 */
#include "support/RunningApp.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace lumenkite::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lk-resources-XXXXXX").string();
    // mkdtemp writes the real name over the X's in `pattern`.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

} // namespace lumenkite::test
