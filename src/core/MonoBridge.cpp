/*
 * Passes each engine hook on to its std::function member through one shared helper, which tests
 * the member first because calling an empty std::function throws std::bad_function_call.
 */
#include "core/MonoBridge.h"

namespace lumenkite {

namespace {
template <class Hook, class... Args>
void callIfSet(const Hook& hook, Args... args) {
    if (hook) {
        hook(args...);
    }
}
} // namespace

void MonoBridge::awake() {
    callIfSet(OnAwake);
}
void MonoBridge::start() {
    callIfSet(OnStart);
}
void MonoBridge::update() {
    callIfSet(OnUpdate);
}
void MonoBridge::lateUpdate() {
    callIfSet(OnLateUpdate);
}
void MonoBridge::fixedUpdate() {
    callIfSet(OnFixUpdate);
}
void MonoBridge::onApplicationPause(bool paused) {
    callIfSet(OnPause, paused);
}

} // namespace lumenkite
