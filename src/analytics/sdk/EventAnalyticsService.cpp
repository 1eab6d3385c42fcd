/*
 * Turns analytics calls into queued events and times the sessions behind the automatic ones.
 * Explicit and automatic events meet in record(), which stamps them with an id, the time and the
 * current user and pushes them to the queue; the uploader is built on that queue and advances once
 * per frame. Frames, pauses and the end of the run are reported by a scene object, which
 * ensureSession() makes once a player exists, so the public calls try that before their own work.
 * sessionOpen_ pairs the starts with the ends, whichever of these calls comes first.
 */
#include "analytics/sdk/EventAnalyticsService.h"

#include "analytics/sdk/AnalyticsSession.h"
#include "analytics/sdk/DeviceIdentity.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/DateTime.h"

#include <cmath>

namespace lumenkite::sdk {

namespace {

// An empty folder must stay an empty path: joined with the name it would become a relative path,
// and the files would land in the working directory.
std::filesystem::path inFolder(const std::filesystem::path& folder, const char* name) {
    return folder.empty() ? std::filesystem::path() : folder / name;
}

// Gives 0 without a player, so a session may start or end on that value; endSession() clamps the
// difference for this reason.
double playerTime() {
    lk::Player* player = lk::Player::current();
    return player != nullptr ? player->time().realtimeSinceStartup() : 0.0;
}

} // namespace

// The constructor is private, which rules out std::make_shared. The object has to be owned by a
// shared_ptr, since ensureSession() hands out weak_from_this().
std::shared_ptr<EventAnalyticsService> EventAnalyticsService::create(AnalyticsSettings settings,
                                                                     std::filesystem::path folder) {
    return std::shared_ptr<EventAnalyticsService>(
        new EventAnalyticsService(std::move(settings), std::move(folder)));
}

// Members are initialised in the order the class declares them: the device id and the queue need
// folder_, and the uploader needs the settings, the queue and the device id. Reordering the fields
// would break this.
EventAnalyticsService::EventAnalyticsService(AnalyticsSettings settings,
                                             std::filesystem::path folder)
    : settings_(std::move(settings)), folder_(std::move(folder)),
      deviceId_(loadOrCreateDeviceId(inFolder(folder_, "device_id"))),
      queue_(inFolder(folder_, "events.jsonl"), settings_.maxQueuedEvents),
      uploader_(std::make_shared<EventUploader>(settings_, queue_, deviceId_)) {
    if (!settings_.collectorUrl.empty() && urlOrigin(settings_.collectorUrl).empty()) {
        lk::log::warning("analytics: the collector address is not an http(s) URL; events stay "
                         "queued");
        // The uploader was already built with the unusable address, so it is built again from the
        // cleared settings.
        settings_.collectorUrl.clear();
        uploader_ = std::make_shared<EventUploader>(settings_, queue_, deviceId_);
    }
    lk::log::info("analytics: {}; {} event(s) queued", settings_.describe(), queue_.size());
}

EventAnalyticsService::~EventAnalyticsService() {
    // Without a player the handle is not even looked at: at process exit the object registry
    // may be gone already.
    if (lk::Player* player = lk::Player::current()) {
        // After onSessionEnd() the handle is empty and there is nothing to destroy.
        if (lk::SceneObject* object = sessionObject_.get()) {
            player->destroy(*object);
        }
    }
}

bool EventAnalyticsService::isDefaultInstance(const std::string& instanceId,
                                              const char* call) const {
    if (instanceId.empty()) {
        return true;
    }
    lk::log::warning("analytics: {} for instance '{}' ignored; only the default instance exists",
                     call, instanceId);
    return false;
}

void EventAnalyticsService::identify(const std::string& userId, const std::string& instanceId) {
    if (!isDefaultInstance(instanceId, "identify")) {
        return;
    }
    ensureSession();
    // record() copies the user into the event, so events queued earlier keep the user they had. An
    // empty id makes later events anonymous again.
    userId_ = userId;
}

void EventAnalyticsService::enableAutoTrack(AutoTrack events, const std::string& instanceId) {
    if (!isDefaultInstance(instanceId, "enableAutoTrack")) {
        return;
    }
    ensureSession();
    // The install event is tried when its flag goes from off to on. Without a folder no marker can
    // be kept, and this alone holds it to once per run.
    const AutoTrack before = autoTrack_;
    autoTrack_ = autoTrack_ | events;
    const std::filesystem::path marker = inFolder(folder_, "installed");
    if (has(events, AutoTrack::AppInstall) && !has(before, AutoTrack::AppInstall) &&
        !markerExists(marker)) {
        // Recorded before the marker is written: a crash between the two repeats the install event
        // on the next run instead of losing it.
        record(EventKind::Auto, kAppInstallEvent, {});
        writeMarker(marker, std::to_string(lk::text::DateTime::utcNow().toUnixMilliseconds()));
    }
    // AppEnd alone opens a session too, because app_end needs a start time to measure from.
    if ((has(events, AutoTrack::AppStart) || has(events, AutoTrack::AppEnd)) && !sessionOpen_) {
        beginSession();
    }
}

void EventAnalyticsService::track(const std::string& eventName, const EventProperties& properties,
                                  const std::string& instanceId) {
    if (!isDefaultInstance(instanceId, "track")) {
        return;
    }
    if (eventName.empty()) {
        lk::log::warning("analytics: an event without a name is not tracked");
        return;
    }
    ensureSession();
    record(EventKind::Track, eventName, properties);
}

// Takes the properties by value because it filters them in place. The sequence number is left
// alone here; the queue assigns it in push().
void EventAnalyticsService::record(EventKind kind, const std::string& name,
                                   EventProperties properties) {
    // JSON has no form for NaN or infinities; such a value would come back as null and make the
    // stored event unreadable.
    std::erase_if(properties, [&name](const auto& entry) {
        const double* number = std::get_if<double>(&entry.second);
        if (number != nullptr && !std::isfinite(*number)) {
            lk::log::warning("analytics: property '{}' of event '{}' is not a finite number and "
                             "is left out",
                             entry.first, name);
            return true;
        }
        return false;
    });
    QueuedEvent event;
    event.id = randomHexId();
    event.kind = kind;
    event.name = name;
    event.time = lk::text::DateTime::utcNow().toUnixMilliseconds();
    event.userId = userId_;
    event.properties = std::move(properties);
    queue_.push(std::move(event));
}

void EventAnalyticsService::beginSession() {
    sessionOpen_ = true;
    sessionStartedAt_ = playerTime();
    if (has(autoTrack_, AutoTrack::AppStart)) {
        record(EventKind::Auto, kAppStartEvent, {});
    }
}

// Does nothing when no session is open, so a pause followed by the end of the run gives one
// app_end, not two.
void EventAnalyticsService::endSession() {
    if (!sessionOpen_) {
        return;
    }
    sessionOpen_ = false;
    if (has(autoTrack_, AutoTrack::AppEnd)) {
        EventProperties properties;
        // Started at 12.0 and paused at 72.5 gives 60.5. If the player is gone by then, 0 - 12.0
        // is negative and becomes 0.
        properties.emplace("session_seconds", std::max(0.0, playerTime() - sessionStartedAt_));
        record(EventKind::Auto, kAppEndEvent, std::move(properties));
    }
}

// Without a player this returns quietly and the next public call tries again. The handle keeps it
// to one object at a time.
void EventAnalyticsService::ensureSession() {
    lk::Player* player = lk::Player::current();
    if (player == nullptr || sessionObject_) {
        return;
    }
    lk::SceneObject* object = lk::SceneObject::create("AnalyticsSession");
    if (object == nullptr) {
        return;
    }
    player->scenes().surviveSceneChanges(*object);
    if (auto* session = object->addComponent<AnalyticsSession>()) {
        // A weak reference, so the scene object does not keep the service alive.
        session->service = weak_from_this();
    }
    sessionObject_ = object;
}

void EventAnalyticsService::onFrame(double now) {
    uploader_->tick(now);
}

void EventAnalyticsService::onPause(bool paused) {
    if (paused) {
        // A resume that finds the session still open falls through both branches, so it records no
        // second app_start.
        endSession();
    } else if (!sessionOpen_ &&
               (has(autoTrack_, AutoTrack::AppStart) || has(autoTrack_, AutoTrack::AppEnd))) {
        beginSession();
    }
}

// Clearing the handle lets ensureSession() make a new object if another player starts later.
void EventAnalyticsService::onSessionEnd() {
    endSession();
    sessionObject_.reset();
}

} // namespace lumenkite::sdk
