/*
 * Feeds an archive's bytes to libzip. Memory goes to libzip's buffer source; a file gets a
 * callback source whose FileSource state holds the read position, the last error and one block
 * read ahead. libzip drives it through fileSourceCommand: open, seek and read move the position,
 * and a failed command leaves its error in the state for a later error command. The state is
 * released by the free command.
 */
#include "engine/bundle/ZipSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace lk {

namespace {

// libzip reads an archive in small pieces here and there (each entry's local header, then its
// data): reads are served from one block read ahead, so that most cost no system call.
constexpr std::size_t kBlockSize = 64 << 10;

// `block` holds the file's bytes from blockStart on and is independent of `position`, so seeking
// does not discard it.
struct FileSource {
    const ArchiveBytes* bytes = nullptr;
    zip_uint64_t position = 0;
    zip_error_t error{};
    std::string block;
    zip_uint64_t blockStart = 0;

    // Up to `length` bytes at the position (fewer only at the end of the file).
    Result<std::size_t> read(char* out, std::size_t length) {
        // Does not move `position`; the read command does that, and only on success.
        std::size_t done = 0;
        while (done < length) {
            const zip_uint64_t at = position + done;
            // The first test guards the subtraction in the second. An empty block always misses,
            // which covers the first read.
            if (at < blockStart || at - blockStart >= block.size()) {
                // A remainder of a block or more goes straight to the caller's buffer. With 10 KiB
                // left in the block, a read of 100 KiB copies those 10 and fetches the other 90
                // directly.
                if (length - done >= kBlockSize) {
                    Result<std::size_t> n = bytes->readAt(at, out + done, length - done);
                    return n ? Result<std::size_t>(done + *n) : n;
                }
                block.resize(kBlockSize);
                Result<std::size_t> n = bytes->readAt(at, block.data(), kBlockSize);
                // Trimmed to what was really read, so stale bytes are never served; after a
                // failure the block is empty and the next read tries the file again.
                block.resize(n ? *n : 0);
                blockStart = at;
                if (!n || *n == 0) {
                    return n ? Result<std::size_t>(done) : n;
                }
            }
            // With a block starting at 1000, a read at 1010 copies from index 10, up to the end of
            // the block or of the request, and the loop fetches the next block if more is wanted.
            const auto from = static_cast<std::size_t>(at - blockStart);
            const std::size_t n = std::min(length - done, block.size() - from);
            std::memcpy(out + done, block.data() + from, n);
            done += n;
        }
        return done;
    }
};

// libzip learns only of the -1 from the callback and asks for the details with ZIP_SOURCE_ERROR,
// so the error must be stored first.
zip_int64_t fail(FileSource& s, int zipError, int systemError = 0) {
    zip_error_set(&s.error, zipError, systemError);
    return -1;
}

zip_int64_t fileSourceCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    FileSource& s = *static_cast<FileSource*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s.position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        Result<std::size_t> n = s.read(static_cast<char*>(data), static_cast<std::size_t>(length));
        if (!n) {
            return fail(s, ZIP_ER_READ, EIO);
        }
        s.position += *n;
        return static_cast<zip_int64_t>(*n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            return fail(s, ZIP_ER_INVAL);
        }
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = s.bytes->size();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, length);
    // The last command a source gets; `s` is gone after the delete and must not be touched.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s.error);
        delete &s;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Handles offsets from the start, the position or the end, and refuses results outside the
        // file. It records the error in the state itself, so there is no call to fail().
        zip_int64_t to =
            zip_source_seek_compute_offset(s.position, s.bytes->size(), data, length, &s.error);
        if (to < 0) {
            return -1;
        }
        s.position = static_cast<zip_uint64_t>(to);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(s.position);
    case ZIP_SOURCE_ACCEPT_EMPTY:
        return 0; // an empty file is not an archive
    case ZIP_SOURCE_SUPPORTS:
        // libzip decides from this list what it may ask for, so it must match the cases above; -1
        // ends it. Seek and tell are needed for an archive to be opened from the source.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                                              ZIP_SOURCE_ACCEPT_EMPTY, -1);
    default:
        return fail(s, ZIP_ER_OPNOTSUPP);
    }
}

} // namespace

zip_source_t* makeZipSource(const ArchiveBytes& bytes, zip_error_t* error) {
    if (!bytes.fromFile()) {
        // The 0 tells libzip not to free the memory, which still belongs to `bytes`.
        return zip_source_buffer_create(bytes.memory().data(), bytes.memory().size(), 0, error);
    }
    auto* state = new FileSource();
    state->bytes = &bytes;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function_create(fileSourceCommand, state, error);
    // Without a source no free command will come, so the state is released here. On success the
    // source owns it.
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

} // namespace lk
