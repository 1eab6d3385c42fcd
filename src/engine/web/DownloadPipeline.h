#pragma once
// The two slow steps of a download to a file, each on a thread of its own, so that the web
// thread only takes bytes off the socket and the connection does not stall behind the disk or
// the hash: one thread writes the bytes to the file, the other computes their MD5. Bytes are
// gathered into chunks of 1 MiB and handled in order; chunk buffers are reused.
//
// Whole chunks at block-aligned offsets are written past the page cache (O_DIRECT) where the
// file system allows it: they reach the disk while the rest arrives, costing no copy and no
// later write-back, so the flush before the file is used has little left to do. The last,
// partial chunk and files resumed at an odd offset go through the page cache as usual.
//
// Chunk buffers are shared by the pipelines of the process and kept between downloads: a new
// download reuses the memory of the last one instead of mapping fresh memory and faulting it in
// page by page, and the end of a download does not wait for its buffers to be unmapped.
//
// Internal to src/engine/web.

#include "engine/text/Md5.h"
#include "engine/text/Result.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lk::web {

class DownloadPipeline {
public:
    static constexpr std::size_t kChunkBytes = 1u << 20;

    DownloadPipeline() = default;
    ~DownloadPipeline(); // waits for the queued chunks, then ends the threads
    DownloadPipeline(const DownloadPipeline&) = delete;
    DownloadPipeline& operator=(const DownloadPipeline&) = delete;

    // Written bytes go to `fd` from `offset` on (the descriptor's position, which only this
    // pipeline moves until drain()). Call before the first written byte, or after drain().
    void setFile(int fd, std::uint64_t offset);
    // Bytes for the file and the hash. Waits while too many chunks are in flight.
    void add(std::string_view bytes);
    // Bytes for the hash only (what a resumed file already holds).
    void addHashOnly(std::string_view bytes);
    // Forgets the bytes not yet handed over (a new answer starts the file over).
    void dropGathered();
    // Hands over the gathered bytes and waits until every byte is written and hashed.
    void drain();
    // The first write failure so far, as the system's reason; the bytes after it are hashed,
    // not written.
    Result<void> writeResult() const;
    // drain(), then the digest of everything hashed since the last finish; the hash starts over.
    text::Md5Digest finishHash();

private:
    struct Chunk;
    struct FreeBytes {
        void operator()(char* p) const;
    };
    using Bytes = std::unique_ptr<char, FreeBytes>;

    void gather(std::string_view bytes, bool write);
    void submitGathered();
    Bytes takeBuffer(); // under no lock; waits while too many chunks are in flight
    // The process's kept buffers: take one (null when none is kept), give one back.
    struct Kept;
    static Kept& kept();
    static Bytes takeKept();
    static void keep(Bytes buffer);
    void startThreads();
    void writeLoop();
    void hashLoop();
    // The thread's part in `chunk` is done (under the lock); true when that frees the chunk.
    bool release(const std::shared_ptr<Chunk>& chunk);
    // Writes `size` bytes at `data` to `fd`, whose position is `at`; the system's reason when
    // it fails.
    std::string writeChunk(int fd, const char* data, std::size_t size, std::uint64_t at);

    // The chunk being filled (web thread only).
    std::shared_ptr<Chunk> gathering_;

    mutable std::mutex mutex_;
    // Two conditions, so a thread is woken only for what it waits for: the writer and the hash
    // thread for chunks to take (or the end), the web thread for room and for a drained pipeline.
    std::condition_variable workAdded_;
    std::condition_variable spaceFreed_;
    std::deque<std::shared_ptr<Chunk>> toWrite_;
    std::deque<std::shared_ptr<Chunk>> toHash_;
    int inFlight_ = 0; // chunks submitted and not yet released
    int busy_ = 0;     // threads working on a chunk they took
    bool stopping_ = false;
    int fd_ = -1;
    std::uint64_t offset_ = 0;
    std::string writeError_;
    text::Md5Hasher hasher_; // the hash thread's while it runs

    bool directRefused_ = false; // the writer thread's: the file system does not take O_DIRECT

    std::thread writer_;
    std::thread hashThread_;
};

} // namespace lk::web
