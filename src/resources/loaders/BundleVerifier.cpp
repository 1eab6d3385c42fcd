/*
 * Decides whether a bundle file may be opened by comparing its MD5 with the folder's version
 * record. Opening goes through verifyInstalled, which picks the folder's verifier and calls
 * verify; that refreshes the record, looks the bundle up, and hashes the file only when no earlier
 * result still fits. The record and the verified table are cached in the verifier, and file stamps
 * tell when either has gone stale.
 */
#include "resources/loaders/BundleVerifier.h"

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"

#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>

namespace lumenkite {

namespace {

constexpr const char* kVerifiedFile = ".verified";

// Gives none when stat fails for whatever reason, not only for a missing file.
std::optional<BundleVerifier::FileStamp> stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    auto ns = [](const timespec& t) {
        // Widened to 64 bits before multiplying. 2 s and 5 ns become 2,000,000,005.
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return BundleVerifier::FileStamp{static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim),
                                     ns(st.st_ctim), static_cast<std::uint64_t>(st.st_ino)};
}

lk::Result<std::string> md5OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return lk::makeError("cannot read " + file.string());
    }
    lk::text::Md5Hasher hasher;
    std::string chunk(1 << 16, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // Only the bytes just read count, since the last read is usually short. A file of 70,000
        // bytes is hashed as 65,536 and then 4,464 bytes; the rest of the buffer still holds old
        // data.
        hasher.update(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    }
    // The end of the file also stops the loop, so only bad() tells a real read error from a normal
    // finish.
    if (in.bad()) {
        return lk::makeError("cannot read " + file.string());
    }
    return lk::text::toHex(hasher.finish());
}

} // namespace

BundleVerifier& BundleVerifier::forFolder(const std::filesystem::path& folder) {
    static std::map<std::filesystem::path, std::unique_ptr<BundleVerifier>> verifiers;
    // Normalising works on the text alone: a relative path and an absolute path to one folder get
    // separate verifiers.
    std::filesystem::path key = folder.lexically_normal();
    if (key.filename().empty()) {
        key = key.parent_path(); // "…/Android/" and "…/Android" are one folder
    }
    auto& slot = verifiers[key];
    if (!slot) {
        // The constructor is private, which rules out std::make_unique. Holding the verifier by
        // pointer keeps the returned reference valid as the map grows.
        slot.reset(new BundleVerifier(key));
    }
    return *slot;
}

BundleVerifier::BundleVerifier(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Reparses the record only when its stamp differs from the last one seen. A failure to parse is
// remembered in recordError_ as well, so a broken record gives the same error again without being
// reread until it changes.
lk::Result<void> BundleVerifier::readRecordIfChanged() {
    const std::filesystem::path record = folder_ / AssetUtility::VersionFileName;
    std::optional<FileStamp> stamp = stampOf(record);
    if (!stamp) {
        // Makes sure the record is read again once it reappears, even with the same stamp.
        recordRead_ = false;
        recordHashes_.clear();
        return lk::makeError(record.string() + " is missing, so no bundle can be verified");
    }
    if (recordRead_ && *stamp == recordStamp_) {
        return recordError_.empty() ? lk::Result<void>{} : lk::makeError(recordError_);
    }
    recordRead_ = true;
    // This stamp was taken before the read below. If the record is written in between, the next
    // call sees another stamp and reads it again.
    recordStamp_ = *stamp;
    recordHashes_.clear();
    recordError_.clear();
    auto bytes = lk::fs::readFile(record);
    pugi::xml_document document;
    if (!bytes || !document.load_buffer(bytes->data(), bytes->size())) {
        recordError_ = record.string() + " is not a readable version record";
        return lk::makeError(recordError_);
    }
    for (pugi::xml_node item : document.child("AseetBundle").children("BundleItem")) {
        // emplace keeps the first of two items with the same Name.
        recordHashes_.emplace(item.attribute("Name").value(), item.attribute("Hash").value());
    }
    return {};
}

void BundleVerifier::readVerified() {
    // Set before the read, so a missing file is not looked for again on each verification.
    verifiedRead_ = true;
    auto text = lk::fs::readFile(folder_ / kVerifiedFile);
    if (!text) {
        return; // nothing verified yet
    }
    std::istringstream lines(*text);
    std::string name;
    Verified v;
    // The fields must come in the order saveVerified writes them. Reading stops at the first entry
    // that does not parse; bundles after it are simply hashed again.
    while (lines >> name >> v.hash >> v.stamp.size >> v.stamp.modified >> v.stamp.changed >>
           v.stamp.inode) {
        verified_[name] = v;
    }
}

void BundleVerifier::saveVerified() const {
    std::ostringstream out;
    for (const auto& [name, v] : verified_) {
        out << name << ' ' << v.hash << ' ' << v.stamp.size << ' ' << v.stamp.modified << ' '
            << v.stamp.changed << ' ' << v.stamp.inode << '\n';
    }
    if (auto saved = lk::fs::writeFileAtomic(folder_ / kVerifiedFile, out.str()); !saved) {
        // Only costs a second hash at the next start.
        lk::log::warning("Bundle check: cannot keep what was verified: {}", saved.error());
    }
}

lk::Result<void> BundleVerifier::verify(const std::filesystem::path& bundleFile) {
    const std::string name = bundleFile.filename().string();
    if (auto record = readRecordIfChanged(); !record) {
        return record;
    }
    // The record lists bare file names, so the folder part of the path plays no role in this
    // lookup.
    auto listed = recordHashes_.find(name);
    if (listed == recordHashes_.end()) {
        return lk::makeError("the bundle " + name + " is not listed in " +
                             (folder_ / AssetUtility::VersionFileName).string() +
                             ", so it cannot be verified");
    }
    // Taken before hashing, so a write during the hash leaves an outdated stamp in the table and
    // the next open hashes the file again.
    std::optional<FileStamp> stamp = stampOf(bundleFile);
    if (!stamp) {
        return {}; // a missing file: opening it reports that
    }
    if (!verifiedRead_) {
        readVerified();
    }
    // The hash comparison matters as much as the stamp: when an update changes the record but the
    // file stays as it was, the old result no longer counts.
    if (auto known = verified_.find(name); known != verified_.end() &&
                                           known->second.hash == listed->second &&
                                           known->second.stamp == *stamp) {
        return {};
    }
    ++hashesComputed_;
    auto md5 = md5OfFile(bundleFile);
    if (!md5) {
        return lk::makeError(md5.error());
    }
    // An exact text comparison, so the record has to use the same letter case as toHex.
    if (*md5 != listed->second) {
        verified_.erase(name);
        return lk::makeError("the bundle " + bundleFile.string() + " has the MD5 " + *md5 +
                             ", but its record in Version.xml says " + listed->second +
                             ": it was changed after it was installed; reinstall it (lumenkite "
                             "pack) or update the content");
    }
    // Stores the result and rewrites the whole .verified file at once, so it survives into the
    // next run.
    verified_[name] = Verified{listed->second, *stamp};
    saveVerified();
    return {};
}

namespace {

lk::Result<void> verifyInstalled(const std::string& file) {
    std::filesystem::path path(file);
    return BundleVerifier::forFolder(path.parent_path()).verify(path);
}

} // namespace

std::shared_ptr<lk::AssetBundle> openInstalledBundle(const std::string& file) {
    if (auto verified = verifyInstalled(file); !verified) {
        lk::log::error("Asset bundle '{}' is refused: {}", file, verified.error());
        return nullptr;
    }
    return lk::AssetBundle::loadFromFile(file);
}

// Verification runs inside this call, including the full hash when one is needed; only the opening
// itself happens in the background.
std::shared_ptr<lk::AssetBundleRequest> openInstalledBundleAsync(const std::string& file) {
    if (auto verified = verifyInstalled(file); !verified) {
        return lk::AssetBundleRequest::refused(file, verified.error());
    }
    return lk::AssetBundle::loadFromFileAsync(file);
}

} // namespace lumenkite
