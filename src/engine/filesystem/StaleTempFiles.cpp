/*
 * Deletes temporary files whose name carries the id of a process that no longer exists. A file is
 * kept whenever its name does not parse or its writer might still run.
 */
#include "engine/filesystem/StaleTempFiles.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string>
#include <string_view>
#include <unistd.h>

namespace lk::fs {

namespace stdfs = std::filesystem;

std::size_t removeStaleTempFiles(const stdfs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    // A folder that cannot be opened yields an end iterator, so the result is 0.
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".") || !name.ends_with(".tmp") || !entry.is_regular_file(ec)) {
            continue;
        }
        // ".<target>.<pid>-<n>.tmp": the writer's process id sits between the last '.' before
        // the counter and the '-'.
        const std::string_view stem(name.data(), name.size() - 4);
        const std::size_t dash = stem.rfind('-');
        // For ".a.txt.123-4.tmp" the stem is ".a.txt.123-4", and the digits between this dot and
        // the dash give 123. A dot at 0 means no target name.
        const std::size_t dot = stem.rfind('.', dash);
        if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) {
            continue;
        }
        long pid = 0;
        const std::string_view pidText = stem.substr(dot + 1, dash - dot - 1);
        auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        // Zero and negative ids must not reach kill(), which would take them as process groups.
        if (error != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) {
            continue;
        }
        if (pid == static_cast<long>(::getpid())) {
            continue;
        }
        // Alive, or alive under another user (EPERM): its writer may still be at work.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
            continue;
        }
        if (stdfs::remove(entry.path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace lk::fs
