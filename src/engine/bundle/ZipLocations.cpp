/*
 * Builds the table of entry positions by walking the central directory in step with libzip's own
 * index. findCentralDirectory finds the end record in the archive's tail; locateZipEntries then
 * reads the whole directory at once and moves from record to record, comparing what it decodes
 * with what libzip reports for the same index. A disagreement or a malformed record gives up the
 * whole table, while an entry that is only unsuitable for direct reading keeps its slot with
 * `direct` false, so positions still equal libzip's indices.
 */
#include "engine/bundle/ZipLocations.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <zip.h>

namespace lk {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kEndSize = 22;
// The comment length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557 bytes
// before the end of the archive.
constexpr std::size_t kMaxCommentSize = 0xffff;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::size_t kCentralSize = 46;
// A 32-bit size or offset holding this value means that the real one is in a zip64 extra field.
constexpr std::uint32_t kZip64Marker = 0xffffffff;
constexpr std::uint16_t kEncryptedFlag = 1;

struct CentralDirectory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entries = 0;
};

// The end record whose comment reaches exactly to the end of the archive, searched from the
// end; none for a multi-disk or zip64 archive.
std::optional<CentralDirectory> findCentralDirectory(const ArchiveBytes& bytes) {
    const std::uint64_t size = bytes.size();
    if (size < kEndSize) {
        return std::nullopt;
    }
    // An archive of 100000 bytes is searched from 34443; one shorter than 65557 bytes is searched
    // from 0, since the min keeps the subtraction from wrapping.
    const std::uint64_t tailStart =
        size - std::min<std::uint64_t>(size, kEndSize + kMaxCommentSize);
    std::string scratch;
    Result<std::string_view> tail =
        bytes.view(tailStart, static_cast<std::size_t>(size - tailStart), scratch);
    if (!tail || tail->size() != size - tailStart) {
        return std::nullopt;
    }
    const char* p = tail->data();
    // The decrement happens in the test, so the first position tried is size - 22 and the last is
    // 0, without the unsigned counter being used below zero. With a tail of 30 bytes the body sees
    // 8 down to 0.
    for (std::size_t at = tail->size() - kEndSize + 1; at-- > 0;) {
        // The signature alone could also occur inside a comment, so the recorded comment length
        // must fit as well: in a tail of 100 bytes, a record at 70 needs a comment of exactly 8.
        if (zipField32(p + at) != kEndSignature ||
            at + kEndSize + zipField16(p + at + 20) != tail->size()) {
            continue;
        }
        const char* end = p + at;
        const std::uint16_t disk = zipField16(end + 4);
        const std::uint16_t directoryDisk = zipField16(end + 6);
        const std::uint16_t entriesHere = zipField16(end + 8);
        const std::uint16_t entries = zipField16(end + 10);
        // The record stores the size (at 12) before the offset (at 16), the struct the other way
        // round. Both are widened to 64 bits, so their sum below cannot wrap. The directory has to
        // end at or before the end record.
        CentralDirectory directory{zipField32(end + 16), zipField32(end + 12), entries};
        if (disk != 0 || directoryDisk != 0 || entriesHere != entries ||
            directory.offset == kZip64Marker ||
            directory.offset + directory.size > tailStart + at) {
            return std::nullopt;
        }
        return directory;
    }
    return std::nullopt;
}

} // namespace

std::vector<ZipEntryLocation> locateZipEntries(const ArchiveBytes& bytes, zip* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::optional<CentralDirectory> directory = findCentralDirectory(bytes);
    // The end record counts entries in 16 bits, so an archive with more than 65535 of them cannot
    // match here and gets no table.
    if (count <= 0 || !directory || directory->entries != static_cast<std::uint64_t>(count)) {
        return {};
    }
    std::string scratch;
    Result<std::string_view> records =
        bytes.view(directory->offset, static_cast<std::size_t>(directory->size), scratch);
    if (!records || records->size() != directory->size) {
        return {};
    }
    std::vector<ZipEntryLocation> locations(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        // The fixed 46 bytes must be there before the length fields inside them are read. `at`
        // never passes the end, because a step is taken only after the full record was found to
        // fit, so the subtraction cannot wrap.
        if (records->size() - at < kCentralSize) {
            return {};
        }
        const char* c = records->data() + at;
        const std::size_t nameSize = zipField16(c + 28);
        // Name, extra field and comment follow the fixed part: a 9-byte name with neither of the
        // others makes a record of 55 bytes.
        const std::size_t recordSize =
            kCentralSize + nameSize + zipField16(c + 30) + zipField16(c + 32);
        if (zipField32(c) != kCentralSignature || records->size() - at < recordSize) {
            return {};
        }
        const std::string_view rawName(c + kCentralSize, nameSize);
        const char* libzipRawName = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip's name is compared as a C string, so a raw name with a zero byte inside counts as
        // a mismatch.
        if (libzipRawName == nullptr || rawName != libzipRawName ||
            zip_stat_index(archive, i, 0, &st) != 0) {
            return {};
        }
        ZipEntryLocation& location = locations[static_cast<std::size_t>(i)];
        location.method = zipField16(c + 10);
        location.crc = zipField32(c + 16);
        location.compressedSize = zipField32(c + 20);
        location.size = zipField32(c + 24);
        location.localHeader = zipField32(c + 42);
        const bool plain = location.compressedSize != kZip64Marker &&
                           location.size != kZip64Marker && location.localHeader != kZip64Marker;
        constexpr zip_uint64_t kNeeded =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        // Zip64 entries skip this comparison: their 32-bit fields hold markers, not values, and
        // would wrongly empty the table for the whole archive.
        if (plain && ((st.valid & kNeeded) != kNeeded || st.size != location.size ||
                      st.comp_size != location.compressedSize || st.crc != location.crc ||
                      st.comp_method != location.method)) {
            return {};
        }
        const char* name = zip_get_name(archive, i, 0);
        // The last condition compares the raw name with the one libzip gives after decoding. A
        // name in an older encoding that libzip converts to UTF-8 differs there, so that entry is
        // left to libzip.
        location.direct = plain && (zipField16(c + 8) & kEncryptedFlag) == 0 &&
                          (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
                          st.encryption_method == ZIP_EM_NONE &&
                          (location.method == kZipStored || location.method == kZipDeflated) &&
                          name != nullptr && rawName == name;
        at += recordSize;
    }
    return locations;
}

} // namespace lk
