/*
 * Computes MD5 digests through OpenSSL. Construction starts a digest, update feeds it and finish
 * returns the result and starts over. A flag in the shared context records failure, so update
 * reports nothing itself and finish is where failure shows.
 */
#include "engine/text/Md5.h"

#include <openssl/evp.h>

#include "engine/log/Log.h"

namespace lk::text {

struct Md5Hasher::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Once false, it stays false until reset, so later updates are skipped and finish yields
    // zeros.
    bool ok = false;
    ~Context() { EVP_MD_CTX_free(ctx); }
    // A null context from a failed allocation leaves ok false, so no digest call is made on it.
    void reset() { ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1; }
};

Md5Hasher::Md5Hasher() : context_(std::make_unique<Context>()) { context_->reset(); }

Md5Hasher::~Md5Hasher() = default;

void Md5Hasher::update(std::string_view bytes) {
    if (context_->ok && !bytes.empty())
        context_->ok = EVP_DigestUpdate(context_->ctx, bytes.data(), bytes.size()) == 1;
}

void Md5Hasher::update(std::span<const std::byte> bytes) {
    update(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Md5Digest Md5Hasher::finish() {
    Md5Digest digest{};
    unsigned length = 0;
    if (!context_->ok || EVP_DigestFinal_ex(context_->ctx, digest.data(), &length) != 1 ||
        length != digest.size()) {
        // Only when the crypto library refuses MD5 (e.g. a FIPS-only configuration): an all-zero
        // digest matches no real content, so a check against it fails safely.
        log::error("MD5 is not available from the crypto library; digest left as zeros");
        // Clears bytes that a failed final call may have written.
        digest.fill(0);
    }
    // Also clears an earlier failure if initialisation now succeeds.
    context_->reset();
    return digest;
}

Md5Digest md5(std::string_view bytes) {
    Md5Hasher hasher;
    hasher.update(bytes);
    return hasher.finish();
}

Md5Digest md5(std::span<const std::byte> bytes) {
    Md5Hasher hasher;
    hasher.update(bytes);
    return hasher.finish();
}

std::string toHex(const Md5Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (std::uint8_t b : digest) {
        // High nibble first: 0x3A gives '3', then 'a'.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

std::string md5Hex(std::string_view bytes) { return toHex(md5(bytes)); }
std::string md5Hex(std::span<const std::byte> bytes) { return toHex(md5(bytes)); }

} // namespace lk::text
