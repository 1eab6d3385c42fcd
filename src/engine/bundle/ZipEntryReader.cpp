#include "engine/bundle/ZipEntryReader.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <utility>
#define ZLIB_CONST // input is read through const pointers
#include <zlib.h>

namespace lk {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kLocalSize = 30;
// Read with the local header, so that an extra field of up to this size costs no second read.
constexpr std::size_t kExtraRoom = 64;
// Larger compressed data is read in pieces of this size.
constexpr std::size_t kChunkSize = 64 << 10;

Error damaged(std::string_view why) {
    return makeError(fmt::format("the entry is damaged ({})", why));
}

// The entry's compressed bytes, piece by piece: first what came with the local header, then
// positioned reads.
class DataPieces {
public:
    DataPieces(const ArchiveBytes& bytes, std::uint64_t start, std::uint64_t size,
               std::string_view first)
        : bytes_(bytes), next_(start + first.size()), left_(size - first.size()), first_(first) {}

    bool done() const { return left_ == 0 && first_.empty(); }

    Result<std::string_view> next() {
        if (!first_.empty()) {
            return std::exchange(first_, std::string_view());
        }
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(left_, kChunkSize));
        Result<std::string_view> piece = bytes_.view(next_, length, scratch_);
        if (!piece) {
            return piece;
        }
        if (piece->size() != length) {
            return makeError("the archive ends inside the entry");
        }
        next_ += length;
        left_ -= length;
        return piece;
    }

private:
    const ArchiveBytes& bytes_;
    std::uint64_t next_;
    std::uint64_t left_;
    std::string_view first_;
    std::string scratch_;
};

Result<void> copyStored(DataPieces& pieces, std::string& out) {
    std::size_t done = 0;
    while (!pieces.done()) {
        Result<std::string_view> piece = pieces.next();
        if (!piece) {
            return makeError(piece.error());
        }
        std::memcpy(out.data() + done, piece->data(), piece->size());
        done += piece->size();
    }
    return {};
}

// One inflate state per thread, reset for each entry: a state costs two allocations (the
// state, and the window once a stream spans several reads) that a small entry would pay on
// every load.
class Inflater {
public:
    Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The state, ready for a new stream; none when zlib could not make one. `inflateReset`
    // keeps the input pointer and count: a stream that ended (or failed) before its last input
    // byte would hand the rest, from a buffer already gone, to the next entry.
    z_stream* fresh() {
        if (!ready_ || inflateReset(&stream_) != Z_OK) {
            return nullptr;
        }
        stream_.next_in = nullptr;
        stream_.avail_in = 0;
        return &stream_;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Inflates into `out`, which has exactly the stated size: content that ends before filling it,
// or that goes on past it, is an error.
Result<void> inflateInto(DataPieces& pieces, std::string& out) {
    thread_local Inflater inflater;
    z_stream* state = inflater.fresh();
    if (state == nullptr) {
        return makeError("cannot start decompressing the entry");
    }
    z_stream& stream = *state;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    unsigned char spill = 0; // room for one byte past the stated size
    bool spilling = false;
    for (;;) {
        if (stream.avail_in == 0 && !pieces.done()) {
            Result<std::string_view> piece = pieces.next();
            if (!piece) {
                return makeError(piece.error());
            }
            stream.next_in = reinterpret_cast<const Bytef*>(piece->data());
            stream.avail_in = static_cast<uInt>(piece->size());
        }
        if (stream.avail_out == 0) {
            if (spilling) {
                return makeError("the entry is longer than its stated size");
            }
            spilling = true;
            stream.next_out = &spill;
            stream.avail_out = 1;
        }
        const uInt inBefore = stream.avail_in;
        const uInt outBefore = stream.avail_out;
        // Z_FINISH once every byte is in: a stream that ends in this call needs no window.
        const int status = inflate(&stream, pieces.done() ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            return damaged(stream.msg != nullptr ? stream.msg : "not deflate data");
        }
        if (stream.avail_in == inBefore && stream.avail_out == outBefore) {
            if (stream.avail_in == 0 && pieces.done()) {
                return damaged("the compressed data ends early");
            }
            return damaged("the compressed data does not decode");
        }
    }
    if (spilling && stream.avail_out == 0) {
        return makeError("the entry is longer than its stated size");
    }
    if (!spilling && stream.avail_out != 0) {
        return makeError("the entry is shorter than its stated size");
    }
    return {};
}

} // namespace

Result<std::string> readZipEntry(const ArchiveBytes& bytes, const ZipEntryLocation& entry,
                                 std::string_view name) {
    std::string headScratch;
    const std::size_t headLength = kLocalSize + name.size() + kExtraRoom +
                                   std::min<std::size_t>(entry.compressedSize, kChunkSize);
    Result<std::string_view> head = bytes.view(entry.localHeader, headLength, headScratch);
    if (!head) {
        return makeError(head.error());
    }
    if (head->size() < kLocalSize || zipField32(head->data()) != kLocalSignature) {
        return damaged("no local header where the directory says");
    }
    const std::size_t nameSize = zipField16(head->data() + 26);
    const std::size_t dataOffset = kLocalSize + nameSize + zipField16(head->data() + 28);
    if (nameSize != name.size() || head->size() < kLocalSize + nameSize ||
        head->substr(kLocalSize, nameSize) != name) {
        return damaged("its local header names another entry");
    }
    const std::uint64_t dataStart = entry.localHeader + dataOffset;
    if (dataStart > bytes.size() || bytes.size() - dataStart < entry.compressedSize) {
        return makeError("the archive ends inside the entry");
    }
    std::string_view first;
    if (dataOffset < head->size()) {
        first = head->substr(dataOffset, entry.compressedSize);
    }
    DataPieces pieces(bytes, dataStart, entry.compressedSize, first);

    std::string out(entry.size, '\0');
    if (entry.method == kZipStored) {
        if (entry.compressedSize != entry.size) {
            return damaged("its stored and stated sizes differ");
        }
        if (Result<void> copied = copyStored(pieces, out); !copied) {
            return makeError(copied.error());
        }
    } else if (Result<void> inflated = inflateInto(pieces, out); !inflated) {
        return makeError(inflated.error());
    }
    if (crc32_z(0, reinterpret_cast<const Bytef*>(out.data()), out.size()) != entry.crc) {
        return damaged("CRC error");
    }
    return out;
}

} // namespace lk
