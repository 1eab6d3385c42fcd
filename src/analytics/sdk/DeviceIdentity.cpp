/*
 * Keeps a random device id in a file so that it stays the same between runs, and offers the marker
 * files that record a one-time event. Storage failures are logged, not returned: a caller gets a
 * valid id even if it could not be saved.
 */
#include "analytics/sdk/DeviceIdentity.h"

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

#include <cstdint>
#include <random>
#include <system_error>

namespace lumenkite::sdk {

namespace stdfs = std::filesystem;

std::string randomHexId() {
    // random_device reads the system's entropy source; a fresh one per call keeps this free of
    // shared state between threads.
    std::random_device source;
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        // Each 32-bit word gives eight digits, lowest four bits first, so 0x1F becomes "f1000000";
        // four words make the 32 characters.
        for (int i = 0; i < 8; ++i) {
            out.push_back(digits[bits & 0xF]);
            bits >>= 4;
        }
    }
    return out;
}

// Accepts just the form randomHexId makes; uppercase hex digits are refused.
bool isDeviceId(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string loadOrCreateDeviceId(const stdfs::path& file) {
    if (file.empty()) {
        return randomHexId();
    }
    std::error_code ec;
    if (stdfs::exists(file, ec)) {
        if (const lk::Result<std::string> text = lk::fs::readFile(file)) {
            std::string_view id = *text;
            // The id is stored with a line break, which has to go before the length check.
            while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
                id.remove_suffix(1);
            }
            if (isDeviceId(id)) {
                return std::string(id);
            }
        }
        lk::log::warning("analytics device id file '{}' is unreadable; a new id is made",
                         file.string());
    }
    // Reached when the file is missing or its content is rejected; in the second case the write
    // replaces it.
    std::string id = randomHexId();
    if (const lk::Result<void> written = lk::fs::writeFileAtomic(file, id + "\n"); !written) {
        lk::log::warning("analytics device id could not be stored ({}); it lasts for this run",
                         written.error());
    }
    return id;
}

bool markerExists(const stdfs::path& file) {
    std::error_code ec;
    // A path that cannot be examined counts as having no marker.
    return !file.empty() && stdfs::exists(file, ec);
}

void writeMarker(const stdfs::path& file, std::string_view content) {
    if (file.empty()) {
        return;
    }
    if (const lk::Result<void> written = lk::fs::writeFileAtomic(file, content); !written) {
        lk::log::warning("marker '{}' could not be written ({})", file.string(), written.error());
    }
}

} // namespace lumenkite::sdk
