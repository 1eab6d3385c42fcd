/*
 * Keeps the text language in one process-wide optional. It stays empty until the first read fills
 * it from the application or, without one, the environment; later reads return the stored value
 * until it is set or reset.
 */
#include "core/GameDefine.h"

#include <optional>

namespace lumenkite {

namespace {
std::optional<lk::app::SystemLanguage>& current() {
    static std::optional<lk::app::SystemLanguage> language;
    return language;
}
} // namespace

lk::app::SystemLanguage GameDefine::CurrentLanguage() {
    auto& language = current();
    if (!language) {
        const lk::app::Application* app = lk::app::Application::current();
        language = app != nullptr ? app->systemLanguage() : lk::app::languageFromEnvironment();
    }
    return *language;
}

void GameDefine::SetCurrentLanguage(lk::app::SystemLanguage language) {
    current() = language;
}

void GameDefine::ResetForTests() {
    current().reset();
}

} // namespace lumenkite
