// Application information, the engine log and player preferences for scripts: lk.Application,
// lk.Screen, lk.Log, lk.Prefs.

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <memory>
#include <stdexcept>

namespace lumenkite {

namespace {

// Looks the application up anew on every call, so the lambdas bound below need one only when a
// script runs them, not while bindEngineApp registers them. With none running, the null becomes an
// exception instead of a bad dereference.
lk::app::Application& app() {
    lk::app::Application* a = lk::app::Application::current();
    if (a == nullptr) {
        throw std::runtime_error("no application is running");
    }
    return *a;
}

// Not owned: the host must keep the object alive until it sets another pointer or null, since
// prefs() dereferences it on each use.
lk::prefs::Preferences* gGivenPrefs = nullptr;

// The preferences the host gave, else the application's own in its per-user data folder.
lk::prefs::Preferences& prefs() {
    if (gGivenPrefs != nullptr) {
        return *gGivenPrefs;
    }
    static std::unique_ptr<lk::prefs::Preferences> own;
    static std::filesystem::path ownFolder;
    // Reached only without host preferences, so in that case lk.Prefs throws when no application
    // is running.
    const std::filesystem::path& folder = app().userDataFolder();
    // True on first use and whenever the current application reports another folder. The new store
    // is built before ownFolder changes, so a throwing constructor leaves the old pair matching.
    // Replacing the store destroys the previous one, so don't keep the returned reference across
    // calls.
    if (!own || ownFolder != folder) {
        own = std::make_unique<lk::prefs::Preferences>(folder);
        ownFolder = folder;
    }
    return *own;
}

} // namespace

// Applies from the next lk.Prefs call. A store that prefs() made earlier stays in its static, and
// passing null returns to it if the folder is still the same.
void setScriptPreferences(lk::prefs::Preferences* preferences) {
    gGivenPrefs = preferences;
}

void bindEngineApp(lua_State* L) {
    lua::TableBinder(L, "lk.Application")
        // "desktop", "android", "ios" or "webgl".
        .getter("platform", [] { return std::string(lk::app::toString(app().platform())); })
        .getter("isMobilePlatform", [] { return lk::app::isMobile(app().platform()); })
        .getter("systemLanguage", [] { return app().systemLanguage(); })
        .getter("projectName", [] { return app().projectName(); })
        .getter("userDataFolder", [] { return app().userDataFolder().string(); })
        // The level `lumenkite run --level N` asks for; 0 when none was given.
        .getter("startLevel", [] { return app().startLevel(); });

    lua::TableBinder(L, "lk.Screen")
        .getter("width", [] { return app().screenSize().width; })
        .getter("height", [] { return app().screenSize().height; });

    lua::TableBinder(L, "lk.Log")
        .function("Info", [](const std::string& m) { lk::log::info(m); })
        .function("Warning", [](const std::string& m) { lk::log::warning(m); })
        .function("Error", [](const std::string& m) { lk::log::error(m); });

    // The second argument of the getters is optional: GetInt("coins", 5) passes 5 on as the
    // default, GetInt("coins") passes 0, and GetString falls back to empty text.
    lua::TableBinder(L, "lk.Prefs")
        .function("GetInt", [](const std::string& key,
                               std::optional<int> d) { return prefs().getInt(key, d.value_or(0)); })
        .function("GetFloat",
                  [](const std::string& key, std::optional<float> d) {
                      return prefs().getFloat(key, d.value_or(0.0f));
                  })
        .function("GetString",
                  [](const std::string& key, std::optional<std::string> d) {
                      return prefs().getString(key, d.value_or(""));
                  })
        .function("SetInt", [](const std::string& key, int v) { prefs().setInt(key, v); })
        .function("SetFloat", [](const std::string& key, float v) { prefs().setFloat(key, v); })
        .function("SetString",
                  [](const std::string& key, const std::string& v) { prefs().setString(key, v); })
        .function("HasKey", [](const std::string& key) { return prefs().hasKey(key); })
        .function("DeleteKey", [](const std::string& key) { prefs().deleteKey(key); })
        .function("DeleteAll", [] { prefs().deleteAll(); })
        // Writes the preferences now; a failure is a script error.
        .function("Save", [] {
            // The result tests false on failure and then holds the error text, which becomes the
            // exception's message.
            auto saved = prefs().save();
            if (!saved) {
                throw std::runtime_error(saved.error());
            }
        });
}

} // namespace lumenkite
