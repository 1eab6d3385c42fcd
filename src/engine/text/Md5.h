#pragma once
// MD5 digests (OpenSSL EVP), for content checks such as comparing a downloaded file with the
// digest in a version record. Not for security.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace lk::text {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest md5(std::span<const std::byte> bytes);
Md5Digest md5(std::string_view bytes);
std::string md5Hex(std::span<const std::byte> bytes); // 32 lower-case hex digits
std::string md5Hex(std::string_view bytes);
std::string toHex(const Md5Digest& digest);

// Incremental form for data that arrives in pieces (downloads, large files).
class Md5Hasher {
public:
    Md5Hasher();
    ~Md5Hasher();
    Md5Hasher(const Md5Hasher&) = delete;
    Md5Hasher& operator=(const Md5Hasher&) = delete;

    void update(std::string_view bytes);
    void update(std::span<const std::byte> bytes);
    Md5Digest finish(); // the hasher starts over afterwards

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace lk::text
