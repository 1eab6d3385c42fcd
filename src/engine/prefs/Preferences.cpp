/*
 * Keeps typed key/value pairs in memory and mirrors them to one JSON file. The constructor loads
 * the file into values_; the setters go through store(), and it and the delete methods raise
 * revision_ to mark a change. Comparing revision_ with savedRevision_ lets save() skip unchanged
 * data, and failedRevision_ stops saveIfDirty() from repeating a failed save every frame.
 * corruptFileOnDisk_ ties loading to saving: once load() rejects a file, save() must copy it aside
 * before replacing it.
 */
#include "engine/prefs/Preferences.h"

#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/log/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace lk::prefs {

namespace stdfs = std::filesystem;
using nlohmann::json;

namespace {

// The value a float stands for, written with its shortest digits ("0.1", not
// "0.10000000149011612"); read back as a double and narrowed, it is the same float.
double shortestDouble(float value) {
    // The digits are made from the float itself, so widening noise never enters them. A whole
    // value such as 2.0f becomes "2" and then the double 2.0, which the JSON writer prints as 2.0,
    // so load() still sees a float and not an integer.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double result = 0;
    std::from_chars(buffer, end, result);
    return result;
}

} // namespace

Preferences::Preferences(stdfs::path folder, std::string_view fileName)
    : path_(std::move(folder) / fileName) {
    // Saves killed half-way leave their temporary files here; this object owns the folder.
    fs::removeStaleTempFiles(path_.parent_path());
    load();
}

void Preferences::load() {
    std::error_code ec;
    if (!stdfs::exists(path_, ec))
        return;
    const Result<std::string> bytes = fs::readFile(path_);
    if (!bytes) {
        // Unreadable is treated like corrupt: never replace a file we could not look at.
        log::warning("preferences file '{}' could not be read ({}); starting empty", path_.string(),
                     bytes.error());
        // Makes save() copy the file aside first; if that copy fails too, save() stops and the
        // file stays untouched.
        corruptFileOnDisk_ = true;
        return;
    }
    const json document = json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    std::string problem;
    if (document.is_discarded())
        problem = "not valid JSON";
    else if (!document.is_object())
        problem = "not a JSON object";
    // Entries collect here and reach values_ only after the whole document passes, so a bad value
    // half-way leaves no partial set behind.
    std::map<std::string, Value, std::less<>> loaded;
    if (problem.empty()) {
        for (const auto& [key, value] : document.items()) {
            if (value.is_number_integer()) {
                const auto wide = value.get<std::int64_t>();
                // The unsigned test has to come first: 18446744073709551615 read as a signed
                // 64-bit value wraps to -1, which would pass the int range check below.
                if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)
                    problem = "integer out of range for key '" + key + "'";
                else if (wide < std::numeric_limits<int>::min() ||
                         wide > std::numeric_limits<int>::max())
                    problem = "integer out of range for key '" + key + "'";
                else
                    loaded.emplace(key, static_cast<int>(wide));
            } else if (value.is_number_float()) {
                loaded.emplace(key, static_cast<float>(value.get<double>()));
            } else if (value.is_string()) {
                loaded.emplace(key, value.get<std::string>());
            } else {
                problem = "unsupported value type for key '" + key + "'";
            }
            if (!problem.empty())
                break;
        }
    }
    if (!problem.empty()) {
        log::warning("preferences file '{}' is corrupt ({}); starting empty, the file is kept "
                     "until a preference is stored",
                     path_.string(), problem);
        corruptFileOnDisk_ = true;
        return;
    }
    values_ = std::move(loaded);
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    // get_if yields null when the key holds another type, so a stored float 3.0 gives the default
    // here, not 3.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

// Variants are equal only when type and value both match: int 1 over float 1.0 is a change and
// replaces the type, while int 1 over int 1 leaves revision_ alone and causes no write.
void Preferences::store(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    ++revision_;
}

void Preferences::setInt(std::string_view key, int value) {
    store(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::warning("preference '{}' not set: {} cannot be stored", key, value);
        return;
    }
    store(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    store(key, std::string(value));
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    ++revision_;
}

void Preferences::deleteAll() {
    // Clearing counts as a change even when empty, so a corrupt file is replaced on request.
    values_.clear();
    ++revision_;
}

std::string Preferences::serialize() const {
    json document = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            document[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            document[key] = shortestDouble(*f);
        else
            document[key] = std::get<std::string>(value);
    }
    // Strings are stored as given; invalid UTF-8 is replaced rather than failing the save.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Takes the first free name, counting up from 2: with .corrupt and .corrupt-2 present, the copy
// becomes .corrupt-3. copy_file without options refuses to overwrite, so a name taken in the
// meantime gives an error and not a lost copy.
Result<void> Preferences::keepCorruptCopy() {
    std::error_code ec;
    stdfs::path copy = path_;
    copy += ".corrupt";
    for (int n = 2; stdfs::exists(copy, ec); ++n) {
        copy = path_;
        copy += ".corrupt-" + std::to_string(n);
    }
    stdfs::copy_file(path_, copy, ec);
    if (ec)
        return makeError("cannot keep a copy of corrupt preferences file '" + path_.string() +
                         "' as '" + copy.string() + "': " + ec.message());
    log::warning("corrupt preferences file '{}' kept as '{}'", path_.string(), copy.string());
    return {};
}

Result<void> Preferences::save() {
    if (!dirty())
        return {};
    if (corruptFileOnDisk_) {
        std::error_code ec;
        if (stdfs::exists(path_, ec)) {
            if (Result<void> kept = keepCorruptCopy(); !kept)
                return kept;
        }
        // Cleared only once the copy exists or there is no file to keep. If the write below then
        // fails, a retry makes no second copy.
        corruptFileOnDisk_ = false;
    }
    if (Result<void> written = fs::writeFileAtomic(path_, serialize()); !written)
        return written;
    savedRevision_ = revision_;
    return {};
}

void Preferences::saveIfDirty() {
    // After a failure at revision 5, later frames return here until a change makes it 6; a direct
    // save() ignores failedRevision_ and tries again. Its initial 0 equals the initial revision_,
    // but dirty() is false then, so it blocks nothing.
    if (!dirty() || failedRevision_ == revision_)
        return;
    if (Result<void> saved = save(); !saved) {
        failedRevision_ = revision_;
        log::error("preferences not saved: {}", saved.error());
    }
}

} // namespace lk::prefs
