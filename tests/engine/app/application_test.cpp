/*
 * Checks how an Application works out its language, screen size, names and folders from a project
 * path, a platform and environment variables. The parsing functions for languages, locales and
 * platforms are tested first by themselves, then the Application that combines such values, then
 * the choice of the user data folder. The environment comes in through a lookup function, so the
 * tests hand in fixed variables and don't depend on those of the machine.
 */
#include "engine/app/Application.h"
#include "engine/app/ProjectIdentity.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace lk::app {
namespace {

namespace stdfs = std::filesystem;

// The lookup owns the map, and the pointer it returns points into that map, so it is valid only as
// long as the lookup is. An unset name gives null, while a variable set to "" gives an empty
// string; the language tests use both.
EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

TEST(Application, LanguageNamesAndNumbers) {
    // Pins the numbers themselves: a language inserted in the middle of the enum would shift the
    // later ones and fail here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Afrikaans), 0);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Chinese), 6);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_EQ(toString(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(toString(SystemLanguage::SerboCroatian), "SerboCroatian");
    // Takes each number below the count through its name and back, so a language without a name of
    // its own fails with its number.
    for (int i = 0; i < SystemLanguageCount; ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const Result<SystemLanguage> parsed = parseSystemLanguage(toString(language));
        ASSERT_TRUE(parsed) << i;
        EXPECT_EQ(*parsed, language);
    }
    EXPECT_FALSE(parseSystemLanguage("Klingon"));
    // Names are matched with their case, unlike locales, where "RU_ru" is accepted below.
    EXPECT_FALSE(parseSystemLanguage("english"));
}

TEST(Application, LanguageFromLocaleTable) {
    using L = SystemLanguage;
    // The region or script decides which Chinese is meant: CN, SG and Hans give the simplified
    // one, TW, HK and Hant the traditional one, and "zh" alone the general one. The encoding after
    // "." and the modifier after "@" don't change the language, and a well-formed but unlisted
    // code gives Unknown.
    const std::pair<std::string_view, L> table[] = {
        {"zh_CN.UTF-8", L::ChineseSimplified},
        {"zh_SG", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional},
        {"zh_HK.Big5", L::ChineseTraditional},
        {"zh_Hant_TW", L::ChineseTraditional},
        {"zh", L::Chinese},
        {"zh.UTF-8", L::Chinese},
        {"en_US", L::English},
        {"en_GB.UTF-8", L::English},
        {"pt_BR", L::Portuguese},
        {"de_DE@euro", L::German},
        {"ja_JP.eucJP", L::Japanese},
        {"ko_KR", L::Korean},
        {"nb_NO", L::Norwegian},
        {"nn", L::Norwegian},
        {"sr_RS@latin", L::SerboCroatian},
        {"he_IL", L::Hebrew},
        {"id_ID", L::Indonesian},
        {"es", L::Spanish},
        {"RU_ru", L::Russian},
        {"tlh", L::Unknown},
        {"xx_YY", L::Unknown},
    };
    for (const auto& [locale, expected] : table) {
        const auto language = languageFromLocale(locale);
        ASSERT_TRUE(language.has_value()) << locale;
        EXPECT_EQ(*language, expected) << locale << " gave " << toString(*language);
    }
    // These locales name no language, so the result is empty and not Unknown. The environment
    // lookup depends on that difference to fall back to English.
    for (std::string_view none : {"", "C", "POSIX", "C.UTF-8"})
        EXPECT_FALSE(languageFromLocale(none).has_value()) << none;
}

TEST(Application, LanguageFromEnvironmentOrder) {
    using L = SystemLanguage;
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({})), L::English);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LANG", "C.UTF-8"}})), L::English);
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LANG", "fr_FR.UTF-8"}})), L::French);
    // LC_ALL wins over LANG when both name a language.
    EXPECT_EQ(languageFromEnvironment(
                  fakeEnvironment({{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}})),
              L::ChineseSimplified);
    // An LC_ALL that is set but empty counts as not set, so LC_MESSAGES decides, ahead of LANG.
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment(
                  {{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "en_US.UTF-8"}})),
              L::Japanese);
    // With LANG at "C" the LANGUAGE list decides, and its first entry wins: zh_TW out of
    // "zh_TW:zh_CN:en".
    EXPECT_EQ(
        languageFromEnvironment(fakeEnvironment({{"LANG", "C"}, {"LANGUAGE", "zh_TW:zh_CN:en"}})),
        L::ChineseTraditional);
    // A locale without a language doesn't end the search, so LANG still gets its turn after POSIX.
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LC_ALL", "POSIX"}, {"LANG", "it_IT"}})),
              L::Italian);
    // A language that is set but not in the enum stays Unknown; English is only for an environment
    // that names none.
    EXPECT_EQ(languageFromEnvironment(fakeEnvironment({{"LANG", "eo"}})), L::Unknown);
}

TEST(Application, Platforms) {
    EXPECT_EQ(parsePlatform("android").value(), Platform::Android);
    EXPECT_EQ(parsePlatform("iOS").value(), Platform::IOS);
    EXPECT_EQ(parsePlatform("webgl").value(), Platform::WebGL);
    EXPECT_EQ(parsePlatform("desktop").value(), Platform::Desktop);
    const Result<Platform> bad = parsePlatform("symbian");
    ASSERT_FALSE(bad);
    // The message has to quote the refused word and offer a valid name, so that a mistyped
    // platform can be corrected from it.
    EXPECT_NE(bad.error().find("'symbian'"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("android"), std::string::npos) << bad.error();
    for (Platform p : {Platform::Desktop, Platform::Android, Platform::IOS, Platform::WebGL})
        EXPECT_EQ(parsePlatform(toString(p)).value(), p);
}

TEST(Application, FoldersAndDefaults) {
    const auto env = fakeEnvironment({{"HOME", "/home/player"}, {"LANG", "zh_CN.UTF-8"}});
    // The trailing slash is deliberate: the standard filename() of such a path is empty, yet the
    // project name must be "demo".
    Application app("/work/content/demo/", Platform::Desktop, env);
    EXPECT_EQ(app.projectName(), "demo");
    EXPECT_EQ(app.dataFolder(), stdfs::path("/work/content/demo/") / "Assets");
    EXPECT_EQ(app.packagedContentFolder(), stdfs::path("/work/content/demo/") / "StreamingAssets");
    // No settings file there: the id is derived from the path.
    EXPECT_EQ(app.projectId(), derivedProjectId("/work/content/demo/"));
    EXPECT_EQ(app.userDataFolder(),
              stdfs::path("/home/player/.local/share/lumenkite") / app.projectId());
    EXPECT_EQ(app.systemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(app.screenSize(), (ScreenSize{1280, 720}));
    EXPECT_FALSE(app.emulated());

    // The setters replace what the constructor worked out from the environment and platform.
    app.setSystemLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(app.systemLanguage(), SystemLanguage::Japanese);
    app.setScreenSize({800, 600});
    EXPECT_EQ(app.screenSize(), (ScreenSize{800, 600}));
    app.setUserDataFolder("/tmp/somewhere");
    EXPECT_EQ(app.userDataFolder(), stdfs::path("/tmp/somewhere"));

    // Android is emulated here and starts with an upright 1080 x 1920 screen, as iOS does. WebGL
    // has the 1280 x 720 of Desktop.
    Application phone("content/demo", Platform::Android, env);
    EXPECT_TRUE(phone.emulated());
    EXPECT_EQ(phone.screenSize(), (ScreenSize{1080, 1920}));
    EXPECT_EQ(Application("demo", Platform::IOS, env).screenSize(), (ScreenSize{1080, 1920}));
    EXPECT_EQ(Application("demo", Platform::WebGL, env).screenSize(), (ScreenSize{1280, 720}));
}

TEST(Application, UserDataFolderFromXdg) {
    // An absolute XDG_DATA_HOME goes before HOME and takes the place of "/home/p/.local/share".
    EXPECT_EQ(defaultUserDataFolder(
                  "demo", fakeEnvironment({{"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/p"}})),
              stdfs::path("/data/xdg/lumenkite/demo"));
    // A relative XDG_DATA_HOME is invalid and ignored.
    EXPECT_EQ(defaultUserDataFolder(
                  "demo", fakeEnvironment({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}})),
              stdfs::path("/home/p/.local/share/lumenkite/demo"));
    // Without HOME the account's home folder is used; never a relative path.
    EXPECT_TRUE(defaultUserDataFolder("demo", fakeEnvironment({})).is_absolute());
}

} // namespace
} // namespace lk::app
