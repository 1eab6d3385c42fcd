/*
 * Passes a behaviour's requests on to the player, which owns the tasks, the pending timed calls
 * and the per-frame lists. The behaviour itself keeps just a few flags, which it updates before
 * calling the player. Stopping, cancelling and destruction look the player up with a null check,
 * so they also work when there is no current player, while starting a task or a timed call goes
 * straight to the player.
 */
#include "engine/scene/Behaviour.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"

namespace lk {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the player is told, so that the refresh sees the new value.
    enabled_ = enabled;
    if (Player* p = Player::current()) {
        p->refreshBehaviour(*this);
    }
}

TaskHandle Behaviour::startTask(Task task) {
    Player& player = Player::get();
    SceneObject* owner = sceneObject();
    if (owner == nullptr || !owner->activeInHierarchy() || isDestroying()) {
        log::error("Task of {} on '{}' not started: its object is not active", classDesc().name,
                   owner ? owner->name() : std::string("(none)"));
        return 0;
    }
    // Set before the start because the task runs at once up to its first wait; a stopAllTasks
    // called from within that first stretch would otherwise find the flag clear and do nothing.
    hasTasks_ = true;
    return player.tasks().start(std::move(task), id(),
                                classDesc().name + " on '" + owner->name() + "'");
}

void Behaviour::stopTask(TaskHandle task) {
    if (Player* p = Player::current()) {
        p->tasks().stop(task);
    }
}

void Behaviour::stopAllTasks() {
    if (Player* p = Player::current(); p != nullptr && hasTasks_) {
        p->tasks().stopOwnedBy(id());
        // The flag spares behaviours without tasks the search by owner. Stopping a single task
        // leaves it set, which costs at most one needless search.
        hasTasks_ = false;
    }
}

void Behaviour::invoke(std::string_view method, float delay) {
    // A repeat rate of 0 is not positive, so the method is called once.
    invokeRepeating(method, delay, 0);
}

void Behaviour::invokeRepeating(std::string_view method, float delay, float repeatRate) {
    const MethodDesc* m = classDesc().findMethod(method);
    if (m == nullptr) {
        log::error("Trying to invoke method {}.{} that does not exist", classDesc().name, method);
        return;
    }
    Player::get().invoke(*this, *m, delay, repeatRate);
}

void Behaviour::cancelInvoke() {
    cancelInvoke(std::string_view{});
}

void Behaviour::cancelInvoke(std::string_view method) {
    if (Player* p = Player::current()) {
        p->cancelInvoke(*this, method);
    }
}

bool Behaviour::isInvoking(std::string_view method) const {
    Player* p = Player::current();
    return p != nullptr && p->isInvoking(*this, method);
}

Behaviour::~Behaviour() {
    // Normally the player has already let go of a behaviour being destroyed; this covers
    // objects torn down with their owner (a player shutting down, a template released).
    if (Player* p = Player::current()) {
        p->forget(*this);
    }
}

} // namespace lk
