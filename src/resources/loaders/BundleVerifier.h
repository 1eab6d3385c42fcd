#pragma once
// Installed bundles are checked against their record before they are opened: the MD5 of each
// bundle file must be the "Hash" of its item in the folder's "Version.xml" (written by `pack`
// and by the content update), so a bundle changed on the device after it was installed is
// refused instead of loaded.
//
// Hashing a bundle costs a read of the whole file, so each one is hashed only the first time it
// is opened after an install or update. What was verified is kept in the folder's ".verified"
// file: per bundle its record hash and the file's identity (size, modification and change
// times, inode). A later open — in this run or the next — whose file and record still match is
// two stat calls. Any write to a bundle changes its change time, which no program can set back,
// so a file altered after its verification is hashed again.

#include "engine/bundle/AssetBundle.h"
#include "engine/text/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace lumenkite {

class BundleVerifier {
public:
    // The verifier of the bundle folder that holds `bundleFile` (one per folder and process).
    static BundleVerifier& forFolder(const std::filesystem::path& folder);

    // Whether `bundleFile` (a file of this folder) may be opened; the error says why not:
    // no record, not listed in it, or another MD5 than the record's.
    lk::Result<void> verify(const std::filesystem::path& bundleFile);

    // How many bundle files this verifier has hashed (the expensive part).
    std::uint64_t hashesComputed() const { return hashesComputed_; }

    // The identity of a file as far as a change to it is concerned.
    struct FileStamp {
        std::uint64_t size = 0;
        std::int64_t modified = 0; // nanoseconds
        std::int64_t changed = 0;  // nanoseconds
        std::uint64_t inode = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    explicit BundleVerifier(std::filesystem::path folder);
    lk::Result<void> readRecordIfChanged();
    void readVerified();
    void saveVerified() const;

    struct Verified {
        std::string hash;
        FileStamp stamp;
    };

    std::filesystem::path folder_;
    FileStamp recordStamp_;
    bool recordRead_ = false;
    std::string recordError_;
    std::map<std::string, std::string> recordHashes_; // bundle file name -> MD5
    std::map<std::string, Verified> verified_;        // bundle file name -> what was verified
    bool verifiedRead_ = false;
    std::uint64_t hashesComputed_ = 0;
};

// Opens an installed bundle once BundleVerifier has let it through; a refusal is logged with its
// reason and gives none (the asynchronous form: a request that completes with none).
std::shared_ptr<lk::AssetBundle> openInstalledBundle(const std::string& file);
std::shared_ptr<lk::AssetBundleRequest> openInstalledBundleAsync(const std::string& file);

} // namespace lumenkite
