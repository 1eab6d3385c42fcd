/*
 * Edits the level's roads as linked nodes on the map. mPathNodes holds start and path nodes in the
 * order they were made, mEndNode the single end the roads share, and a road is whatever following
 * mNext from a start node yields. UpdateData builds the nodes from the record, update() handles
 * linking, fast placing and deleting each frame, and Roads() walks the chains for SaveData. Edits
 * finish in Commit, which records lastStep_ and a new snapshot as one step. Restore destroys and
 * remakes every node, so node pointers must not be kept across an undo.
 */
#include "editor/MapRoadEdit.h"

#include "editor/EditorBinding.h"
#include "editor/EditorPointer.h"
#include "editor/MapBgNode.h"
#include "editor/MapDataEdit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Shortcuts.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lumenkite {

namespace {

float snapComponent(float v) {
    if (v >= 0.5f) {
        return 1;
    }
    return v < -0.5f ? -1.0f : 0.0f;
}

lk::Vec2 planar(const MapPathNode& node) {
    return node.transform()->position().xy();
}

} // namespace

// Reduces the way between two points to one of eight directions. From (0, 0) to (30, 40) the
// length is 50 and the unit vector (0.6, 0.8), so the step is (1, 1); to (10, 100) it is about
// (0.1, 0.995), so the step is (0, 1).
lk::Vec2 SnapStep(lk::Vec2 from, lk::Vec2 to) {
    lk::Vec2 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Points in the same place would divide by zero. The negated comparison also catches a length
    // that is not a number.
    if (!(length > 0) || !std::isfinite(length)) {
        return {0, 0};
    }
    return {snapComponent(d.x / length), snapComponent(d.y / length)};
}

void MapRoadEdit::describe(lk::TypeBuilder<MapRoadEdit>& t) {
    t.field("mAddRoad", &MapRoadEdit::mAddRoad)
        .field("mOneKeyDelete", &MapRoadEdit::mOneKeyDelete)
        .field("mInitRoad", &MapRoadEdit::mInitRoad)
        .field("mPathNodeObj", &MapRoadEdit::mPathNodeObj)
        .field("mStartPosObj", &MapRoadEdit::mStartPosObj)
        .field("mEndPosObj", &MapRoadEdit::mEndPosObj)
        .field("mConnectLine", &MapRoadEdit::mConnectLine)
        .field("mShowRoad", &MapRoadEdit::mShowRoad)
        .field("mOpenFast", &MapRoadEdit::mOpenFast)
        .field("mAdjust", &MapRoadEdit::mAdjust);
}

void MapRoadEdit::Init(MapDataEdit* mapdata) {
    MapSubEditor::Init(mapdata);
    BindClick(mAddRoad, this, &MapRoadEdit::ClickAddPathButton);
    BindClick(mOneKeyDelete, this, &MapRoadEdit::ClickOneKeyDelete);
    BindClick(mInitRoad, this, &MapRoadEdit::ClickInitRoad);
    lk::Handle<MapRoadEdit> self(this);
    if (lk::Toggle* show = mShowRoad.get()) {
        show->onValueChanged.addListener([self](bool isOn) {
            if (MapRoadEdit* roads = self.get()) {
                roads->OnIfShowRoad(isOn);
            }
        });
    }
    // The templates stay hidden; MakeNode sets the visibility of each copy.
    for (const auto& templ : {mPathNodeObj, mStartPosObj, mEndPosObj}) {
        if (lk::SceneObject* o = templ.get()) {
            o->setActive(false);
        }
    }
    if (lk::LineRenderer* band = mConnectLine.get()) {
        band->sceneObject()->setActive(false);
    }
}

bool MapRoadEdit::ShowRoads() const {
    const lk::Toggle* show = mShowRoad.get();
    // A panel without the toggle shows its roads.
    return show == nullptr || show->isOn();
}

// A deleted node can still be reached until its destruction is carried out, so it is filtered out
// here.
MapPathNode* MapRoadEdit::Selected() const {
    MapPathNode* node = mCurSelect.get();
    return node != nullptr && !node->isDestroying() ? node : nullptr;
}

void MapRoadEdit::CanHandle(bool can) {
    for (const auto& h : mPathNodes) {
        if (MapPathNode* node = h.get()) {
            node->CanRaycast(can);
        }
    }
    if (MapPathNode* end = mEndNode.get()) {
        end->CanRaycast(can);
    }
}

// The set of visited nodes ends the walk if links form a circle: A to B and back to A gives A, B.
// Without it the loop would not end.
std::vector<MapPathNode*> MapRoadEdit::Chain(MapPathNode* start) const {
    std::vector<MapPathNode*> chain;
    std::set<const MapPathNode*> seen;
    for (MapPathNode* n = start; n != nullptr && !n->isDestroying() && seen.insert(n).second;
         n = n->Next()) {
        chain.push_back(n);
    }
    return chain;
}

// Counts start nodes, so a start that leads nowhere yet is a road too.
int MapRoadEdit::GetRoadCount() const {
    return static_cast<int>(std::count_if(mPathNodes.begin(), mPathNodes.end(), [](const auto& h) {
        return h.get() != nullptr && h->isStart && !h->isDestroying();
    }));
}

// Adds up distances in the map plane and ignores depth: (0, 0), (30, 40), (30, 100) gives 50 + 60
// = 110. A stretch shared by two roads counts once for each, because every start walks its own
// chain.
float MapRoadEdit::GetRoadLength() const {
    float total = 0;
    for (const auto& h : mPathNodes) {
        MapPathNode* start = h.get();
        if (start == nullptr || !start->isStart || start->isDestroying()) {
            continue;
        }
        std::vector<MapPathNode*> chain = Chain(start);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            lk::Vec2 d = planar(*chain[i + 1]) - planar(*chain[i]);
            total += std::sqrt(d.x * d.x + d.y * d.y);
        }
    }
    return total;
}

// Makes and wires a node but does not store it; the Add methods put it into mPathNodes or
// mEndNode. Null when the template is unset or carries no MapPathNode.
MapPathNode* MapRoadEdit::MakeNode(lk::SceneObject* source, lk::Vec3 pos) {
    MapDataEdit* shell = Shell();
    if (source == nullptr) {
        return nullptr;
    }
    // Without a road root the copy goes beside its template.
    lk::SceneObject* root = shell != nullptr && shell->mRoadRoot.get() != nullptr
                                ? shell->mRoadRoot->sceneObject()
                                : source->parent();
    lk::SceneObject* copy = lk::instantiate(*source, root);
    MapPathNode* node = copy != nullptr ? copy->getComponent<MapPathNode>() : nullptr;
    if (node == nullptr) {
        return nullptr;
    }
    copy->transform().setPosition(pos);
    // A node made while the roads are hidden is hidden as well.
    copy->setActive(ShowRoads());
    lk::Handle<MapRoadEdit> self(this);
    // Holds a handle, so a node that calls back after this editor is gone reaches nothing.
    node->OnClickNode = [self](MapPathNode* n) {
        if (MapRoadEdit* roads = self.get()) {
            roads->SelectNode(n);
        }
    };
    node->OnDragEnd = [self](MapPathNode* n) {
        if (MapRoadEdit* roads = self.get()) {
            roads->NodeDragEnd(n);
        }
    };
    // Nodes take the pointer only while the road tab is shown.
    node->CanRaycast(isActiveAndEnabled());
    return node;
}

// Appends at the end; callers rely on this when they look for the node before it at size - 2.
MapPathNode* MapRoadEdit::AddPathNode(lk::Vec3 pos) {
    MapPathNode* node = MakeNode(mPathNodeObj.get(), pos);
    if (node != nullptr) {
        mPathNodes.emplace_back(node);
    }
    return node;
}

// Shares the list with path nodes. Nothing here sets isStart: it comes with the copied template.
MapPathNode* MapRoadEdit::AddStartNode(lk::Vec3 pos) {
    MapPathNode* node = MakeNode(mStartPosObj.get(), pos);
    if (node != nullptr) {
        mPathNodes.emplace_back(node);
    }
    return node;
}

// A live end is returned where it stands and pos is ignored, which is how several roads come to
// share one end.
MapPathNode* MapRoadEdit::AddEndNode(lk::Vec3 pos) {
    if (mEndNode.get() != nullptr && !mEndNode->isDestroying()) {
        return mEndNode.get();
    }
    MapPathNode* node = MakeNode(mEndPosObj.get(), pos);
    mEndNode = node;
    return node;
}

void MapRoadEdit::ClickAddPathButton() {
    MapPathNode* node = AddPathNode({0, 0, kNodeDepth});
    if (node == nullptr) {
        return;
    }
    const lk::Toggle* fast = mOpenFast.get();
    if (fast != nullptr && fast->isOn()) {
        // The new node is already counted, so two entries mean there is one before it, at size -
        // 2.
        if (mPathNodes.size() >= 2) {
            if (MapPathNode* before = mPathNodes[mPathNodes.size() - 2].get()) {
                before->mNext = node;
            }
        }
        // With the end E, S to E becomes S to N to E. Without an end the link is empty and the new
        // node closes the road. With fast mode off the node stays unlinked until the designer
        // connects it.
        node->mNext = mEndNode;
    }
    Commit("add node");
}

// A second use keeps the existing end and adds another start leading to it.
void MapRoadEdit::ClickInitRoad() {
    MapPathNode* end = AddEndNode({100, 0, kNodeDepth});
    MapPathNode* start = AddStartNode({-100, 0, kNodeDepth});
    if (start != nullptr) {
        start->mNext = end;
    }
    Commit("new road");
}

void MapRoadEdit::DestroyAll() {
    for (const auto& h : mPathNodes) {
        if (MapPathNode* node = h.get()) {
            lk::destroy(node->sceneObject());
        }
    }
    mPathNodes.clear();
    if (MapPathNode* end = mEndNode.get()) {
        lk::destroy(end->sceneObject());
    }
    // Dropped at once, so the next AddEndNode makes a new node. mCurSelect may still refer to a
    // destroyed node, which Selected() filters out.
    mEndNode.reset();
}

void MapRoadEdit::ClickOneKeyDelete() {
    DestroyAll();
    Commit("delete all nodes");
}

void MapRoadEdit::update() {
    lk::Player* player = lk::Player::current();
    if (player == nullptr) {
        return;
    }
    const lk::Input& in = player->input();
    // Keys belong to a text field while one is edited; the mouse still works.
    const bool keys = lk::shortcutsAllowed();
    if (keys && in.getKeyUp(lk::Key::LeftControl)) {
        // A release that ends a shortcut (Ctrl+Z …) connects nothing.
        if (!controlChord_) {
            // Must run before IsConnecting is cleared, because the check does nothing without that
            // flag.
            CheckRoadCanConnect();
        }
        IsConnecting = false;
        controlChord_ = false;
    }
    if (keys && in.getKeyDown(lk::Key::LeftControl)) {
        IsConnecting = true;
        // Another key already held when Control goes down makes this a shortcut from the start.
        controlChord_ = in.keysDownCount() > 1;
    } else if (IsConnecting && in.getKey(lk::Key::LeftControl) && in.anyKeyDown()) {
        // Stays set until Control is released, so a shortcut's key may be let go first.
        controlChord_ = true;
    }
    lk::Vec2 mouse = in.mousePosition();
    if (in.getMouseButtonUp(lk::MouseButton::Left)) {
        lk::Vec2 moved = mouse - mMouseDownPos.xy();
        // A release this close to the press is a click and may place a node; a longer way is a
        // drag.
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < 0.1f) {
            FastCreatRoadNode();
        }
    }
    if (in.getMouseButtonDown(lk::MouseButton::Left)) {
        mMouseDownPos = {mouse.x, mouse.y, 0};
    }
    lk::LineRenderer* band = mConnectLine.get();
    MapPathNode* selected = Selected();
    if (band != nullptr) {
        // While Control is held, a line runs from the selected node to the pointer, at the node's
        // own depth.
        if (IsConnecting && selected != nullptr) {
            band->sceneObject()->setActive(true);
            lk::Vec3 from = selected->transform()->position();
            band->transform()->setPosition(from);
            mLinePos[0] = from;
            mLinePos[1] = EditorPointer::World(from.z);
            band->setPositions(mLinePos);
        } else {
            band->sceneObject()->setActive(false);
        }
    }
    if (keys && in.getKeyUp(lk::Key::Delete) && selected != nullptr) {
        DeleteNode();
    }
    // Redrawn each frame, because a node being dragged moves the ends of its arrows.
    DrawPathLine();
}

// Records no step of its own, but later snapshots carry the selection, so undo can bring it back.
void MapRoadEdit::SelectNode(MapPathNode* node) {
    mCurSelect = node;
}

void MapRoadEdit::NodeDragEnd(MapPathNode* node) {
    const lk::Toggle* adjust = mAdjust.get();
    if (adjust != nullptr && adjust->isOn()) {
        // Comes before Commit, so the recorded step holds the place the node finally takes.
        Adjust(node);
    }
    Commit("move node");
}

void MapRoadEdit::Adjust(MapPathNode* pathnode) {
    if (pathnode == nullptr) {
        return;
    }
    auto* collider = pathnode->sceneObject()->getComponent<lk::BoxCollider>();
    if (collider != nullptr) {
        // The node lies under the pointer when it is dropped, so its own collider would stop the
        // ray before the cell; it is switched on again below.
        collider->setEnabled(false);
    }
    if (std::optional<lk::RaycastHit> hit = EditorPointer::RayTest()) {
        // Dropped where no cell is hit, the node keeps its place.
        if (const auto* cell = hit->sceneObject()->getComponent<MapBgNode>()) {
            lk::Vec3 p = cell->transform()->position();
            pathnode->transform()->setPosition({p.x, p.y, kNodeDepth});
        }
    }
    if (collider != nullptr) {
        collider->setEnabled(true);
    }
}

void MapRoadEdit::CheckRoadCanConnect() {
    MapPathNode* selected = Selected();
    if (!IsConnecting || selected == nullptr) {
        return;
    }
    std::optional<lk::RaycastHit> hit = EditorPointer::RayTest();
    if (!hit) {
        return;
    }
    MapPathNode* target = hit->sceneObject()->getComponent<MapPathNode>();
    // Nothing may lead into a start node, since a road begins there.
    if (target == nullptr || target->isStart || target->isDestroying()) {
        return;
    }
    // Refused: the node itself, or a node that already follows it on its road; either would
    // close the road into a circle.
    std::vector<MapPathNode*> after = Chain(selected->Next());
    if (target == selected || std::find(after.begin(), after.end(), target) != after.end()) {
        return;
    }
    // Inserts the target behind the selected node: with S to E, connecting S to N gives S to N to
    // E. This line must come first, as the next overwrites the link it copies. The target's own
    // earlier link is replaced.
    target->mNext = selected->mNext;
    selected->mNext = target;
    Commit("link nodes");
}

void MapRoadEdit::FastCreatRoadNode() {
    const lk::Toggle* fast = mOpenFast.get();
    if (fast == nullptr || !fast->isOn()) {
        return;
    }
    std::optional<lk::RaycastHit> hit = EditorPointer::RayTest();
    const MapBgNode* cell = hit ? hit->sceneObject()->getComponent<MapBgNode>() : nullptr;
    // Only a click whose hit is a grid cell places a node, so clicking an existing node does not
    // put another on it.
    if (cell == nullptr) {
        return;
    }
    const lk::Toggle* adjust = mAdjust.get();
    // With adjusting on, the node takes the cell's position; otherwise it goes exactly where the
    // pointer is.
    lk::Vec3 p = adjust != nullptr && adjust->isOn() ? cell->transform()->position()
                                                     : EditorPointer::World(kNodeDepth);
    // On an empty map the first click makes a whole road, start to new node to end, and Commit
    // records it as one step.
    if (mPathNodes.empty()) {
        MapPathNode* end = AddEndNode({100, 0, kNodeDepth});
        MapPathNode* start = AddStartNode({-100, 0, kNodeDepth});
        if (start != nullptr) {
            start->mNext = end;
        }
    }
    MapPathNode* node = AddPathNode({p.x, p.y, kNodeDepth});
    if (node == nullptr) {
        return;
    }
    if (mPathNodes.size() >= 2) {
        if (MapPathNode* before = mPathNodes[mPathNodes.size() - 2].get()) {
            // The new node goes between the node made last and the end: S to A to E becomes S to A
            // to N to E. After a new start was added, that start is the last one, so clicks extend
            // the newest road.
            before->mNext = node;
        }
    }
    node->mNext = mEndNode;
    Commit("add node");
}

void MapRoadEdit::DeleteNode() {
    MapPathNode* selected = Selected();
    if (selected == nullptr) {
        return;
    }
    if (selected == mEndNode.get()) {
        // The end has no place in mPathNodes, so only its handle is dropped; links to it are cut
        // below.
        mEndNode.reset();
    } else {
        for (const auto& h : mPathNodes) {
            if (MapPathNode* node = h.get(); node != nullptr && node->mNext == selected) {
                // Closes the gap: deleting A from S to A to E leaves S to E. Only the first node
                // found takes over the link; others leading here are cut in the next loop.
                node->mNext = selected->mNext;
                break;
            }
        }
        // Removed before Commit, so the new snapshot does not contain it.
        std::erase_if(mPathNodes, [selected](const auto& h) { return h.get() == selected; });
    }
    // Nodes that still led to it lead to nothing now (its destruction waits for the frame's
    // end).
    for (const auto& h : mPathNodes) {
        if (MapPathNode* node = h.get(); node != nullptr && node->mNext == selected) {
            node->mNext.reset();
        }
    }
    if (MapPathNode* end = mEndNode.get(); end != nullptr && end->mNext == selected) {
        end->mNext.reset();
    }
    lk::destroy(selected->sceneObject());
    mCurSelect.reset();
    Commit("delete node");
}

void MapRoadEdit::DrawPathLine() {
    if (!ShowRoads()) {
        return;
    }
    for (const auto& h : mPathNodes) {
        if (MapPathNode* node = h.get()) {
            node->DrawArrow();
        }
    }
}

// Only hides or shows the objects. Links and positions stay, so hidden roads are still saved and
// measured.
void MapRoadEdit::OnIfShowRoad(bool isOn) {
    for (const auto& h : mPathNodes) {
        if (MapPathNode* node = h.get()) {
            node->sceneObject()->setActive(isOn);
        }
    }
    if (MapPathNode* end = mEndNode.get()) {
        end->sceneObject()->setActive(isOn);
    }
}

void MapRoadEdit::UpdateData() {
    DestroyAll();
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        for (const std::vector<RoadNode>& road : shell->mCurLevelData->mRoad) {
            for (std::size_t i = 0; i < road.size(); ++i) {
                // Only the position is read; the stored steps are worked out afresh by Roads().
                lk::Vec3 pos{road[i].x, road[i].y, kNodeDepth};
                // Tested before the last index, so a road of one point becomes a lone start node.
                if (i == 0) {
                    AddStartNode(pos);
                } else if (i + 1 == road.size()) {
                    // For a second road this returns the first road's end, and the position given
                    // here has no effect.
                    MapPathNode* end = AddEndNode(pos);
                    if (!mPathNodes.empty()) {
                        // Nodes are appended in road order, so the last entry is the point just
                        // before the end.
                        if (MapPathNode* last = mPathNodes.back().get()) {
                            last->mNext = end;
                        }
                    }
                } else {
                    MapPathNode* node = AddPathNode(pos);
                    if (mPathNodes.size() >= 2) {
                        if (MapPathNode* before = mPathNodes[mPathNodes.size() - 2].get()) {
                            before->mNext = node;
                        }
                    }
                }
            }
        }
    }
    // Nodes take the pointer exactly while the road tab is shown.
    CanHandle(isActiveAndEnabled());
    isFirst = false;
    DrawPathLine();
    // The loaded roads are the state the first edit is recorded against.
    lastStep_ = TakeSnapshot();
}

// Nodes no start leads to are left out. Each point holds its position and the step to the next:
// (0, 0), (50, 0), (50, 80) gives the steps (1, 0), (0, 1) and, for the last point, (0, 0).
std::vector<std::vector<RoadNode>> MapRoadEdit::Roads() const {
    std::vector<std::vector<RoadNode>> roads;
    for (const auto& h : mPathNodes) {
        MapPathNode* start = h.get();
        if (start == nullptr || !start->isStart || start->isDestroying()) {
            continue;
        }
        std::vector<MapPathNode*> chain = Chain(start);
        std::vector<RoadNode> road;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            lk::Vec2 here = planar(*chain[i]);
            lk::Vec2 step =
                i + 1 < chain.size() ? SnapStep(here, planar(*chain[i + 1])) : lk::Vec2{0, 0};
            road.push_back({here.x, here.y, step.x, step.y});
        }
        roads.push_back(std::move(road));
    }
    return roads;
}

// There is no text to parse here, so saving always reports success.
bool MapRoadEdit::SaveData() {
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        shell->mCurLevelData->mRoad = Roads();
    }
    return true;
}

// Stores links and the selection as indices, since Restore makes new nodes and handles to the old
// ones would lead nowhere. Nodes outside any road are kept too.
MapRoadEdit::Snapshot MapRoadEdit::TakeSnapshot() const {
    Snapshot s;
    std::vector<MapPathNode*> nodes;
    for (const auto& h : mPathNodes) {
        if (MapPathNode* n = h.get(); n != nullptr && !n->isDestroying()) {
            nodes.push_back(n);
        }
    }
    MapPathNode* end = mEndNode.get();
    if (end != nullptr && end->isDestroying()) {
        end = nullptr;
    }
    // Indices count the filtered list, which has the same order as s.nodes. A node that is neither
    // there nor the end reads as kNone.
    auto indexOf = [&](MapPathNode* n) {
        if (n == nullptr) {
            return Snapshot::kNone;
        }
        if (n == end) {
            return Snapshot::kEnd;
        }
        auto it = std::find(nodes.begin(), nodes.end(), n);
        return it != nodes.end() ? static_cast<int>(it - nodes.begin()) : Snapshot::kNone;
    };
    for (MapPathNode* n : nodes) {
        s.nodes.push_back({n->transform()->position(), n->isStart, indexOf(n->Next())});
    }
    if (end != nullptr) {
        s.hasEnd = true;
        s.endPosition = end->transform()->position();
        s.endNext = indexOf(end->Next());
    }
    s.selected = indexOf(Selected());
    return s;
}

void MapRoadEdit::Restore(const Snapshot& s) {
    DestroyAll();
    MapPathNode* end = s.hasEnd ? AddEndNode(s.endPosition) : nullptr;
    std::vector<MapPathNode*> made;
    for (const Snapshot::Node& n : s.nodes) {
        // A node that could not be made still takes its slot as null, so the later indices stay
        // right.
        made.push_back(n.isStart ? AddStartNode(n.position) : AddPathNode(n.position));
    }
    auto resolve = [&](int index) -> MapPathNode* {
        if (index == Snapshot::kEnd) {
            return end;
        }
        return index >= 0 && static_cast<std::size_t>(index) < made.size()
                   ? made[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    // Links are set only after the last node is made, because a link may point to a node further
    // down the list.
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i] != nullptr) {
            made[i]->mNext = resolve(s.nodes[i].next);
        }
    }
    if (end != nullptr) {
        end->mNext = resolve(s.endNext);
    }
    mCurSelect = resolve(s.selected);
    lastStep_ = s;
    DrawPathLine();
}

// The two snapshots are not compared, so a caller with nothing to record has to return before this
// call, as CheckRoadCanConnect does when it refuses a target.
void MapRoadEdit::Commit(std::string name) {
    Snapshot after = TakeSnapshot();
    // Keeps the new state as the next step's starting point, even when there is no shell to record
    // into.
    Snapshot before = std::exchange(lastStep_, after);
    MapDataEdit* shell = Shell();
    if (shell == nullptr) {
        return;
    }
    RecordChange(shell->History(), std::move(name), this, &MapRoadEdit::Restore, std::move(before),
                 std::move(after));
}

} // namespace lumenkite
