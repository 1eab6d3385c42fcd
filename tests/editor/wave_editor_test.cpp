// The wave tab on the editor screen: turns and waves added and removed with their defaults and
// numbers, values typed and saved, stored turns shown as stored, format errors that stop a save
// and keep the rows, the summary's turn money, and undo/redo of every kind of change.

#include "editor/LevelFile.h"
#include "editor/MapInfoPreview.h"
#include "editor/MapLevelSelect.h"
#include "editor/MapMonsterEdit.h"
#include "engine/filesystem/FileIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Shortcuts.h"
#include "support/EditorScreen.h"

#include <array>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;
using test::EditorScreen;

// A fixed point in pixels from the bottom left of the 1600x900 screen; a click there has to
// trigger a save, so it must follow the button if the layout changes.
const lk::Vec2 kSave{1470, 785};

// The rows as "award[f0,f1,…|f0,…] award[…]": what the tab shows.
std::string shown(const MapMonsterEdit& waves) {
    std::string out;
    for (const MapTurnItem* turn : waves.Turns()) {
        out += (out.empty() ? "" : " ") + turn->mAward->text() + "[";
        bool firstWave = true;
        for (const MapWaveItem* wave : turn->Waves()) {
            out += firstWave ? "" : "|";
            firstWave = false;
            // Texts are taken as the row shows them, unparsed, so a field left empty still
            // appears, as two commas in a row. A turn without waves gives "50[]".
            const MapWaveItem::Texts texts = wave->GetTexts();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                out += (i ? "," : "") + texts[i];
            }
        }
        out += "]";
    }
    return out;
}

// The stored turns in the same form.
std::string stored(const std::vector<MonsterTurn>& turns) {
    std::string out;
    for (const MonsterTurn& turn : turns) {
        out += (out.empty() ? "" : " ") + std::to_string(turn.mAward) + "[";
        for (std::size_t w = 0; w < turn.mWaveList.size(); ++w) {
            // The stored wave goes through the editor's own formatting, so this string can be
            // compared with one from shown(): 0.5f reads "0.5" in both.
            const MapWaveItem::Texts texts = MapWaveItem::TextsOf(turn.mWaveList[w]);
            out += w ? "|" : "";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                out += (i ? "," : "") + texts[i];
            }
        }
        out += "]";
    }
    return out;
}

// Gives tests short ways to reach rows by position. The accessors look the row up on every call
// and keep no references, because removing, undoing and reading a level change which row stands at
// a position. An index out of range throws through at() and fails the test. Tests call Open()
// themselves before using any of them.
class WaveEditorTest : public ::testing::Test {
protected:
    WaveEditorTest() : screen(stdfs::path()) {}
    MapMonsterEdit& waves() { return *screen.Shell().mMapMonsterEdit; }
    MapTurnItem& turn(std::size_t i) { return *waves().Turns().at(i); }
    MapWaveItem& wave(std::size_t t, std::size_t w) { return *turn(t).Waves().at(w); }
    lk::InputField& field(std::size_t t, std::size_t w, std::size_t f) {
        return *wave(t, w).FieldAt(f);
    }
    void openTab(const char* tabName) {
        lk::SceneObject* tab = lk::SceneObject::find(tabName);
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_NE(tab, nullptr) << tabName;
        screen.Click(*tab->uiRect());
    }
    // Level 2 with these turns, read afresh.
    void load(const std::vector<MonsterTurn>& turns) {
        // Goes through a file on disk and the shell's own reading instead of filling the rows
        // directly, so the parsing and row building are exercised too.
        LevelData level = LevelFile::NewLevel(2);
        level.mMonster = turns;
        ASSERT_TRUE(LevelFile::Save(screen.project, level));
        screen.Shell().ReadLevel(2);
        screen.Frames(2);
    }
    EditorScreen screen;
};

// Plays recorded input that builds, types and saves a level, then checks the same result in three
// places: the file, the wave rows and the summary. It ends by walking the history from another
// tab.
TEST(WaveEditorReplay, TurnsAndWavesLaidOutTypedAndSaved) {
    EditorScreen screen{stdfs::path()};
    // Attached before Open(), which is possible because the constructor already made the player.
    auto replay = screen.Replay("waves.replay");
    ASSERT_TRUE(replay);
    ASSERT_TRUE(screen.Open());
    screen.Frames(75);
    // The recording has to end within the frames run so far, three in Open() and 75 here; a longer
    // one needs a larger number.
    ASSERT_TRUE(replay->finished());

    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value()) << screen.logs.dump();
    // In a wave the third place is the monster id, empty here, then the count, and the last is the
    // award per monster.
    EXPECT_EQ(stored((*saved)->mMonster), "50[1,1,,10,1,0,0.5,2|2,1,,5,1,0,0.5,4] 150[] 150[]");
    const MonsterWave& first = (*saved)->mMonster[0].mWaveList[0];
    EXPECT_EQ(first.mMonsterId, std::optional<std::string>("")) << "an empty monster is \"\"";
    MapMonsterEdit& waves = *screen.Shell().mMapMonsterEdit;
    // The name is set when the row is made and the number follows the position, so after a removal
    // the second row can still be called "3".
    EXPECT_EQ(waves.Turns()[0]->Waves()[1]->sceneObject()->name(), "3")
        << "a renumbered row keeps its name";
    // A turn's money is its award plus count times award for each wave: 50 + 10 * 2 + 5 * 4 = 90.
    // The other two turns have no waves and give their award.
    EXPECT_EQ(waves.GetTurnMoney(), (std::vector<std::int32_t>{90, 150, 150}));
    // The result here is the turn awards alone, without the 40 that the waves add.
    EXPECT_EQ(waves.GetMonsterMoney(), (std::vector<std::int32_t>{50, 150, 150}));

    // The summary shows the same, one row a turn.
    screen.Click(*lk::SceneObject::find("SummaryTab")->uiRect());
    MapInfoPreview& preview = *screen.Shell().mMapInfoPreview;
    EXPECT_EQ(preview.mTurn->text(), "3");
    ASSERT_EQ(preview.mTurns.size(), 3u);
    EXPECT_EQ(preview.mTurns[0]->text(), "第1波:90");
    EXPECT_EQ(preview.mTurns[2]->text(), "第3波:150");
    // 90 + 150 + 150, the sum of the rows above.
    EXPECT_EQ(preview.mMoney->text(), "390");

    // Undo from another tab walks the typed values and rows back; redo brings them again.
    const std::string done = shown(waves);
    // Taken before the undos as the state the redos have to restore.
    screen.Ctrl(lk::Key::Z);
    EXPECT_EQ(waves.Turns()[0]->mAward->text(), "100") << "the typed award is undone";
    screen.Ctrl(lk::Key::Z);
    EXPECT_EQ(waves.Turns()[0]->Waves()[1]->GetTexts()[MapWaveItem::kAward], "10");
    screen.Ctrl(lk::Key::Y);
    // Ctrl+Shift+Z is a second way to redo, so one Ctrl+Y and one of these cancel the two undos.
    screen.Ctrl(lk::Key::Z, true);
    EXPECT_EQ(shown(waves), done);
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges()) << "back where it was saved";
    EXPECT_EQ(screen.logs.count(lk::log::Level::Error), 0u) << screen.logs.dump();
}

// Follows the rows through adding and removing, where number, name, award and height each obey a
// different rule. The turns are added by direct calls, the waves by clicks.
TEST_F(WaveEditorTest, NewRowsTakeTheirDefaultsNumbersAndHeights) {
    ASSERT_TRUE(screen.Open());
    openTab("WaveTab");
    MapMonsterEdit& w = waves();
    for (int i = 0; i < 3; ++i) {
        w.AddTurn();
    }
    // A new turn's award is 50 times the number of turns including itself.
    EXPECT_EQ(shown(w), "50[] 100[] 150[]");
    turn(0).ClickReduceButton();
    w.AddTurn();
    screen.Frames(1); // the list lays the new rows out
    // After the removal two turns are left, so the new one is the third and gets 3 * 50 = 150, the
    // same as its neighbour. Existing awards are not recomputed.
    EXPECT_EQ(shown(w), "100[] 150[] 150[]") << "the award counts the turns there are";
    EXPECT_EQ(turn(2).mTitle->text(), "Turn 3");

    // Read afresh at each call, since the row's height changes with its waves.
    auto height = [&] { return turn(0).mBg->sceneObject()->uiRect()->rect().height; };
    EXPECT_FLOAT_EQ(height(), 72) << "no wave";
    screen.Click(*turn(0).mAddButton);
    // The first 24 characters cover the whole first turn with its default wave, plus the space and
    // the first digit of the next turn.
    EXPECT_EQ(shown(w).substr(0, 24), "100[1,1,,1,1,0,0.5,10] 1");
    EXPECT_FLOAT_EQ(height(), 72) << "one wave";
    screen.Click(*turn(0).mAddButton);
    // The first wave fits in the base height of 72; each further one adds 52, so two give 124 and
    // three 72 + 2 * 52 = 176.
    EXPECT_FLOAT_EQ(height(), 124) << "two waves";
    screen.Click(*turn(0).mAddButton);
    EXPECT_FLOAT_EQ(height(), 176);
    EXPECT_EQ(field(0, 2, MapWaveItem::kIndex).text(), "3");

    // Removing the middle wave renumbers the last; removing the first then renumbers again.
    screen.Click(*wave(0, 1).mReduceButton);
    ASSERT_EQ(turn(0).Waves().size(), 2u);
    EXPECT_EQ(field(0, 1, MapWaveItem::kIndex).text(), "2");
    // The number dropped to 2 but the name from its creation stays.
    EXPECT_EQ(wave(0, 1).sceneObject()->name(), "3");
    EXPECT_FLOAT_EQ(height(), 124);
    screen.Click(*wave(0, 0).mReduceButton);
    EXPECT_EQ(field(0, 0, MapWaveItem::kIndex).text(), "1");
    // The last turn and the middle one go; what is left keeps its order.
    screen.Click(*turn(2).mReduceButton);
    // Removed from the end backwards, so the first removal does not shift the index of the second.
    screen.Click(*turn(1).mReduceButton);
    EXPECT_EQ(shown(w), "100[1,1,,1,1,0,0.5,10]");
    EXPECT_EQ(turn(0).mTitle->text(), "Turn 1");
}

// Loads turns with irregular numbers, checks they are shown untouched, then edits and saves to see
// the typed values arrive in the file. It also saves a level with no turns at all.
TEST_F(WaveEditorTest, StoredTurnsShowAsStoredAndSaveBackAsTyped) {
    ASSERT_TRUE(screen.Open());
    // Read while the wave tab has never been shown: its rows are filled all the same.
    load({{70, {{5, 2, std::nullopt, 3, 40, 1.25f, 0.1f, 7}, {9, 1, "bat", 2, 8, 0, 2, 1}}},
          {30, {}}});
    // The stored wave numbers 5 and 9 appear as they are, not as 1 and 2. A monster id without a
    // value shows as empty text, and whole floats show without decimals.
    EXPECT_EQ(shown(waves()), "70[5,2,,3,40,1.25,0.1,7|9,1,bat,2,8,0,2,1] 30[]");
    openTab("WaveTab");
    screen.Click(*wave(0, 0).mReduceButton);
    // The removal renumbers the rows, so the stored 9 becomes 1.
    EXPECT_EQ(field(0, 0, MapWaveItem::kIndex).text(), "1") << "renumbered from its position";

    // A very small number checks the way from text to float and file; a format with six fixed
    // decimals would turn it into 0. The id below has a space to show that it is kept.
    screen.Type(field(0, 0, MapWaveItem::kMonsterInter), "0.0000001");
    screen.Type(field(0, 0, MapWaveItem::kMonsterId), "golem king");
    screen.Click(kSave);
    auto saved = LevelFile::Load(screen.project, 2);
    ASSERT_TRUE(saved && saved->has_value()) << screen.logs.dump();
    ASSERT_EQ((*saved)->mMonster.size(), 2u);
    const MonsterWave& kept = (*saved)->mMonster[0].mWaveList.at(0);
    EXPECT_EQ(kept.mIndex, 1);
    EXPECT_EQ(kept.mMonsterId, std::optional<std::string>("golem king"));
    EXPECT_FLOAT_EQ(kept.mMonsterInter, 1e-7f);
    EXPECT_TRUE((*saved)->mMonster[1].mWaveList.empty());

    // A level without turns saves an empty list.
    screen.Click(*turn(1).mReduceButton);
    screen.Click(*turn(0).mReduceButton);
    screen.Click(kSave);
    saved = LevelFile::Load(screen.project, 2);
    ASSERT_TRUE(saved && saved->has_value());
    EXPECT_TRUE((*saved)->mMonster.empty());
    // Looks at the raw text because loading alone could not tell an empty list from a missing key.
    EXPECT_NE(lk::fs::readFile(screen.LevelPath(2))->find("\"mMonster\":[]"), std::string::npos);
}

// Empties one numeric field at a time, tries to save, and checks that the file is unchanged, the
// error names the field and the rows are left alone. The field is then mended, so each round has a
// single bad value.
TEST_F(WaveEditorTest, AFieldWithoutANumberStopsTheSaveAndKeepsTheRows) {
    ASSERT_TRUE(screen.Open());
    load({{50, {{1, 1, "a", 10, 1, 0, 0.5f, 2}}}});
    openTab("WaveTab");
    screen.Click(kSave);
    // Saved once through the editor first, so the text compared later is in the editor's own
    // format and any rewrite with changed content would show.
    const std::string before = *lk::fs::readFile(screen.LevelPath(2));
    struct Case {
        std::size_t field; // a wave field, or kFieldCount for the turn's award
        const char* logged;
    };
    // kFieldCount is one past the last wave field, so it is free to mark the turn's award, which
    // is no wave field. The log collects over all rounds, so the text of each case has to name its
    // own field or an earlier error would satisfy it.
    for (const Case& c : {Case{MapWaveItem::kIndex, "turn 1 wave 1 wave number field"},
                          Case{MapWaveItem::kMonsterNum, "turn 1 wave 1 monster count field"},
                          Case{MapWaveItem::kEnterInter, "turn 1 wave 1 enter interval field"},
                          Case{MapWaveItem::kMonsterInter, "monster interval field"},
                          Case{MapWaveItem::kAward, "award per monster field"},
                          Case{MapWaveItem::kFieldCount, "turn 1 award field"}}) {
        SCOPED_TRACE(c.logged);
        lk::InputField& f =
            c.field == MapWaveItem::kFieldCount ? *turn(0).mAward : field(0, 0, c.field);
        const std::string old = f.text();
        screen.Type(f, "");
        // A second, valid edit: if the save wrote what it could and skipped the bad field, the
        // file would differ from `before`.
        screen.Type(field(0, 0, MapWaveItem::kMonsterId), "changed");
        const std::string rows = shown(waves());
        screen.Click(kSave);
        EXPECT_EQ(*lk::fs::readFile(screen.LevelPath(2)), before) << "nothing written";
        EXPECT_TRUE(screen.logs.contains(lk::log::Level::Error, c.logged)) << screen.logs.dump();
        EXPECT_EQ(shown(waves()), rows) << "the rows keep what they show";
        EXPECT_TRUE(screen.Shell().History().HasUnsavedChanges());
        screen.Type(f, old);
        screen.Type(field(0, 0, MapWaveItem::kMonsterId), "a");
    }
    // Once mended, the next save writes all of it.
    screen.Type(field(0, 0, MapWaveItem::kMonsterNum), "12");
    screen.Click(kSave);
    auto saved = LevelFile::Load(screen.project, 2);
    ASSERT_TRUE(saved && saved->has_value());
    // The id is "a" again and the count is 12, so the failed saves left nothing behind in the
    // data.
    EXPECT_EQ(stored((*saved)->mMonster), "50[1,1,a,12,1,0,0.5,2]");
}

// Compares the summary with unsaved rows, then with a row that cannot be parsed, and finally
// checks the sum at the edge of the integer range.
TEST_F(WaveEditorTest, TheSummaryCountsTheRowsAndKeepsItsTurnsOnAFormatError) {
    ASSERT_TRUE(screen.Open());
    load({{50, {{1, 1, "a", 10, 1, 0, 0.5f, 2}, {2, 1, "b", 5, 1, 0, 0.5f, 4}}}});
    openTab("SummaryTab");
    MapInfoPreview& preview = *screen.Shell().mMapInfoPreview;
    ASSERT_EQ(preview.mTurns.size(), 1u);
    EXPECT_EQ(preview.mTurns[0]->text(), "第1波:90");

    // Unsaved edits on the wave tab show the next time the summary is shown.
    openTab("WaveTab");
    waves().AddTurn();
    screen.Frames(1);
    screen.Type(field(0, 1, MapWaveItem::kMonsterNum), "-5");
    openTab("SummaryTab");
    ASSERT_EQ(preview.mTurns.size(), 2u);
    // A negative count is subtracted: 50 + 10 * 2 - 5 * 4 = 50. Dropping the wave would have given
    // 70.
    EXPECT_EQ(preview.mTurns[0]->text(), "第1波:50");
    // The turn added above is the second, so its default award is 2 * 50 = 100.
    EXPECT_EQ(preview.mTurns[1]->text(), "第2波:100");
    EXPECT_EQ(preview.mMoney->text(), "150");

    // A field without a number: level and roads are new, the turn figures stay.
    openTab("RoadTab");
    // Changes something other than the turns, so the next showing has a new figure to prove that
    // it did refresh.
    screen.Click(*screen.Roads().mInitRoad);
    openTab("WaveTab");
    screen.Type(field(0, 0, MapWaveItem::kAward), "");
    waves().AddTurn();
    openTab("SummaryTab");
    EXPECT_EQ(preview.mEnter->text(), "1");
    // The wave tab now has three turns. The count stays at 2 with the old money, so the turn
    // figures are kept as a set and not partly updated.
    EXPECT_EQ(preview.mTurn->text(), "2");
    EXPECT_EQ(preview.mTurns.size(), 2u);
    EXPECT_EQ(preview.mMoney->text(), "150");
    EXPECT_TRUE(screen.logs.contains(lk::log::Level::Error, "turn 1 wave 1 award per monster"));

    // Sums past the 32-bit range stay at its end.
    LevelData big = LevelFile::NewLevel(3);
    big.mMonster = {{INT32_MAX, {{1, 1, "", 2, 1, 0, 0, INT32_MAX}}}, {50, {}}};
    // The first sum would be INT32_MAX plus twice INT32_MAX; it has to stop at the limit instead
    // of wrapping to a negative number. The second turn is not affected.
    EXPECT_EQ(TurnMoney(big), (std::vector<std::int32_t>{INT32_MAX, 50}));
}

// Runs one change of each kind, undoing and redoing it while another tab is open. The redo leaves
// the change in place, so the cases build on one another and their order matters.
TEST_F(WaveEditorTest, EveryKindOfChangeIsUndoneAndRedoneFromAnyTab) {
    ASSERT_TRUE(screen.Open());
    load({{50, {{1, 1, "a", 10, 1, 0, 0.5f, 2}, {2, 1, "b", 5, 1, 0, 0.5f, 4}}},
          {80, {{1, 2, "c", 1, 9, 1, 1, 1}}},
          {90, {}}});
    openTab("WaveTab");
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The name doubles as the name expected on the history step. The lambdas find their row when
    // called: after "remove turn", turn(2) is the turn that "add turn" made.
    const std::vector<Case> cases{
        {"add turn", [&] { screen.Click(*waves().mAddTurn); }},
        {"remove turn", [&] { screen.Click(*turn(1).mReduceButton); }},
        {"add wave", [&] { screen.Click(*turn(2).mAddButton); }},
        {"remove wave", [&] { screen.Click(*wave(0, 0).mReduceButton); }},
        {"edit wave", [&] { screen.Type(field(0, 0, MapWaveItem::kMonsterId), "ogre"); }},
        {"edit turn award", [&] { screen.Type(*turn(0).mAward, "75"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = shown(waves());
        c.change();
        const std::string after = shown(waves());
        // Without a visible change the undo comparison below would pass for nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(screen.Shell().History().UndoName(), c.name);
        openTab("RoadTab");
        screen.Ctrl(lk::Key::Z);
        EXPECT_EQ(shown(waves()), before);
        screen.Ctrl(lk::Key::Y);
        EXPECT_EQ(shown(waves()), after);
        // Back to the wave tab, because the next case clicks or types there.
        openTab("WaveTab");
    }
    // The rows made again by an undo work like the others.
    screen.Ctrl(lk::Key::Z);
    screen.Ctrl(lk::Key::Z);
    screen.Ctrl(lk::Key::Z);
    // The three undos took back the award, the monster id and the wave removal, so the first turn
    // has two waves again and the new one is number 3.
    screen.Click(*turn(0).mAddButton);
    EXPECT_EQ(field(0, 2, MapWaveItem::kIndex).text(), "3");
    EXPECT_FALSE(screen.Shell().History().CanRedo()) << "a new change drops what was undone";

    // Leaving a field unchanged records nothing; a typed start SP is a step.
    screen.Shell().History().MarkSaved();
    const std::string monster = field(0, 0, MapWaveItem::kMonsterId).text();
    // Type() deletes the text and enters it again, so the field does change on the way; what
    // counts is the value when Return is pressed.
    screen.Type(field(0, 0, MapWaveItem::kMonsterId), monster);
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges());
    lk::InputField& sp = *screen.Shell().mMapLevelSelect->mSpInput;
    screen.Type(sp, "420");
    EXPECT_TRUE(screen.Shell().History().HasUnsavedChanges());
    EXPECT_NE(screen.Shell().StatusText().find("Level 2 *"), std::string::npos);
    screen.Ctrl(lk::Key::Z);
    // The start SP is edited in a different part of the editor but shares the history with the
    // wave rows, so the same keys undo it.
    EXPECT_EQ(sp.text(), "0");
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges());
    screen.Ctrl(lk::Key::Y);
    EXPECT_EQ(sp.text(), "420");
}

// Adds more turns than fit and checks after each that the new row is fully visible, then does the
// same for waves in the first and last turn.
TEST_F(WaveEditorTest, ATurnAddedOrGrownIsScrolledIntoView) {
    ASSERT_TRUE(screen.Open());
    openTab("WaveTab");
    // The grid grows with its rows and moves inside its parent, so the parent's rectangle is the
    // visible window.
    const lk::UIRect& list = *waves().mGrid->sceneObject()->parent()->uiRect();
    auto inView = [&](const lk::Component& rowPart) {
        std::array<lk::Vec3, 4> row = rowPart.sceneObject()->uiRect()->worldCorners();
        std::array<lk::Vec3, 4> view = list.worldCorners();
        // Lower edge against lower edge and upper against upper, with half a unit of slack for
        // rounding; a row cut off at either end does not count.
        return row[0].y >= view[0].y - 0.5f && row[2].y <= view[2].y + 0.5f;
    };
    for (int i = 0; i < 8; ++i) {
        screen.Click(*waves().mAddTurn);
        EXPECT_TRUE(inView(*waves().Turns().back())) << "turn " << i + 1;
    }
    EXPECT_FALSE(inView(turn(0))) << "eight turns are more than the list shows";
    // Back to the top with the wheel; a wave added to the first turn keeps it in view, one
    // added to the last brings the new wave into view.
    screen.player->input().queueMouseMove(EditorScreen::CentreOf(list));
    // The pointer was put over the list first, as the wheel acts on what lies under it.
    screen.player->input().queueMouseWheel({0, 20});
    screen.Frames(2);
    ASSERT_TRUE(inView(turn(0)));
    screen.Click(*turn(0).mAddButton);
    EXPECT_TRUE(inView(turn(0)));
    waves().Turns().back()->ClickAddButton();
    // No frame runs after the call, so the new row must be laid out and scrolled to by the time
    // its corners are read.
    EXPECT_TRUE(inView(*waves().Turns().back()->Waves().back()));
    EXPECT_FALSE(inView(turn(0)));
}

// Walks the focus forward through two waves, on to the next turn, round to the start and back
// again, typing one value on the way to see that leaving a field records it.
TEST_F(WaveEditorTest, TabMovesTheTypingThroughTheFields) {
    ASSERT_TRUE(screen.Open());
    load({{50, {{1, 1, "a", 10, 1, 0, 0.5f, 2}, {2, 1, "b", 5, 1, 0, 0.5f, 4}}}, {80, {}}});
    openTab("WaveTab");
    // Shift goes down before Tab in the same frame, so the key is already modified when it is
    // handled.
    auto tab = [&](bool back = false) {
        auto& in = screen.player->input();
        if (back) {
            in.queueKeyDown(lk::Key::LeftShift);
        }
        in.queueKeyDown(lk::Key::Tab);
        screen.Frames(1);
        in.queueKeyUp(lk::Key::Tab);
        in.queueKeyUp(lk::Key::LeftShift);
        screen.Frames(1);
    };
    screen.Click(field(0, 0, MapWaveItem::kMonsterBlood));
    tab();
    EXPECT_EQ(lk::focusedInputField(), &field(0, 0, MapWaveItem::kEnterInter));
    screen.player->input().queueText("7");
    screen.Frames(1);
    // Three steps from the enter interval: monster interval, award per monster, then the wave
    // number of the next row.
    tab();
    tab();
    tab();
    EXPECT_EQ(lk::focusedInputField(), &field(0, 1, MapWaveItem::kIndex)) << "the next wave";
    // The typed 7 follows the 0 that was there: moving in with Tab does not replace the text.
    EXPECT_EQ(field(0, 0, MapWaveItem::kEnterInter).text(), "07");
    EXPECT_EQ(screen.Shell().History().UndoName(), "edit wave") << "the value left is recorded";
    // From the wave number there are seven more fields in the row, so the eighth Tab leaves the
    // wave. The second turn has no waves, so its award is the last stop before the focus wraps.
    for (int i = 0; i < 8; ++i) {
        tab();
    }
    EXPECT_EQ(lk::focusedInputField(), turn(1).mAward.get()) << "then the next turn's award";
    tab();
    EXPECT_EQ(lk::focusedInputField(), turn(0).mAward.get()) << "and round to the first";
    tab(true);
    EXPECT_EQ(lk::focusedInputField(), turn(1).mAward.get()) << "Shift+Tab goes back";
}

} // namespace
} // namespace lumenkite
