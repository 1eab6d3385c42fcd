#include "engine/web/DownloadPipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace lk::web {

namespace {

// Enough in flight that a slow moment of the disk or the hash does not stop the socket, few
// enough that the wait for the last bytes at the end of a download stays short.
constexpr int kMaxInFlight = 8;

// What O_DIRECT asks of buffers, offsets and sizes on the usual file systems.
constexpr std::size_t kBlock = 4096;

// Buffers kept for the next download: what one download has in use at most (the chunks in
// flight and the one being filled).
constexpr std::size_t kKeptBuffers = kMaxInFlight + 1;

bool setDirect(int fd, bool direct) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return false;
    }
    if (((flags & O_DIRECT) != 0) == direct) {
        return true;
    }
    return ::fcntl(fd, F_SETFL, direct ? (flags | O_DIRECT) : (flags & ~O_DIRECT)) == 0;
}

} // namespace

struct DownloadPipeline::Chunk {
    Bytes bytes;
    std::size_t size = 0;
    bool write = true;
    int users = 0; // the threads that still need it
};

void DownloadPipeline::FreeBytes::operator()(char* p) const {
    std::free(p);
}

DownloadPipeline::~DownloadPipeline() {
    {
        std::unique_lock lock(mutex_);
        spaceFreed_.wait(lock, [this] { return inFlight_ == 0 && busy_ == 0; });
        stopping_ = true;
    }
    workAdded_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
    if (hashThread_.joinable()) {
        hashThread_.join();
    }
}

void DownloadPipeline::setFile(int fd, std::uint64_t offset) {
    std::lock_guard lock(mutex_);
    fd_ = fd;
    offset_ = offset;
}

struct DownloadPipeline::Kept {
    std::mutex mutex;
    std::vector<Bytes> buffers;
};

DownloadPipeline::Kept& DownloadPipeline::kept() {
    // Never destroyed: a download that the web thread cancels while the process exits still
    // gives its buffers back.
    static Kept& pool = *new Kept;
    return pool;
}

DownloadPipeline::Bytes DownloadPipeline::takeKept() {
    Kept& pool = kept();
    std::lock_guard lock(pool.mutex);
    if (pool.buffers.empty()) {
        return nullptr;
    }
    Bytes buffer = std::move(pool.buffers.back());
    pool.buffers.pop_back();
    return buffer;
}

void DownloadPipeline::keep(Bytes buffer) {
    Kept& pool = kept();
    std::lock_guard lock(pool.mutex);
    if (buffer && pool.buffers.size() < kKeptBuffers) {
        pool.buffers.push_back(std::move(buffer));
    }
}

DownloadPipeline::Bytes DownloadPipeline::takeBuffer() {
    {
        std::unique_lock lock(mutex_);
        spaceFreed_.wait(lock, [this] { return inFlight_ < kMaxInFlight; });
    }
    if (Bytes buffer = takeKept()) {
        return buffer;
    }
    Bytes buffer(static_cast<char*>(std::aligned_alloc(kBlock, kChunkBytes)));
    if (!buffer) {
        throw std::bad_alloc();
    }
    return buffer;
}

void DownloadPipeline::add(std::string_view bytes) {
    gather(bytes, /*write=*/true);
}

void DownloadPipeline::addHashOnly(std::string_view bytes) {
    gather(bytes, /*write=*/false);
}

void DownloadPipeline::gather(std::string_view bytes, bool write) {
    if (gathering_ && gathering_->write != write) {
        submitGathered();
    }
    while (!bytes.empty()) {
        if (!gathering_) {
            gathering_ = std::make_shared<Chunk>();
            gathering_->bytes = takeBuffer();
            gathering_->write = write;
        }
        const std::size_t n = std::min(bytes.size(), kChunkBytes - gathering_->size);
        std::memcpy(gathering_->bytes.get() + gathering_->size, bytes.data(), n);
        gathering_->size += n;
        bytes.remove_prefix(n);
        if (gathering_->size == kChunkBytes) {
            submitGathered();
        }
    }
}

void DownloadPipeline::dropGathered() {
    if (gathering_) {
        keep(std::move(gathering_->bytes));
        gathering_.reset();
    }
}

void DownloadPipeline::startThreads() {
    if (!writer_.joinable()) {
        writer_ = std::thread([this] { writeLoop(); });
        hashThread_ = std::thread([this] { hashLoop(); });
    }
}

void DownloadPipeline::submitGathered() {
    std::shared_ptr<Chunk> chunk = std::move(gathering_);
    gathering_.reset();
    if (!chunk) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (chunk->size == 0) {
            keep(std::move(chunk->bytes));
            return;
        }
        startThreads();
        chunk->users = chunk->write ? 2 : 1;
        ++inFlight_;
        if (chunk->write) {
            toWrite_.push_back(chunk);
        }
        toHash_.push_back(std::move(chunk));
    }
    workAdded_.notify_all();
}

bool DownloadPipeline::release(const std::shared_ptr<Chunk>& chunk) {
    if (--chunk->users > 0) {
        return false;
    }
    --inFlight_;
    keep(std::move(chunk->bytes));
    return true;
}

void DownloadPipeline::drain() {
    submitGathered();
    std::unique_lock lock(mutex_);
    spaceFreed_.wait(lock, [this] { return inFlight_ == 0 && busy_ == 0; });
}

Result<void> DownloadPipeline::writeResult() const {
    std::lock_guard lock(mutex_);
    if (!writeError_.empty()) {
        return makeError(writeError_);
    }
    return {};
}

text::Md5Digest DownloadPipeline::finishHash() {
    drain();
    return hasher_.finish(); // the hash thread is idle: nothing is queued
}

std::string DownloadPipeline::writeChunk(int fd, const char* data, std::size_t size,
                                         std::uint64_t at) {
    bool direct = !directRefused_ && size % kBlock == 0 && at % kBlock == 0;
    if (direct && !setDirect(fd, true)) {
        directRefused_ = true;
        direct = false;
    }
    if (!direct && !setDirect(fd, false)) {
        return std::strerror(errno);
    }
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && direct && errno == EINVAL) {
            // Taken as a flag but not for writes (or not for this size): the page cache does.
            directRefused_ = true;
            direct = false;
            if (!setDirect(fd, false)) {
                return std::strerror(errno);
            }
            continue;
        }
        if (n < 0) {
            return std::strerror(errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
        if (direct && left > 0) {
            // A short direct write leaves an odd offset: the rest goes through the page cache.
            direct = false;
            if (!setDirect(fd, false)) {
                return std::strerror(errno);
            }
        }
    }
    if (!direct) {
        // The disk writes start now, while the rest arrives, so the flush before the file is
        // used is short.
        ::sync_file_range(fd, static_cast<off_t>(at), static_cast<off_t>(size),
                          SYNC_FILE_RANGE_WRITE);
    }
    return {};
}

void DownloadPipeline::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workAdded_.wait(lock, [this] { return stopping_ || !toWrite_.empty(); });
        if (toWrite_.empty()) {
            return; // stopping, and nothing left
        }
        std::shared_ptr<Chunk> chunk = std::move(toWrite_.front());
        toWrite_.pop_front();
        const bool failed = !writeError_.empty();
        const std::uint64_t at = offset_;
        const int fd = fd_;
        ++busy_;
        lock.unlock();
        const std::string error =
            failed ? std::string() : writeChunk(fd, chunk->bytes.get(), chunk->size, at);
        lock.lock();
        --busy_;
        if (!failed && error.empty()) {
            offset_ += chunk->size;
        } else if (!failed) {
            writeError_ = error;
        }
        if (release(chunk)) {
            spaceFreed_.notify_all();
        }
    }
}

void DownloadPipeline::hashLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workAdded_.wait(lock, [this] { return stopping_ || !toHash_.empty(); });
        if (toHash_.empty()) {
            return;
        }
        std::shared_ptr<Chunk> chunk = std::move(toHash_.front());
        toHash_.pop_front();
        ++busy_;
        lock.unlock();
        hasher_.update(std::string_view(chunk->bytes.get(), chunk->size));
        lock.lock();
        --busy_;
        if (release(chunk)) {
            spaceFreed_.notify_all();
        }
    }
}

} // namespace lk::web
