#pragma once
// A fresh, empty folder under the system's temporary folder for one test, removed with the object.

#include <filesystem>
#include <string>
#include <vector>

namespace lk::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& str() const { return text_; }
    // Every entry's name, so a test can see that no temporary file was left behind.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
    std::string text_;
};

} // namespace lk::test
