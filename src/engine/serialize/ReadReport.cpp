/*
 * Formats and logs the problems of one file read, putting the source label and the place in front,
 * as in "Start.scene: objects[0].name: expected a string". Warnings leave the error count
 * unchanged.
 */
#include "engine/serialize/ReadReport.h"

#include "engine/log/Log.h"

namespace lk {

std::string ReadReport::format(std::string_view path, std::string_view message) const {
    if (path.empty()) {
        return fmt::format("{}: {}", source_, message);
    }
    return fmt::format("{}: {}: {}", source_, path, message);
}

void ReadReport::error(std::string_view path, std::string_view message) {
    ++errors_;
    log::error(format(path, message));
}

void ReadReport::warning(std::string_view path, std::string_view message) {
    log::warning(format(path, message));
}

} // namespace lk
