// The content-update operations of the addressable system: catalog checks and updates against
// the content server, and the download of remote bundles into the cache.

#include "engine/addressable/AddressableSystem.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/text/Md5.h"
#include "engine/web/WebRequest.h"

#include <set>

namespace lk::addressable {

namespace stdfs = std::filesystem;

namespace {

// Waits for a set of web requests; completes once all have, with `finish`'s verdict.
class RequestsOperation final : public Operation {
public:
    using Finish = std::function<void(RequestsOperation&)>;
    RequestsOperation(std::string name, std::vector<std::shared_ptr<WebRequest>> requests,
                      Finish finish)
        : Operation(std::move(name)), requests_(std::move(requests)), finish_(std::move(finish)) {}

    // With no requests nothing would ever trigger the completion, so the verdict runs at once,
    // inside this call. The operation must already be owned by a shared pointer, because both
    // weak_from_this here and Operation::complete depend on it.
    void start() {
        if (requests_.empty()) {
            finish_(*this);
            return;
        }
        // The operation owns the requests and their handlers refer back to it, so a strong pointer
        // here would form a cycle. If the operation is gone when a request finishes, that
        // completion is ignored.
        std::weak_ptr<Operation> weak = weak_from_this();
        for (const auto& request : requests_) {
            request->onCompleted([weak](AsyncOperation&) {
                auto self = std::static_pointer_cast<RequestsOperation>(weak.lock());
                // Failed requests count too; the verdict runs once, at the last completion, and
                // looks at the requests' results itself.
                if (self && ++self->finished_ == self->requests_.size()) {
                    self->finish_(*self);
                }
            });
            request->send();
        }
    }
    const std::vector<std::shared_ptr<WebRequest>>& requests() const { return requests_; }

    // The mean over the requests, where a finished one counts as 1 whether or not it succeeded.
    // One finished and one at 0.5 give 0.75. The early return also avoids dividing by zero for an
    // empty set.
    float percentComplete() const override {
        if (isDone() || requests_.empty()) {
            return 1.0f;
        }
        float sum = 0;
        for (const auto& request : requests_) {
            sum += request->isDone() ? 1.0f : request->progress();
        }
        return sum / static_cast<float>(requests_.size());
    }

private:
    std::vector<std::shared_ptr<WebRequest>> requests_;
    Finish finish_;
    std::size_t finished_ = 0;
};

// The reason a request failed, for a failure text.
std::string requestProblem(const WebRequest& request) {
    std::string text = request.url() + ": " + std::string(toString(request.result()));
    // A response code of 0 is left out of the text, so a number appears only when the request has
    // one to report.
    if (request.responseCode() != 0) {
        text += " (HTTP " + std::to_string(request.responseCode()) + ")";
    }
    if (!request.error().empty()) {
        text += ", " + request.error();
    }
    return text;
}

// Text of nothing but blanks gives an empty string; that case is tested before substr, which would
// throw on npos. For " ab\n" begin is 1 and end is 2, so two characters are taken.
std::string trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return begin == std::string_view::npos ? std::string()
                                           : std::string(text.substr(begin, end - begin + 1));
}

// Upper-case digits are refused: digests are compared as plain strings, so there must be one
// spelling for each.
bool isHexDigest(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Downloads bundles into the cache one after another, for a steady progress.
class DownloadOperation final : public Operation {
public:
    // The total is fixed here from the catalog's sizes, so the progress has a constant denominator
    // however the downloads turn out. The cache is held by reference and must outlive the
    // operation.
    DownloadOperation(BundleCache& cache, std::vector<LocationPtr> downloads)
        : Operation("download of dependencies"), cache_(cache), downloads_(std::move(downloads)) {
        for (const LocationPtr& location : downloads_) {
            total_ += location->size;
        }
    }

    // Starts the download at index_, or completes when none is left. Each finished download calls
    // this again, so at most one runs at a time. A download that is already done runs its
    // continuation at once, which nests the calls.
    void next() {
        if (index_ == downloads_.size()) {
            if (failures_.empty()) {
                complete({}, true);
            } else {
                complete({}, false, failures_);
            }
            return;
        }
        current_ = cache_.download(downloads_[index_]);
        std::weak_ptr<Operation> weak = weak_from_this();
        current_->whenDone([weak](Operation& done) {
            auto self = std::static_pointer_cast<DownloadOperation>(weak.lock());
            if (!self) {
                return;
            }
            // A failed bundle does not stop the others. Its text becomes another line of
            // failures_, and the whole operation fails at the end.
            if (done.status() != OperationStatus::Succeeded) {
                log::error("AddressableSystem: {}", done.failure());
                self->failures_ += (self->failures_.empty() ? "" : "\n") + done.failure();
            }
            // A failed bundle's bytes are counted as finished as well, so the progress still moves
            // on to the end. Clearing current_ together with the step of index_ matters because
            // percentComplete pairs current_ with downloads_[index_].
            self->finishedBytes_ += self->downloads_[self->index_]->size;
            ++self->index_;
            self->current_.reset();
            self->next();
        });
    }

    // Weighted by bytes: with bundles of 100 and 300 bytes, the first finished and the second half
    // done, this gives (100 + 150) / 400 = 0.625. The cap of 0.999 keeps the value below 1 until
    // the operation is really done, and a total of 0 reads as 0 until then.
    float percentComplete() const override {
        if (isDone() || total_ == 0) {
            return isDone() ? 1.0f : 0.0f;
        }
        double bytes = static_cast<double>(finishedBytes_);
        if (current_) {
            bytes += current_->percentComplete() * static_cast<double>(downloads_[index_]->size);
        }
        return static_cast<float>(std::min(bytes / static_cast<double>(total_), 0.999));
    }

private:
    BundleCache& cache_;
    std::vector<LocationPtr> downloads_;
    // The bundle being downloaded; equal to downloads_.size() once all have been tried.
    std::size_t index_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t finishedBytes_ = 0;
    std::shared_ptr<Operation> current_;
    std::string failures_;
};

} // namespace

// Expects the caller to have acquired the reference that is given back here. Chained work runs
// before the completion handlers, so releasing directly would make the handles invalid before
// those handlers could read the result.
void AddressableSystem::track(OperationHandle handle, bool autoRelease) {
    if (autoRelease) {
        // After the completion handlers the caller added in the same call.
        handle.operation()->whenDone([](Operation& done) {
            // The captured pointer keeps the operation alive until the deferred release, even if
            // nobody holds a handle any more.
            callNextFrame([op = done.shared_from_this()] { op->release(); });
        });
    }
}

// Fetches only the small hash files. The result lists the ids of the catalogs whose hash differs
// from the one in use; with no remote catalog it is an empty list and a success.
OperationHandle AddressableSystem::checkForCatalogUpdates(bool autoReleaseHandle) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<ResourceLocator>> remote;
    for (const auto& locator : locators_) {
        if (!locator->remoteCatalogUrl().empty()) {
            remote.push_back(locator);
            requests.push_back(WebRequest::get(catalogHashAddress(locator->remoteCatalogUrl())));
        }
    }
    // remote and requests are filled in step, so index i means the same catalog in both. The
    // captured copy keeps that pairing, and the locators themselves, even if locators_ changes
    // while the requests run.
    auto op = std::make_shared<RequestsOperation>(
        "check for catalog updates", requests, [this, remote](RequestsOperation& self) {
            std::vector<std::string> changed;
            std::string failures;
            for (std::size_t i = 0; i < remote.size(); ++i) {
                const WebRequest& request = *self.requests()[i];
                std::string hash = trimmed(request.text());
                if (request.result() != WebResult::Success) {
                    failures +=
                        (failures.empty() ? "" : "\n") +
                        ("the catalog hash could not be fetched from " + requestProblem(request));
                } else if (!isHexDigest(hash)) {
                    failures +=
                        (failures.empty() ? "" : "\n") +
                        ("the catalog hash file " + request.url() + " does not hold an MD5 digest");
                } else if (hash != remote[i]->catalogHash()) {
                    // updateCatalogs depends on this entry: it passes over catalogs without a
                    // pending hash and checks the downloaded file against it. A later check
                    // overwrites the value.
                    pendingCatalogHashes_[remote[i]->locatorId()] = hash;
                    changed.push_back(remote[i]->locatorId());
                }
            }
            if (failures.empty()) {
                self.complete(changed, true);
            } else {
                // The changed ids are handed over on failure too, so one unreachable server does
                // not hide the updates found elsewhere.
                self.complete(changed, false, failures);
            }
        });
    op->acquire();
    OperationHandle handle(op);
    track(handle, autoReleaseHandle);
    // Comes last because it may complete the operation at once; the reference and the automatic
    // release must be in place by then.
    op->start();
    return handle;
}

OperationHandle AddressableSystem::updateCatalogs(std::vector<std::string> ids,
                                                  bool autoReleaseHandle) {
    // An empty list means every catalog that an earlier check found changed.
    if (ids.empty()) {
        for (const auto& [id, hash] : pendingCatalogHashes_) {
            ids.push_back(id);
        }
    }
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<ResourceLocator>> targets;
    for (const std::string& id : ids) {
        for (const auto& locator : locators_) {
            // Ids that are unknown, have no remote catalog or have no pending hash are passed over
            // without a failure. If that leaves none, the operation succeeds with an empty list.
            if (locator->locatorId() == id && !locator->remoteCatalogUrl().empty() &&
                pendingCatalogHashes_.contains(id)) {
                targets.push_back(locator);
                requests.push_back(WebRequest::get(locator->remoteCatalogUrl()));
            }
        }
    }
    auto op = std::make_shared<RequestsOperation>(
        "update catalogs", requests, [this, targets](RequestsOperation& self) {
            std::vector<std::string> updated;
            std::string failures;
            auto fail = [&failures](const std::string& text) {
                failures += (failures.empty() ? "" : "\n") + text;
            };
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const WebRequest& request = *self.requests()[i];
                // Refers into the old locator, which the captured targets keep alive even after a
                // new locator is added below.
                const std::string& id = targets[i]->locatorId();
                if (request.result() != WebResult::Success) {
                    fail("the catalog could not be fetched from " + requestProblem(request));
                    continue;
                }
                // Read when the downloads are finished, so a check made in the meantime decides
                // which hash the file must match.
                const std::string hash = pendingCatalogHashes_[id];
                // The digest is taken over the exact text received, before parsing, so a catalog
                // and hash file from different moments are refused together.
                if (text::md5Hex(request.text()) != hash) {
                    fail("the catalog " + request.url() + " does not match its hash file");
                    continue;
                }
                auto catalog = parseCatalog(request.text(), request.url());
                if (!catalog) {
                    fail(catalog.error());
                    continue;
                }
                // The id names the saved file and the pending entry, so a catalog under another id
                // must not be stored as this one.
                if (catalog->id != id) {
                    fail("the catalog " + request.url() + " has the id \"" + catalog->id +
                         "\", not \"" + id + "\"");
                    continue;
                }
                const stdfs::path folder = settings_.userFolder / "catalogs";
                const stdfs::path file = folder / (id + ".json");
                // The catalog goes first and its hash only after that succeeded, so a failed
                // catalog write leaves the stored hash untouched. For the id "Android" the files
                // are Android.json and Android.hash.
                auto written = lk::fs::writeFileAtomic(file, request.text());
                if (written) {
                    written = lk::fs::writeFileAtomic(catalogHashAddress(file.string()), hash);
                }
                if (!written) {
                    fail(written.error());
                    continue;
                }
                // Reached only when both files are written. Any earlier failure leaves the current
                // locator in use and the pending hash in place, so the update can be tried again.
                auto locator = std::make_shared<ResourceLocator>(*catalog, settings_.roots);
                locator->setCatalogHash(hash);
                addResourceLocator(locator);
                pendingCatalogHashes_.erase(id);
                updated.push_back(id);
                log::info("AddressableSystem: catalog \"{}\" updated from {}", id, request.url());
            }
            if (failures.empty()) {
                self.complete(updated, true);
            } else {
                self.complete(updated, false, failures);
            }
        });
    op->acquire();
    OperationHandle handle(op);
    track(handle, autoReleaseHandle);
    op->start();
    return handle;
}

std::vector<LocationPtr>
AddressableSystem::downloadsFor(const std::vector<std::string>& keys) const {
    // Walks the dependencies depth first from each key, in every locator that knows it. Unknown
    // keys add nothing.
    std::vector<LocationPtr> downloads;
    std::set<std::string> seen;
    std::function<void(const LocationPtr&)> visit = [&](const LocationPtr& location) {
        // Locations are told apart by internal id, so a bundle needed by two assets is listed, and
        // its size counted, once.
        if (!seen.insert(location->internalId).second) {
            return;
        }
        if (location->remote && !cache_.isCached(*location)) {
            downloads.push_back(location);
        }
        // Dependencies are visited even when the location itself is local or cached, since they
        // may still be remote and absent from the cache.
        for (const LocationPtr& dependency : location->dependencies) {
            visit(dependency);
        }
    };
    for (const std::string& key : keys) {
        for (const auto& locator : locators_) {
            if (LocationPtr location = locator->locate(key)) {
                visit(location);
            }
        }
    }
    return downloads;
}

// Done on return, without any request. The result is a std::int64_t, and resultAs must name
// exactly that type, or it gives a default value.
OperationHandle AddressableSystem::getDownloadSize(const std::vector<std::string>& keys) {
    std::int64_t bytes = 0;
    for (const LocationPtr& location : downloadsFor(keys)) {
        bytes += static_cast<std::int64_t>(location->size);
    }
    return completedOperation("download size", bytes, true, {});
}

OperationHandle AddressableSystem::downloadDependencies(const std::vector<std::string>& keys,
                                                        MergeMode /*mode*/,
                                                        bool autoReleaseHandle) {
    // The list is settled here, before anything is downloaded. If it is empty, next() completes
    // the operation at once, which is why acquire and track come before it.
    auto op = std::make_shared<DownloadOperation>(cache_, downloadsFor(keys));
    op->acquire();
    OperationHandle handle(op);
    track(handle, autoReleaseHandle);
    op->next();
    return handle;
}

} // namespace lk::addressable
