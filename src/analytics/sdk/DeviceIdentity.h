#pragma once
// The device's analytics identity: an identifier made once per per-user data folder and kept
// there, and markers for things that happen once per install.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenkite::sdk {

// 128 random bits as 32 lower-case hex digits.
std::string randomHexId();

// True for 32 lower-case hex digits, the form randomHexId() makes.
bool isDeviceId(std::string_view text);

// The identifier stored in `file`; a new one is made and stored when the file is missing or
// does not hold one. With an empty path a new identifier is made for this run only. A failed
// write is reported: the identifier then lasts for this run.
std::string loadOrCreateDeviceId(const std::filesystem::path& file);

// Markers: a small file whose existence says the thing has been done. Writing is atomic.
bool markerExists(const std::filesystem::path& file);
void writeMarker(const std::filesystem::path& file, std::string_view content);

} // namespace lumenkite::sdk
