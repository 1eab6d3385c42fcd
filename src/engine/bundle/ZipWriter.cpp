/*
 * Builds a zip archive in a growable libzip memory buffer and returns its bytes as a string.
 * writeZipArchive opens an archive on the buffer, adds the entries with their compression methods,
 * closes the archive, which is when libzip compresses and writes, and then reads the buffer back.
 * The order matters because the buffer must outlive the archive: a second reference is held on it
 * from before the open until the result is copied, and every way out has to release it.
 */
#include "engine/bundle/ZipWriter.h"

#include <fmt/format.h>
#include <zip.h>

namespace lk {

namespace {

zip_int32_t methodOf(ZipCompression c) {
    switch (c) {
    case ZipCompression::Store:
        return ZIP_CM_STORE;
    case ZipCompression::Deflate:
        return ZIP_CM_DEFLATE;
    case ZipCompression::Xz:
        return ZIP_CM_XZ;
    }
    // Reached only by a value that is none of the enumerators; leaving out a default lets the
    // compiler warn when a new one is not handled.
    return ZIP_CM_DEFLATE;
}

std::string sourceError(zip_source_t* source) {
    return zip_error_strerror(zip_source_error(source));
}

} // namespace

bool zipCompressionSupported(ZipCompression compression) {
    return zip_compression_method_supported(methodOf(compression), 1) != 0;
}

Result<std::string> writeZipArchive(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        zip_error_fini(&error);
        return makeError("cannot make a memory buffer");
    }
    zip_source_keep(buffer); // kept past zip_close, to read the result
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // Two references are released: a failed open takes none, so both the one from the creation
        // and the one from the keep are still held here. On the later error paths the archive owns
        // one and zip_discard releases it.
        zip_source_free(buffer);
        zip_source_free(buffer);
        return makeError(fmt::format("cannot start an archive ({})", text));
    }
    zip_error_fini(&error);
    for (const ZipEntry& e : entries) {
        // libzip refers to the entry's bytes without copying them, so `entries` must stay
        // unchanged until zip_close has read them.
        zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        // Without an overwrite flag, a name already in the archive makes this fail. The archive
        // takes over `data` only on success, which is why the failure path frees it.
        zip_int64_t index =
            data == nullptr ? -1 : zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Copied before the discard, since the message belongs to the archive.
            std::string text = zip_strerror(archive);
            if (data != nullptr) {
                zip_source_free(data);
            }
            zip_discard(archive);
            zip_source_free(buffer);
            return makeError(fmt::format("cannot add the entry '{}' ({})", e.name, text));
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     methodOf(e.compression), 0) != 0) {
            std::string text = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            return makeError(fmt::format("cannot compress the entry '{}' ({})", e.name, text));
        }
    }
    // A failed close leaves the archive open, so it still has to be discarded; a successful one
    // has already freed it.
    if (zip_close(archive) != 0) {
        std::string text = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        return makeError(fmt::format("cannot write the archive ({})", text));
    }
    std::string out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        std::string text = sourceError(buffer);
        zip_source_free(buffer);
        return makeError(fmt::format("cannot read the archive back ({})", text));
    }
    out.resize(static_cast<std::size_t>(st.size));
    zip_int64_t n = zip_source_read(buffer, out.data(), st.size);
    // Closed and released before the count is checked, so that a short read leaks nothing.
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        return makeError("cannot read the archive back");
    }
    return out;
}

} // namespace lk
