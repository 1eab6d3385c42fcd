#pragma once
// Facts about the running application: platform, folders, device language and screen size.
//
// Platform: desktop unless the command line asks for an emulated device (--platform
// android|ios|webgl); emulated phones (android, ios) get a portrait 1080x1920 screen by default,
// the desktop and webgl a 1280x720 one. The window back-end (or a test) sets the actual size.
//
// Folders, for a project folder P:
//   dataFolder()            P/Assets
//   packagedContentFolder() P/StreamingAssets
//   userDataFolder()        $XDG_DATA_HOME/lumenkite/<project id>, or
//                           ~/.local/share/lumenkite/<project id> when XDG_DATA_HOME is unset
//                           or not absolute; never inside the project. Overridable (tests).
//   The project name is the project folder's last component ("demo" for content/demo); the
//   project id is its settings' "projectId", or one derived from its path (ProjectIdentity.h).
//
// Device language, from the first of LC_ALL, LC_MESSAGES, LANG, LANGUAGE that names a language
// ("ll[_CC][.codeset][@modifier]", '-' accepted for '_'; LANGUAGE may be a ':' list, its first
// entry counts). "C" and "POSIX" (with any codeset) name no language and are skipped, like unset
// or empty variables: they are the defaults of minimal systems and containers, not a choice. When
// no variable names a language the result is English, the language of the untranslated texts.
// A language code we have no value for gives Unknown. Chinese: zh_CN, zh_SG and zh_Hans are
// ChineseSimplified; zh_TW, zh_HK, zh_MO and zh_Hant are ChineseTraditional; plain zh is Chinese.

#include "engine/text/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lk::app {

enum class Platform { Desktop, Android, IOS, WebGL };

std::string_view toString(Platform platform); // "desktop", "android", "ios", "webgl"
// Accepts the names above, in any letter case; an unknown name is an error listing the valid ones.
Result<Platform> parsePlatform(std::string_view name);
bool isMobile(Platform platform);

// The device languages; the numbers and names are fixed (names are language-table column keys).
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};
inline constexpr int SystemLanguageCount = 43;

std::string_view toString(SystemLanguage language);                // "ChineseSimplified", ...
Result<SystemLanguage> parseSystemLanguage(std::string_view name); // exact names
// One locale name ("zh_CN.UTF-8"); nullopt for "C", "POSIX" and empty names.
std::optional<SystemLanguage> languageFromLocale(std::string_view locale);

// Reads an environment variable; nullptr when unset. Defaults to the process environment.
using EnvironmentLookup = std::function<const char*(const char* name)>;
EnvironmentLookup processEnvironment();

SystemLanguage languageFromEnvironment(const EnvironmentLookup& env = processEnvironment());
std::filesystem::path defaultUserDataFolder(std::string_view projectId,
                                            const EnvironmentLookup& env = processEnvironment());

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};
ScreenSize defaultScreenSize(Platform platform);

class Application {
public:
    // The user data folder and the language are read from the environment here.
    explicit Application(std::filesystem::path projectFolder, Platform platform = Platform::Desktop,
                         const EnvironmentLookup& env = processEnvironment());

    Platform platform() const { return platform_; }
    bool emulated() const { return platform_ != Platform::Desktop; }

    const std::filesystem::path& projectFolder() const { return projectFolder_; }
    const std::string& projectName() const { return projectName_; }
    const std::string& projectId() const { return projectId_; }
    std::filesystem::path dataFolder() const { return projectFolder_ / "Assets"; }
    std::filesystem::path packagedContentFolder() const {
        return projectFolder_ / "StreamingAssets";
    }
    const std::filesystem::path& userDataFolder() const { return userDataFolder_; }
    void setUserDataFolder(std::filesystem::path folder) { userDataFolder_ = std::move(folder); }

    SystemLanguage systemLanguage() const { return language_; }
    void setSystemLanguage(SystemLanguage language) { language_ = language; }

    ScreenSize screenSize() const { return screen_; }
    void setScreenSize(ScreenSize size) { screen_ = size; }

    // The level the host was asked to start with (`lumenkite run --level N`), 0 when none: the
    // game's scripts read it to open that level instead of their default.
    int startLevel() const { return startLevel_; }
    void setStartLevel(int level) { startLevel_ = level; }

    // The application the host is running, or null (tests, tools). Set by the host at start-up.
    static Application* current() { return current_; }
    static void setCurrent(Application* app) { current_ = app; }

private:
    static inline Application* current_ = nullptr;
    std::filesystem::path projectFolder_;
    std::string projectName_;
    std::string projectId_;
    Platform platform_;
    std::filesystem::path userDataFolder_;
    SystemLanguage language_;
    ScreenSize screen_;
    int startLevel_ = 0;
};

} // namespace lk::app
