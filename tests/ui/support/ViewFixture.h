/*
 * Gives each view test a fresh ResMgr and UIMgr, a scene with a canvas, and a way to register
 * views by type alone. configure<V>() ties the id of V to a path, a journalling controller and a
 * template; opening V then runs through UIMgr to the ViewTemplates back-end, and the test reads
 * the outcome from record<V>(), loader and journal. The controllers find the running test's
 * journal through the global gJournal, which is set only while a fixture is alive.
 */
#pragma once
// The view manager on a running player with the ViewTemplates back-end, a canvas as view root,
// and view types whose controllers write what they receive into one journal.

#include "core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/ui/Canvas.h"
#include "resources/ResMgr.h"
#include "support/ViewTemplates.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lumenkite::test {

// Remembers every depth the manager gives it.
class DepthView : public UIView {
    LK_CLASS(DepthView, UIView)
public:
    std::vector<std::int32_t> depths;
    void UpdateDepth(std::int32_t depth) override { depths.push_back(depth); }
};

// The type name alone tells the views apart: ViewA gives the path
// "Assets/AssetBundle/UI/ViewA.prefab" and journal entries such as "ViewA.Init".
#define LK_TEST_VIEW(Name)                                                                         \
    class Name : public DepthView {                                                                \
        LK_CLASS(Name, DepthView)                                                                  \
    };
LK_TEST_VIEW(ViewA)
LK_TEST_VIEW(ViewB)
LK_TEST_VIEW(ViewC)
LK_TEST_VIEW(ViewD)
LK_TEST_VIEW(ViewTop)
LK_TEST_VIEW(CoverA)
LK_TEST_VIEW(CoverB)
#undef LK_TEST_VIEW

inline std::vector<std::string>* gJournal = nullptr;

// Writes "<view id>.<event>" (and the parameter of Open) into gJournal.
template <class V>
class JournalController : public ViewController {
public:
    void Init() override { note("Init"); }
    void Open(const MsgValue& param) override {
        note(param.kind() == MsgValue::Kind::Integer ? "Open " + std::to_string(param.asInteger())
                                                     : "Open");
    }
    void Close() override { note("Close"); }
    void Destroy() override { note("Destroy"); }

private:
    // Drops the event when gJournal is null, which is the case while the fixture tears the
    // managers down.
    void note(const std::string& what) {
        if (gJournal != nullptr) {
            gJournal->push_back(std::string(SimpleTypeName<V>()) + "." + what);
        }
    }
};

class ViewTest : public ::testing::Test {
protected:
    // Init() has to run before any configure<V>(), because it replaces the configuration table
    // with an empty one.
    ViewTest() {
        ResMgr::ResetForTesting();
        UIMgr::ResetForTesting();
        auto backEnd = std::make_unique<ViewTemplates>();
        // ResMgr owns the back-end after the move below; this plain pointer stays usable until
        // ResMgr is reset in the destructor.
        loader = backEnd.get();
        ResMgr::Instance()->mResLoader = std::move(backEnd);
        gJournal = &journal;
        lk::SceneObject* canvas = lk::SceneObject::create("Canvas", true);
        canvas->addComponent<lk::Canvas>();
        views().Init();
        views().mViewRoot = &canvas->transform();
    }
    ~ViewTest() override {
        // Cleared before the managers are reset, so that controllers destroyed with them do not
        // add entries to the journal.
        gJournal = nullptr;
        UIMgr::ResetForTesting();
        ResMgr::ResetForTesting();
    }

    static UIMgr& views() { return *UIMgr::Instance(); }

    template <class V>
    static std::string pathOf() {
        return "Assets/AssetBundle/UI/" + std::string(SimpleTypeName<V>()) + ".prefab";
    }

    // Configures view V with a template at pathOf<V>() whose root carries a V.
    template <class V>
    void configure(DepthGrowth growth, std::int32_t fixedDepth, bool hideOther) {
        const std::string path = pathOf<V>();
        // Assignment replaces an earlier entry, so a test can configure the same view again with
        // other settings or to bring back an erased template.
        views().mViewConfigDic[std::string(UIMgr::ViewId<V>())] = ViewConfig(
            path, ViewControllerType::Of<JournalController<V>>(), growth, fixedDepth, hideOther);
        loader->templates[path] = [](lk::SceneObject& obj) { obj.addComponent<V>(); };
    }
    template <class V>
    void configureAuto(bool hideOther = false) {
        configure<V>(DepthGrowth::Auto, 0, hideOther);
    }

    template <class V>
    ViewItem& record() {
        // Looks up without inserting: asking for a missing record throws and fails the test
        // instead of creating an empty one. The reference is good only while the record stays in
        // mViewDic.
        auto it = views().mViewDic.find(UIMgr::ViewId<V>());
        if (it == views().mViewDic.end()) {
            throw std::logic_error("no record for " + std::string(UIMgr::ViewId<V>()));
        }
        return it->second;
    }
    template <class V>
    float rootX() {
        return record<V>().mRoot->localPosition().x;
    }

    lk::log::Capture logs;
    // Built before the constructor body runs, so the canvas is created on a running player.
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
    std::vector<std::string> journal;
    ViewTemplates* loader = nullptr;
};

} // namespace lumenkite::test
