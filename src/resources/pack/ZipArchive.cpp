/*
 * Writes and reads zip archives through libzip. writeZip builds one in a memory buffer and
 * writeZipFile in a file; both pass their entries through addEntries, which fixes what must be
 * equal for equal bytes: method, time and attributes. libzip only registers the entries there and
 * compresses their data in zip_close, so entry data must stay valid until then.
 */
#include "resources/pack/ZipArchive.h"

#include <ctime>
#include <memory>
#include <type_traits>
#include <zip.h>

namespace lumenkite::pack {

namespace {

// Takes the text before zip_error_fini, which may free it, and leaves the error finished: call it
// once per error.
std::string errorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// libzip turns the time into a DOS date with localtime(), so the time_t of local 1980-01-01
// 00:00 gives the same stored date in every time zone.
std::time_t fixedEntryTime() {
    std::tm tm{};
    // tm_year counts from 1900, so 80 is 1980.
    tm.tm_year = 80;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 0;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The libzip compression id and its level; for a compressing method, 0 leaves the level to
// libzip's default.
struct Method {
    zip_int32_t id;
    zip_uint32_t level;
};

Method methodFor(ZipMethod method) {
    switch (method) {
    case ZipMethod::Store:
        return {ZIP_CM_STORE, 0};
    case ZipMethod::DeflateFast:
        return {ZIP_CM_DEFLATE, 1};
    case ZipMethod::DeflateBest:
        return {ZIP_CM_DEFLATE, 9};
    case ZipMethod::Xz:
        // Without XZ support the setting becomes that of DeflateBest, so writing still works, but
        // the bytes differ from those of a libzip that has XZ.
        if (xzSupported()) {
            return {ZIP_CM_XZ, 0}; // libzip's default XZ level
        }
        return {ZIP_CM_DEFLATE, 9};
    }
    return {ZIP_CM_STORE, 0};
}

// Reads the whole content of a source that holds a finished archive.
lk::Result<std::string> sourceBytes(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        return lk::makeError(std::string("cannot read the archive: ") +
                             zip_error_strerror(zip_source_error(source)));
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // A read may return less than the buffer holds, so the loop goes on until 0: 70000 bytes
        // take at least two reads, then the ending one.
        zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        if (n < 0) {
            zip_source_close(source);
            return lk::makeError(std::string("cannot read the archive: ") +
                                 zip_error_strerror(zip_source_error(source)));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    zip_source_close(source);
    return bytes;
}

// Adds every entry with the fixed time and attributes; the problem, or empty.
template <class Entry>
std::string addEntries(zip_t* archive, const std::vector<Entry>& entries, ZipMethod method) {
    const Method m = methodFor(method);
    const std::time_t when = fixedEntryTime();
    for (const Entry& entry : entries) {
        zip_source_t* data = nullptr;
        // ZipEntry has no file member, so the choice must be made at compile time; a plain if
        // would not compile for it.
        if constexpr (std::is_same_v<Entry, ZipFileEntry>) {
            // The final 0 tells libzip not to free the caller's bytes. For a file, 0 and -1 mean
            // from the start to the end.
            data = entry.file.empty()
                       ? zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0)
                       : zip_source_file(archive, entry.file.c_str(), 0, -1);
        } else {
            data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        }
        if (data == nullptr) {
            return "cannot add \"" + entry.name + "\": " + zip_strerror(archive);
        }
        // Success hands data to the archive; on failure it still belongs here and has to be freed.
        // Without the overwrite flag a repeated name is refused.
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return "cannot add \"" + entry.name + "\": " + zip_strerror(archive);
        }
        auto i = static_cast<zip_uint64_t>(index);
        // The upper 16 bits of the attributes carry the Unix mode: octal 0100644, a regular file
        // with rw-r--r--, is 0x81A4, giving 0x81A40000.
        if (zip_set_file_compression(archive, i, m.id, m.level) < 0 ||
            zip_file_set_mtime(archive, i, when, 0) < 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(0100644) << 16) < 0) {
            return "cannot set up \"" + entry.name + "\": " + zip_strerror(archive);
        }
    }
    return {};
}

} // namespace

bool xzSupported() {
    // The second argument, 1, asks about compressing rather than decompressing.
    return zip_compression_method_supported(ZIP_CM_XZ, 1) != 0;
}

lk::Result<std::string> writeZip(const std::vector<ZipEntry>& entries, ZipMethod method) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (target == nullptr) {
        return lk::makeError("cannot start an archive: " + errorText(&error));
    }
    zip_t* archive = zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed open has not taken over the source, so it is freed here.
    if (archive == nullptr) {
        zip_source_free(target);
        return lk::makeError("cannot start an archive: " + errorText(&error));
    }
    zip_source_keep(target); // it outlives the archive: its bytes are the result
    // Drops the extra reference on each return from here on, while zip_close or zip_discard drops
    // the archive's own.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> targetOwner(target, &zip_source_free);

    if (std::string problem = addEntries(archive, entries, method); !problem.empty()) {
        zip_discard(archive);
        return lk::makeError(problem);
    }
    // The archive is written at this point. A failed zip_close leaves it open, so its message can
    // still be read and it must then be discarded.
    if (zip_close(archive) < 0) {
        std::string text = std::string("cannot write the archive: ") + zip_strerror(archive);
        zip_discard(archive);
        return lk::makeError(text);
    }
    return sourceBytes(target);
}

lk::Result<void> writeZipFile(const std::filesystem::path& archivePath,
                              const std::vector<ZipFileEntry>& entries, ZipMethod method) {
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        // zip_open reports a bare code; wrapping it lets errorText produce the message.
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        return lk::makeError("cannot create " + archivePath.string() + ": " + errorText(&details));
    }
    if (std::string problem = addEntries(archive, entries, method); !problem.empty()) {
        // Discarding drops the pending changes without writing them to archivePath.
        zip_discard(archive);
        return lk::makeError(problem);
    }
    if (zip_close(archive) < 0) {
        std::string text =
            "cannot write " + archivePath.string() + ": " + std::string(zip_strerror(archive));
        zip_discard(archive);
        return lk::makeError(text);
    }
    return {};
}

lk::Result<std::vector<ZipEntry>> readZip(const std::string& archiveBytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The bytes are used in place, not copied, so archiveBytes must stay unchanged until the
    // archive is closed.
    zip_source_t* source =
        zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    if (source == nullptr) {
        return lk::makeError("not a zip archive: " + errorText(&error));
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        return lk::makeError("not a zip archive: " + errorText(&error));
    }
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        if (zip_stat_index(archive, index, 0, &stat) < 0 ||
            (file = zip_fopen_index(archive, index, 0)) == nullptr) {
            std::string text = std::string("cannot read an entry: ") + zip_strerror(archive);
            zip_close(archive);
            return lk::makeError(text);
        }
        ZipEntry& entry = entries.emplace_back();
        entry.name = stat.name;
        entry.bytes.resize(static_cast<std::size_t>(stat.size));
        zip_int64_t n = zip_fread(file, entry.bytes.data(), stat.size);
        zip_fclose(file);
        // A short read is an error too. An empty entry passes: 0 bytes read equals size 0.
        if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size) {
            zip_close(archive);
            return lk::makeError("cannot read the entry \"" + entry.name + "\"");
        }
    }
    zip_close(archive);
    return entries;
}

} // namespace lumenkite::pack
