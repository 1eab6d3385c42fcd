#pragma once
// A copy of the demo project for a test to edit, pack or run, with the per-user data of those
// runs kept beside it (never in the machine's real data folder, which other tests share).

#include <filesystem>
#include <map>
#include <string>

namespace lk::test {

struct DemoCopy {
    std::filesystem::path project;          // FOLDER/demo
    std::map<std::string, std::string> env; // XDG_DATA_HOME=FOLDER/data
};

DemoCopy copyDemo(const std::filesystem::path& folder);

} // namespace lk::test
