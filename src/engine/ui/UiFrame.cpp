#include "engine/ui/UiFrame.h"

#include "engine/object/Handle.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/layout/ContentSizeFit.h"
#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace lk {

namespace {

struct FrameState {
    std::vector<Handle<Graphic>> rebuildQueue;
    GuiFrame gui;
};

// The state of the running player. Its only owner is the hook installed in that player, so it
// ends with the player; `owner` tells a new player at the same address from the old one only
// together with the expired pointer.
std::weak_ptr<FrameState> g_state;
const Player* g_owner = nullptr;

FrameState& detachedState() {
    static FrameState s;
    return s;
}

std::size_t depthOf(const SceneObject* o) {
    std::size_t d = 0;
    for (; o != nullptr; o = o->parent()) {
        ++d;
    }
    return d;
}

// Fitted sizes depend on the children's sizes only, so the deepest fit first and every list of
// lists is right before the layouts place anything.
void runFitters() {
    if (ContentSizeFit::all().empty()) {
        return;
    }
    std::vector<std::pair<std::size_t, Handle<ContentSizeFit>>> fits;
    for (ContentSizeFit* f : ContentSizeFit::all()) {
        if (f->isActiveAndEnabled()) {
            fits.emplace_back(depthOf(f->sceneObject()), f);
        }
    }
    std::stable_sort(fits.begin(), fits.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, h] : fits) {
        if (ContentSizeFit* f = h.get()) {
            f->fit();
        }
    }
}

void runLayouts() {
    runFitters();
    if (LayoutGroup::all().empty()) {
        return;
    }
    std::vector<std::pair<std::size_t, Handle<LayoutGroup>>> groups;
    for (LayoutGroup* g : LayoutGroup::all()) {
        if (g->isActiveAndEnabled()) {
            groups.emplace_back(depthOf(g->sceneObject()), g);
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, h] : groups) {
        if (LayoutGroup* g = h.get()) {
            g->setLayout();
        }
    }
}

void runRebuilds(FrameState& s) {
    if (s.rebuildQueue.empty()) {
        return;
    }
    // A rebuild may mark other graphics dirty; they wait for the next frame.
    std::vector<Handle<Graphic>> queue = std::exchange(s.rebuildQueue, {});
    for (const auto& h : queue) {
        if (Graphic* g = h.get()) {
            if (g->isDrawn()) {
                g->rebuild();
            } else {
                // Not drawn now: keep the dirty marks and wait until it is.
                s.rebuildQueue.push_back(h);
            }
        }
    }
}

void runPass(FrameState& s) {
    Canvas::fitAllToScreen();
    if (!ContentSizeFit::all().empty() || !LayoutGroup::all().empty()) {
        runLayouts();
    }
    if (!s.rebuildQueue.empty()) {
        runRebuilds(s);
    }
}

FrameState& state() {
    Player* p = Player::current();
    if (p == nullptr) {
        return detachedState();
    }
    std::shared_ptr<FrameState> s = g_state.lock();
    if (!s || g_owner != p) {
        s = std::make_shared<FrameState>();
        g_state = s;
        g_owner = p;
        p->addHook(FramePhase::Render, [s] {
            s->gui.beginFrame();
            runPass(*s);
        });
    }
    return *s;
}

} // namespace

void UiFrame::ensureInstalled() {
    state();
}

void UiFrame::queueRebuild(Graphic& g) {
    state().rebuildQueue.emplace_back(&g);
}

void UiFrame::runNow() {
    runPass(state());
}

GuiFrame& UiFrame::gui() {
    return state().gui;
}

} // namespace lk
