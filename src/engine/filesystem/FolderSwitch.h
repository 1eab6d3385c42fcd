#pragma once
// Replaces the whole content of a folder at once: changes go into a staging copy beside it,
// which is switched into place by renames. A reader of the folder sees the old set of files or
// the new one, never a mix — also after a crash at any point, once recover() has run (at the
// next start, before anything reads the folder).
//
// For a live folder ".../Android" the siblings are
//   .Android.staging/   the copy being changed (unchanged files are hard links to the live ones)
//   .Android.switch     written when the staging copy is complete: from then on the switch is
//                       decided, and recover() finishes it
//   .Android.old/       the previous content, between the two renames and until it is removed
//   .Android.lock       held (flock) by the one FolderSwitch that stages at a time
//
// Because unchanged files are hard links, a file in the staging copy must never be written in
// place: replace it by writing a new file and renaming it over (lk::fs::writeFileAtomic, web
// downloads). The folders are flat: sub-folders of the live folder are not copied.

#include "engine/filesystem/FileIO.h"
#include "engine/text/Result.h"

#include <filesystem>
#include <string>

namespace lk::fs {

class FolderSwitch {
public:
    enum class Recovery {
        Nothing,    // no switch was under way
        Finished,   // a decided switch was completed: the folder holds the new set
        RolledBack, // an undecided one was undone: the folder holds the old set
    };

    // `live` is the folder readers use; a trailing slash is allowed.
    explicit FolderSwitch(std::filesystem::path live);
    ~FolderSwitch(); // lets go of the lock; the staging copy stays (see discardStaging)
    FolderSwitch(const FolderSwitch&) = delete;
    FolderSwitch& operator=(const FolderSwitch&) = delete;

    const std::filesystem::path& live() const { return live_; }
    const std::filesystem::path& staging() const { return staging_; }

    // Completes a switch that was decided (the .switch mark exists) or undoes one that was not,
    // and removes a leftover .old folder. Touches nothing when no switch was under way, or when
    // another process holds the lock (that one is switching and finishes it).
    Result<Recovery> recover();

    // Takes the lock (an error says another process is staging this folder) and makes the
    // staging copy, or keeps the one an unfinished earlier run left (its downloads can be
    // continued). Either way the copy is undecided again until markReady().
    Result<void> openStaging();
    // True when openStaging() reused a copy left by an earlier run.
    bool reusedStaging() const { return reused_; }

    // Flushes the staging folder and writes the .switch mark: the copy is complete and will
    // replace the live folder, now (switchIntoPlace) or at the next recover().
    Result<void> markReady();
    // markReady() when not done yet, then the renames; removes the old content and the mark.
    Result<void> switchIntoPlace();
    // Removes the staging copy (and an undecided switch with it).
    Result<void> discardStaging();

private:
    Result<void> lock();
    Result<void> copyLiveIntoStaging();
    Result<void> removeMark(); // the decision, once it is carried out or withdrawn
    // markReady(); `durable` false leaves the mark's own flush to whoever renames next.
    Result<void> decide(bool durable);

    std::filesystem::path live_;
    std::filesystem::path staging_;
    std::filesystem::path old_;
    std::filesystem::path mark_;
    std::filesystem::path lockPath_;
    int lockFd_ = -1;
    bool reused_ = false;
};

// Makes `to` a copy of the file `from`, atomically (a temporary file renamed into place, flushed).
Result<void> copyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to,
                            Flush flush = Flush::Now);

} // namespace lk::fs
