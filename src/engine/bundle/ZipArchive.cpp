/*
 * Opens a zip archive through libzip, records its entry names and reads entries by name. Both ways
 * of opening meet in open(), which must set the bytes, the libzip handle, the names and the
 * locations in that order. read() then takes entries marked direct straight from the bytes without
 * a lock, and sends the rest through the one libzip handle under a mutex.
 */
#include "engine/bundle/ZipArchive.h"

#include "engine/bundle/ZipEntryReader.h"
#include "engine/bundle/ZipSource.h"

#include <fmt/format.h>
#include <system_error>
#include <zip.h>

namespace lk {

namespace {

// Lets a unique_ptr close the entry on each early return.
struct ZipFileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

ZipArchive::~ZipArchive() {
    if (zip_ != nullptr) {
        zip_discard(zip_); // before bytes_, which its source reads
    }
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::openFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined is reported as
    // missing.
    if (!std::filesystem::exists(file, ec)) {
        return makeError("no such file");
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        return makeError("not a regular file");
    }
    Result<std::unique_ptr<ArchiveBytes>> bytes = ArchiveBytes::openFile(file);
    if (!bytes) {
        return makeError(bytes.error());
    }
    return open(std::move(*bytes));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::openMemory(std::string bytes) {
    return open(ArchiveBytes::inMemory(std::move(bytes)));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::open(std::unique_ptr<ArchiveBytes> bytes) {
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    // Stored before the source is made, because the source reads from these bytes for as long as
    // the handle is open.
    archive->bytes_ = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = makeZipSource(*archive->bytes_, &error);
    if (source == nullptr) {
        // Copied before zip_error_fini(), since the text may belong to the error object.
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return makeError(fmt::format("cannot read the archive ({})", text));
    }
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive that contradicts
    // itself fails here and not at a later read.
    archive->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive->zip_ == nullptr) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // libzip takes over the source when the open succeeds; after a failure it is still ours to
        // free.
        zip_source_free(source);
        return makeError(fmt::format("not a readable zip archive ({})", text));
    }
    zip_error_fini(&error);
    // Returning here destroys `archive`, whose destructor discards the handle.
    if (Result<void> listed = archive->listEntries(); !listed) {
        return makeError(listed.error());
    }
    archive->locations_ = locateZipEntries(*archive->bytes_, archive->zip_);
    return archive;
}

// One unreadable name fails the whole listing, so a position in names_ equals the entry's libzip
// index.
Result<void> ZipArchive::listEntries() {
    zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count < 0) {
        return makeError("cannot list the archive's entries");
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            return makeError(fmt::format("entry {} has no readable name", i));
        }
        names_.emplace_back(name);
        // emplace() keeps the first of equal names: with entries a, b, a the index maps a to 0,
        // while names_ holds all three for callers that look for duplicates.
        index_.emplace(names_.back(), static_cast<std::uint64_t>(i));
    }
    return {};
}

Result<std::string> ZipArchive::read(std::string_view name, std::uint64_t maxBytes) const {
    auto it = index_.find(name);
    if (it == index_.end()) {
        return makeError("no such entry");
    }
    // The index may lie beyond locations_, which can be empty; such entries go through libzip.
    if (it->second < locations_.size() && locations_[it->second].direct) {
        const ZipEntryLocation& entry = locations_[it->second];
        // Checked before any buffer is allocated; an entry of exactly `maxBytes` is still read.
        if (entry.size > maxBytes) {
            return makeError(
                fmt::format("the entry is {} bytes; at most {} are read", entry.size, maxBytes));
        }
        return readZipEntry(*bytes_, entry, it->first);
    }
    return readThroughLibzip(it->second, maxBytes);
}

Result<std::string> ZipArchive::readThroughLibzip(std::uint64_t index,
                                                  std::uint64_t maxBytes) const {
    // Held until return, as calls on one handle must not overlap and the error text comes from
    // that handle too. `file` is declared later, so it is closed before the mutex is released.
    std::lock_guard lock(mutex_);
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks which fields it filled in; without a known size the limit below could not be
    // applied.
    if (zip_stat_index(zip_, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        return makeError(fmt::format("cannot read the entry ({})", zip_strerror(zip_)));
    }
    if (st.size > maxBytes) {
        return makeError(
            fmt::format("the entry is {} bytes; at most {} are read", st.size, maxBytes));
    }
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(zip_, index, 0));
    if (!file) {
        return makeError(fmt::format("cannot open the entry ({})", zip_strerror(zip_)));
    }
    std::string out(static_cast<std::size_t>(st.size), '\0');
    std::uint64_t done = 0;
    // One call may return less than was asked: for 10 bytes, a first read of 6 leaves 4 for the
    // next.
    while (done < st.size) {
        zip_int64_t n = zip_fread(file.get(), out.data() + done, st.size - done);
        if (n < 0) {
            return makeError(fmt::format("the entry is damaged ({})",
                                         zip_error_strerror(zip_file_get_error(file.get()))));
        }
        // Without this test, data that ends early would keep the loop running forever.
        if (n == 0) {
            return makeError("the entry is shorter than its stated size");
        }
        done += static_cast<std::uint64_t>(n);
    }
    // Reading past the stated size finishes the checksum test (and finds longer content).
    char extra = 0;
    zip_int64_t n = zip_fread(file.get(), &extra, 1);
    // 0 is the good outcome, a negative value a failed read or checksum, and 1 a byte too many.
    // For an entry of size 0 this is the sole read.
    if (n != 0) {
        return makeError(n < 0 ? fmt::format("the entry is damaged ({})",
                                             zip_error_strerror(zip_file_get_error(file.get())))
                               : std::string("the entry is longer than its stated size"));
    }
    return out;
}

} // namespace lk
