/*
 * Derives an application's names, folders, language and screen size from a project folder, a
 * platform and an environment lookup. The constructor draws these together: the folder gives the
 * name and id, the id gives the user data folder, and locale variables go through
 * languageFromEnvironment() to languageFromLocale(). Passing the lookup as a function lets a
 * caller substitute its own variables. Platform and locale text is lowered before it is compared,
 * while language names must match exactly.
 */
#include "engine/app/Application.h"

#include "engine/app/ProjectIdentity.h"

#include <array>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace lk::app {

namespace {

namespace stdfs = std::filesystem;

// Indexed by the enum's number, so the order must match SystemLanguage exactly. Too few names
// would still compile and leave empty entries at the end, while too many would not compile.
constexpr std::array<std::string_view, SystemLanguageCount> LanguageNames = {"Afrikaans",
                                                                             "Arabic",
                                                                             "Basque",
                                                                             "Belarusian",
                                                                             "Bulgarian",
                                                                             "Catalan",
                                                                             "Chinese",
                                                                             "Czech",
                                                                             "Danish",
                                                                             "Dutch",
                                                                             "English",
                                                                             "Estonian",
                                                                             "Faroese",
                                                                             "Finnish",
                                                                             "French",
                                                                             "German",
                                                                             "Greek",
                                                                             "Hebrew",
                                                                             "Hungarian",
                                                                             "Icelandic",
                                                                             "Indonesian",
                                                                             "Italian",
                                                                             "Japanese",
                                                                             "Korean",
                                                                             "Latvian",
                                                                             "Lithuanian",
                                                                             "Norwegian",
                                                                             "Polish",
                                                                             "Portuguese",
                                                                             "Romanian",
                                                                             "Russian",
                                                                             "SerboCroatian",
                                                                             "Slovak",
                                                                             "Slovenian",
                                                                             "Spanish",
                                                                             "Swedish",
                                                                             "Thai",
                                                                             "Turkish",
                                                                             "Ukrainian",
                                                                             "Vietnamese",
                                                                             "ChineseSimplified",
                                                                             "ChineseTraditional",
                                                                             "Unknown"};

// ISO 639 codes (two letters, and the few three-letter or legacy ones in use) per language.
struct CodeEntry {
    std::string_view code;
    SystemLanguage language;
};
// Several codes may share a language, such as he and iw for Hebrew. Codes are lower case because
// the locale's language is lowered before the search. The region plays no part here, which is why
// Chinese is settled before the table is searched.
constexpr CodeEntry LanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Handles ASCII letters only and, unlike std::tolower, does not depend on the C locale, so codes
// compare the same whatever locale the process has set.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

// Takes the text after the first separator, so a script may be followed by a region: zh_Hans_CN
// arrives as "Hans_CN" and matches the "hans_" prefix. A region outside both lists gives plain
// Chinese.
SystemLanguage chineseVariant(std::string_view region) {
    const std::string r = lowered(region);
    if (r == "cn" || r == "sg" || r == "hans" || r.starts_with("hans_"))
        return SystemLanguage::ChineseSimplified;
    if (r == "tw" || r == "hk" || r == "mo" || r == "hant" || r.starts_with("hant_"))
        return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
}

// Tries HOME, then the user database, then the temporary folder, so a process without HOME still
// gets a path. Empty strings count as missing. The returned path copies the text, which matters
// because getpwuid() hands out static storage.
stdfs::path homeFolder(const EnvironmentLookup& env) {
    if (const char* home = env("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return stdfs::temp_directory_path();
}

std::string lastComponent(const stdfs::path& folder) {
    stdfs::path p = folder.lexically_normal();
    // A trailing slash leaves an empty filename: "content/demo/" has to become "content/demo"
    // before filename() gives "demo".
    if (!p.has_filename() && p.has_parent_path())
        p = p.parent_path();
    std::string name = p.filename().string();
    // For "." or ".." the name comes from the absolute path. Normalizing "/work/demo/." gives
    // "/work/demo/" with a trailing slash, so parent_path() strips just that slash and the name is
    // "demo". The file system root still has no name and gets the fixed fallback below.
    if (name.empty() || name == "." || name == "..")
        name = stdfs::absolute(folder).lexically_normal().parent_path().filename().string();
    return name.empty() ? std::string("project") : name;
}

} // namespace

std::string_view toString(Platform platform) {
    switch (platform) {
    case Platform::Desktop:
        return "desktop";
    case Platform::Android:
        return "android";
    case Platform::IOS:
        return "ios";
    case Platform::WebGL:
        return "webgl";
    }
    return "desktop";
}

Result<Platform> parsePlatform(std::string_view name) {
    const std::string key = lowered(name);
    // Compares against toString(), so the accepted spellings cannot differ from the printed ones.
    // A new platform must be added to this list as well as to the switch.
    for (Platform p : {Platform::Desktop, Platform::Android, Platform::IOS, Platform::WebGL})
        if (key == toString(p))
            return p;
    return makeError("unknown platform '" + std::string(name) +
                     "' (expected desktop, android, ios or webgl)");
}

bool isMobile(Platform platform) {
    return platform == Platform::Android || platform == Platform::IOS;
}

std::string_view toString(SystemLanguage language) {
    // A negative number turns into a huge index, so the one bound check covers both ends.
    const auto index = static_cast<std::size_t>(language);
    return index < LanguageNames.size() ? LanguageNames[index] : "Unknown";
}

// "Unknown" itself is accepted, because it is in the table.
Result<SystemLanguage> parseSystemLanguage(std::string_view name) {
    for (std::size_t i = 0; i < LanguageNames.size(); ++i)
        if (LanguageNames[i] == name)
            return static_cast<SystemLanguage>(i);
    return makeError("unknown system language '" + std::string(name) + "'");
}

// Nullopt and Unknown mean different things to languageFromEnvironment(): nullopt moves on to the
// next variable, Unknown ends the search. "pt_BR.UTF-8" is cut to "pt_BR", then split into "pt"
// and "BR", and gives Portuguese. The codeset has to go first, so that "C.UTF-8" is recognised as
// "C".
std::optional<SystemLanguage> languageFromLocale(std::string_view locale) {
    // ll[_CC][.codeset][@modifier]
    const std::size_t cut = locale.find_first_of(".@");
    std::string_view name = locale.substr(0, cut);
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    const std::size_t sep = name.find_first_of("_-");
    const std::string language = lowered(name.substr(0, sep));
    const std::string_view region = sep == std::string_view::npos ? "" : name.substr(sep + 1);
    if (language == "zh")
        return region.empty() ? SystemLanguage::Chinese : chineseVariant(region);
    for (const CodeEntry& entry : LanguageCodes)
        if (entry.code == language)
            return entry.language;
    return SystemLanguage::Unknown;
}

EnvironmentLookup processEnvironment() {
    // The pointer from getenv can be invalidated by a later change to the environment; the
    // functions here copy or parse the text before they return.
    return [](const char* name) -> const char* { return std::getenv(name); };
}

// With LC_ALL=C and LANG=fr_FR.UTF-8 the first is skipped and the result is French. With LC_ALL=xx
// the result is Unknown and LANG is not consulted.
SystemLanguage languageFromEnvironment(const EnvironmentLookup& env) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = env(variable);
        if (!value)
            continue;
        std::string_view text(value);
        // "de:en" is cut to "de"; without a colon find() gives npos and substr() keeps the whole
        // text.
        if (std::string_view(variable) == "LANGUAGE")
            text = text.substr(0, text.find(':'));
        if (const auto language = languageFromLocale(text))
            return *language;
    }
    return SystemLanguage::English;
}

// Only builds the path; nothing is created on disk here.
stdfs::path defaultUserDataFolder(std::string_view projectId, const EnvironmentLookup& env) {
    stdfs::path base;
    // An XDG_DATA_HOME that is not absolute is invalid and ignored.
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg && stdfs::path(xdg).is_absolute())
        base = xdg;
    else
        base = homeFolder(env) / ".local" / "share";
    return base / "lumenkite" / std::string(projectId);
}

ScreenSize defaultScreenSize(Platform platform) {
    return isMobile(platform) ? ScreenSize{1080, 1920} : ScreenSize{1280, 720};
}

// Members are initialised in their declaration order, and this depends on it: projectFolder_ takes
// over the parameter first, so the name and id read the member rather than the moved-from
// argument, and projectId_ must exist before the user data folder is built from it. Reordering the
// fields in the class would break this.
Application::Application(stdfs::path projectFolder, Platform platform, const EnvironmentLookup& env)
    : projectFolder_(std::move(projectFolder)), projectName_(lastComponent(projectFolder_)),
      projectId_(projectIdOf(projectFolder_)), platform_(platform),
      userDataFolder_(defaultUserDataFolder(projectId_, env)),
      language_(languageFromEnvironment(env)), screen_(defaultScreenSize(platform)) {}

} // namespace lk::app
