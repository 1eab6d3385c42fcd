/*
 * Tests how LanguageComponent fills a TextLabel from a table held by the scripts. The component
 * looks its key up for the current language, falls back to English, puts its stored arguments into
 * the placeholders and writes the label. host() loads the table script; before that, labels work
 * from their own text. Language changes travel as a LuaMgr message, which live components answer.
 * The current language is shared state outside the fixture, so it is set to English before each
 * test and reset afterwards.
 */
#include "components/LanguageComponent.h"
#include "core/GameDefine.h"
#include "core/SystemClasses.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/ui/TextLabel.h"
#include "support/ScriptFixture.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using lk::app::SystemLanguage;

// The scripts' language table: "title" in three columns, "wave" with placeholders in English
// only, "broken" answering a number instead of a text, "throws" failing inside the look-up.
constexpr const char* kLanguageScript = R"(
    local texts = {
        title = { English = 'Towers', ChineseTraditional = '塔樓', ChineseSimplified = '塔楼' },
        wave = { English = 'Wave {0} of {1}' },
        broken = { English = 42 },
    }
    function GetTableRecordByKey(fileName, id, key)
        if fileName ~= 'Table_Language' then return nil end
        if id == 'throws' then error('the language table is not loaded') end
        local row = texts[id]
        return row and row[key]
    end
)";

class LanguageComponentTest : public test::ScriptTest {
protected:
    LanguageComponentTest() {
        lk::registerEngineClasses();
        registerSystemClasses();
        GameDefine::SetCurrentLanguage(SystemLanguage::English);
    }
    ~LanguageComponentTest() override { GameDefine::ResetForTests(); }

    // A scene object with a label showing `shown`, then the component with `key`, woken again
    // so it shows the key (the first wake-up ran inside AddComponent, before the key was set).
    LanguageComponent* labelled(const std::string& name, const std::string& key,
                                const std::string& shown = "") {
        lk::SceneObject* o = lk::SceneObject::create(name);
        o->addComponent<lk::TextLabel>()->setText(shown);
        auto* text = o->addComponent<LanguageComponent>();
        text->mLanguageKey = key;
        text->ResetLanguage(GameDefine::CurrentLanguage());
        return text;
    }
    static std::string shown(const LanguageComponent* c) { return c->mText->text(); }

    // Sends the message and leaves GameDefine alone, so a test that then sees a new current
    // language knows that handling the message changed it.
    void changeLanguage(SystemLanguage language) {
        MsgParams param{language};
        LuaMgr::MsgNotify(LanguageComponent::kChangedEvent, LanguageComponent::kChangedEventType,
                          param);
    }
};

TEST_F(LanguageComponentTest, ShowsTheCurrentLanguageAndFallsBackToEnglish) {
    host(kLanguageScript);
    struct Case {
        SystemLanguage language;
        const char* key;
        const char* expected;
    };
    // The table has no French column, so "title" falls back to English. "missing" has no row at
    // all and blanks the label, replacing "before", which counts as a normal result: no error may
    // be logged.
    for (const Case& c : {
             Case{SystemLanguage::English, "title", "Towers"},
             Case{SystemLanguage::ChineseSimplified, "title", "塔楼"},
             Case{SystemLanguage::French, "title", "Towers"}, // only English has it
             Case{SystemLanguage::French, "missing", ""},     // nowhere: an empty label
         }) {
        GameDefine::SetCurrentLanguage(c.language);
        LanguageComponent* text = labelled("Title", c.key, "before");
        EXPECT_EQ(shown(text), c.expected) << c.key << " in " << lk::app::toString(c.language);
    }
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

TEST_F(LanguageComponentTest, ALabelCreatedBeforeTheHostKeepsItsOwnText) {
    LanguageComponent* text = labelled("Title", "title", "Loading");
    EXPECT_EQ(shown(text), "Loading");

    // With arguments, the label's own text takes them and keeps them.
    lk::SceneObject* o = lk::SceneObject::create("Score");
    o->addComponent<lk::TextLabel>()->setText("Score {0}");
    auto* score = o->addComponent<LanguageComponent>();
    // Without a host there is no table, so the label's own "Score {0}" serves as the format and 7
    // gives "Score 7". The key and the argument are stored all the same.
    score->SetLanguageKey("wave", MsgParams{7});
    EXPECT_EQ(shown(score), "Score 7");
    EXPECT_EQ(score->mLanguageKey, "wave");
    ASSERT_EQ(score->mList.size(), 1u);

    // Once the host runs, the next change shows the table's text with the kept arguments.
    host(kLanguageScript);
    // This call brings its own pair, which replaces the stored 7: in "Wave {0} of {1}", {0} takes
    // 2 and {1} takes 5.
    score->SetLanguageKey("wave", MsgParams{2, 5});
    EXPECT_EQ(shown(score), "Wave 2 of 5");
}

TEST_F(LanguageComponentTest, AnEmptyArgumentArrayClearsTheEarlierArguments) {
    host(kLanguageScript);
    LanguageComponent* text = labelled("Title", "");
    // Arguments may mix types: a text and a number fill the same format.
    text->SetLanguageKey("wave", MsgParams{"one", 3.5});
    EXPECT_EQ(shown(text), "Wave one of 3.5");
    // An empty array means "no arguments", not "keep the old ones", so "one" and 3.5 must not
    // survive into the next text.
    text->SetLanguageKey("title", MsgParams{});
    EXPECT_TRUE(text->mList.empty());
    EXPECT_EQ(shown(text), "Towers");
}

TEST_F(LanguageComponentTest, ALanguageChangeSwitchesEveryLiveComponent) {
    host(kLanguageScript);
    LanguageComponent* first = labelled("First", "title");
    LanguageComponent* second = labelled("Second", "title");
    LanguageComponent* fallback = labelled("Third", "wave");
    // "wave" exists in English alone, so after the change this label must look the same, with its
    // arguments 1 and 2 filled in again.
    fallback->SetLanguageKey("wave", MsgParams{1, 2});
    lk::SceneObject* gone = labelled("Gone", "title")->sceneObject();
    // Destroyed before the message goes out: its component must have stopped listening by then.
    // The check for zero errors below would show a failing call on it.
    player.destroyImmediate(*gone);

    changeLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(GameDefine::CurrentLanguage(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(shown(first), "塔樓");
    EXPECT_EQ(shown(second), "塔樓");
    EXPECT_EQ(shown(fallback), "Wave 1 of 2");
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();

    // Scripts publish the language as its number.
    ASSERT_EQ(run("LuaMgr.MsgNotify('language_changed', 'uievent_language_changed', {40})"), "");
    // The 40 sent by the script arrives as ChineseSimplified, so the handler has to accept a plain
    // number as well as the enum value that changeLanguage sends.
    EXPECT_EQ(GameDefine::CurrentLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(shown(first), "塔楼");
}

// The current language is updated by a component that has a label. This one has none and is alone
// in the scene, so the message leaves the language at English.
TEST_F(LanguageComponentTest, AComponentWithoutALabelIgnoresLanguageChanges) {
    host(kLanguageScript);
    lk::SceneObject* o = lk::SceneObject::create("Bare");
    auto* text = o->addComponent<LanguageComponent>();
    text->mLanguageKey = "title";
    changeLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(GameDefine::CurrentLanguage(), SystemLanguage::English);
    EXPECT_EQ(text->mText.get(), nullptr);
}

TEST_F(LanguageComponentTest, AFailedLookupLogsTheLabelAndKeepsItsText) {
    host(kLanguageScript);
    struct Case {
        const char* key;
        MsgParams args;
        const char* failure; // part of the logged description
    };
    // "wave" needs two arguments and gets one, so {1} has nothing to take. "missing" fails here
    // because there is an argument to format; without arguments the same key just gives an empty
    // label.
    for (const Case& c : {
             Case{"broken", {}, "string"},                           // the record is a number
             Case{"wave", {1}, "index"},                             // {1} has no argument
             Case{"missing", {1}, "string"},                         // nothing to format
             Case{"throws", {}, "the language table is not loaded"}, // the script's error
         }) {
        // Cleared for each case, so an error logged by an earlier case cannot satisfy the checks
        // below.
        logs.clear();
        LanguageComponent* text = labelled("Title", "", "kept");
        // The fields are set directly because SetLanguageKey would already update the label; this
        // way ResetLanguage makes the one look-up under test.
        text->mLanguageKey = c.key;
        text->mList = c.args;
        text->ResetLanguage(SystemLanguage::English);
        EXPECT_EQ(shown(text), "kept") << c.key;
        // The error names the label by object and type, which lets a reader of the log find the
        // faulty text in the scene.
        EXPECT_TRUE(logs.contains(lk::log::Level::Error, "mText：Title (TextLabel)\n"))
            << logs.dump();
        EXPECT_TRUE(logs.contains(lk::log::Level::Error, c.failure))
            << c.key << ": " << logs.dump();
    }
}

// A Lua table serves as the argument array, and the last call shows that scripts may leave it out.
// The component is fetched by object name and class name, as scripts do it.
TEST_F(LanguageComponentTest, ScriptsSetTheKeyAndTheArguments) {
    host(kLanguageScript);
    labelled("Title", "title");
    ASSERT_EQ(run(R"(
        local text = lk.SceneObject.Find('Title'):GetComponent('LanguageComponent')
        text:SetLanguageKey('wave', {4, 9})
        key = text.mLanguageKey
        text.mLanguageKey = 'title'
        text:ResetLanguage(LuaMgr.GetCurrentLanguage())
        text:SetLanguageKey('title')
    )"),
              "");
    // `key` was copied while the component still held 'wave'; the later assignment to mLanguageKey
    // does not alter it. The label shows the result of the last call.
    EXPECT_EQ(global("key"), "wave");
    EXPECT_EQ(lk::SceneObject::find("Title")->getComponent<lk::TextLabel>()->text(), "Towers");
}

} // namespace
} // namespace lumenkite
