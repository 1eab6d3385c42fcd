/*
 * Implements the scene tree: who owns an object, where it sits, whether it is active, how it is
 * looked up and which components it carries. Ownership lives in unique_ptr lists, either a
 * parent's children or a scene's roots, while the parent, scene and transform pointers only refer
 * back. placeDetached, adoptChild and setParent all end in attachTo, which stores the object,
 * updates the cached scene of its subtree, lays out UI and finally calls refreshActive. That last
 * step compares the cached active state with the tree and passes changes on to the player. Changes
 * to the tree also bump PlacementStamp.
 */
#include "engine/scene/SceneObject.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/PlacementStamp.h"
#include "engine/scene/Scene.h"
#include "engine/scene/UIRect.h"

#include <algorithm>

namespace lk {

// The transform goes into slot 0 of components_, and later code relies on finding it there.
// uiRect_ is set only when that transform is a UIRect, and is taken from the typed pointer before
// ownership moves on.
SceneObject::SceneObject(std::string name, bool uiRect) : Object(std::move(name)) {
    PlacementStamp::bump();
    std::unique_ptr<Transform> t;
    if (uiRect) {
        auto r = std::make_unique<UIRect>();
        uiRect_ = r.get();
        t = std::move(r);
    } else {
        t = std::make_unique<Transform>();
    }
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    PlacementStamp::bump();
    // Children go before this object's own components, so a child is destroyed while its parent
    // still has a transform. Popping from the back then destroys the components in reverse order,
    // with the transform in slot 0 last, so transform_ stays valid while the others are torn down.
    children_.clear();
    while (!components_.empty()) {
        components_.pop_back();
    }
}

SceneObject* SceneObject::create(std::string name, bool uiRect) {
    Player& player = Player::get();
    Scene* scene = player.scenes().activeScene();
    return scene->adopt(std::make_unique<SceneObject>(std::move(name), uiRect));
}

SceneObject* SceneObject::placeDetached(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (!object) {
        return nullptr;
    }
    // With a parent, adoptChild does the work and its check applies, so the result can be null.
    // Without one, the object becomes the last root of the active scene.
    if (parent != nullptr) {
        return parent->adoptChild(std::move(object));
    }
    Scene* scene = Player::get().scenes().activeScene();
    SceneObject* o = object.get();
    std::size_t end = parent != nullptr ? parent->children_.size() : scene->roots_.size();
    o->attachTo(scene, parent, std::move(object), end);
    return o;
}

SceneObject* SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    if (!child) {
        return nullptr;
    }
    // Only an object without parent and scene may come in here; one already placed has an owner
    // whose list must be updated too, which setParent does.
    if (child->parent_ != nullptr || child->scene_ != nullptr) {
        log::error("'{}' is not detached; move it with setParent", child->name());
        return nullptr;
    }
    SceneObject* c = child.get();
    // scene_ may be null when a detached tree is being built. attachTo accepts that because it
    // uses the scene's root list only when there is no parent.
    c->attachTo(scene_, this, std::move(child), children_.size());
    return c;
}

UIRect* SceneObject::uiRect() const {
    return uiRect_;
}

// Swaps the object in slot 0, which destroys the old transform, so pointers to it must not be used
// afterwards. Rotation, scale and position are therefore copied out first. An object that already
// has a UI rectangle returns it unchanged.
UIRect& SceneObject::makeUIRect() {
    if (UIRect* r = uiRect()) {
        return *r;
    }
    auto rect = std::make_unique<UIRect>();
    rect->owner_ = this;
    rect->setLocalRotation(transform_->localRotation());
    rect->setLocalScale(transform_->localScale());
    Vec3 position = transform_->localPosition();
    UIRect& ref = *rect;
    components_[0] = std::move(rect);
    transform_ = &ref;
    uiRect_ = &ref;
    // Set last, because this call lays the rectangle out and notifies listeners, which must
    // already find the new transform in place. It derives the anchored position from the given
    // local one: with an anchor reference of (0, 0), position (10, 20) gives an anchored position
    // of (10, 20).
    ref.setLocalPosition(position);
    return ref;
}

// Below an inactive parent this changes only the object's own flag; refreshActive then finds the
// effective state still false and tells no behaviour.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    PlacementStamp::bump();
    refreshActive();
}

void SceneObject::refreshActive() {
    // A root takes its parent's part from the scene, so it is inactive until that scene is loaded.
    // An object with neither parent nor scene is never active.
    bool parentActive = parent_ != nullptr ? parent_->activeInHierarchy_
                                           : (scene_ != nullptr && scene_->isLoaded());
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        PlacementStamp::bump();
        // Stored before the behaviours are refreshed, so code run from there already reads the new
        // state. Without a current player the state still changes, but no behaviour is told.
        activeInHierarchy_ = now;
        if (Player* p = Player::current()) {
            // Index loop: hooks may add components while this runs.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
                    p->refreshBehaviour(*b);
                }
            }
        }
    }
    if (children_.empty()) {
        return;
    }
    // A child's hooks may move it or its siblings elsewhere: walk a list taken first, and
    // refresh only those still below this object.
    for (const Handle<SceneObject>& child : handlesOf(children_)) {
        if (SceneObject* c = child.get(); c != nullptr && c->parent_ == this) {
            c->refreshActive();
        }
    }
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t SceneObject::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, where it cannot be found,
    // and so gets 0.
    const auto& list =
        parent_ != nullptr ? parent_->children_ : (scene_ != nullptr ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The index counts positions in the list without this object. In [A, B, C], moving A to 2 first
// leaves [B, C] and then gives [B, C, A]; an index of 9 is cut to 2 and gives the same.
void SceneObject::setSiblingIndex(std::size_t index) {
    PlacementStamp::bump();
    auto* list =
        parent_ != nullptr ? &parent_->children_ : (scene_ != nullptr ? &scene_->roots_ : nullptr);
    if (list == nullptr) {
        return;
    }
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
    if (it == list->end()) {
        return;
    }
    // Ownership is moved out before the erase, which then drops an empty pointer instead of
    // destroying this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    index = std::min(index, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o;
}

// Hands ownership to the caller, or null when no list holds this object. Only parent_ is cleared:
// scene_ and the active state stay as they were until attachTo brings them up to date, so the two
// calls belong together.
std::unique_ptr<SceneObject> SceneObject::detachFromOwner() {
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (scene_ != nullptr) {
        list = &scene_->roots_;
    }
    if (list == nullptr) {
        return nullptr;
    }
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
    if (it == list->end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> self = std::move(*it);
    list->erase(it);
    parent_ = nullptr;
    return self;
}

// `self` must own this very object. The order counts: parent and scene have to be set before
// refreshActive reads them, and the layout is done before behaviours can wake, so they find their
// rectangle in place. `scene` may be null only when `parent` is given, and the parent's own scene
// then wins.
void SceneObject::attachTo(Scene* scene, SceneObject* parent, std::unique_ptr<SceneObject> self,
                           std::size_t index) {
    PlacementStamp::bump();
    auto& list = parent != nullptr ? parent->children_ : scene->roots_;
    index = std::min(index, list.size());
    parent_ = parent;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    setSceneRecursive(parent != nullptr ? parent->scene_ : scene);
    if (UIRect* r = uiRect()) {
        r->refreshLayout();
    }
    refreshActive();
}

// Each object keeps its own scene pointer, so moving one means rewriting the whole subtree.
void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) {
        c->setSceneRecursive(scene);
    }
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    PlacementStamp::bump();
    // Walks up from the new parent. Meeting this object on the way, or at the very start, would
    // close a loop in the tree and cut it off from its scene.
    for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            log::error("Cannot make '{}' a child of its own descendant '{}'", name(),
                       parent->name());
            return;
        }
    }
    Scene* targetScene = parent != nullptr ? parent->scene_ : scene_;
    if (parent == nullptr && targetScene == nullptr) {
        log::error("Cannot make '{}' a root: it is in no scene", name());
        return;
    }
    // Read before detaching, because world values are worked out through the parent chain that is
    // about to change.
    Vec3 worldPos = transform_->position();
    Quat worldRot = transform_->rotation();
    Vec3 worldScale = transform_->lossyScale();
    std::unique_ptr<SceneObject> self = detachFromOwner();
    if (!self) {
        return; // a detached root has no owner to move it from
    }
    std::size_t end = parent != nullptr ? parent->children_.size() : targetScene->roots_.size();
    attachTo(targetScene, parent, std::move(self), end);
    // Without the flag, a plain transform keeps its local values and a UI rectangle its anchored
    // position. With it, the local scale is the world scale divided by the new parent's: 2 under a
    // parent of 4 becomes 0.5. An axis on which the parent's scale is 0 gets 0 instead of a
    // division by zero.
    if (worldPositionStays) {
        Vec3 parentScale = parent != nullptr ? parent->transform_->lossyScale() : Vec3{1, 1, 1};
        transform_->setRotation(worldRot);
        transform_->setLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                   parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                   parentScale.z != 0 ? worldScale.z / parentScale.z : 0});
        transform_->setPosition(worldPos);
    }
}

// Takes one name per round: "Panel/Bottom" first matches "Panel", then goes on with "Bottom". An
// empty path returns this object. The first child with a matching name is final; a later sibling
// of the same name is not tried if the rest of the path fails below the first.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name() == part) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

namespace {
SceneObject* findActiveByName(SceneObject& o, std::string_view name) {
    // An inactive object has no active descendants, so its whole branch can be skipped.
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (o.name() == name) {
        return &o;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (SceneObject* found = findActiveByName(*o.child(i), name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

SceneObject* SceneObject::find(std::string_view nameOrPath) {
    Player* player = Player::current();
    if (player == nullptr || nameOrPath.empty()) {
        return nullptr;
    }
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    bool fromRoot = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (fromRoot) {
        nameOrPath.remove_prefix(1);
    }
    for (Scene* scene : player->scenes().liveScenes()) {
        for (SceneObject* rootObject : scene->rootObjects()) {
            // A plain name matches at any depth, depth first, one root after the other.
            if (!isPath) {
                if (SceneObject* found = findActiveByName(*rootObject, nameOrPath)) {
                    return found;
                }
                continue;
            }
            // A path names a root and descendants below it.
            std::size_t slash = nameOrPath.find('/');
            if (rootObject->name() != nameOrPath.substr(0, slash)) {
                continue;
            }
            // "Canvas/Panel/Btn" compares "Canvas" with the root and passes "Panel/Btn" on.
            // findChild also returns inactive objects, hence the check after it. On a miss the
            // search continues, so another root of the same name gets its turn.
            SceneObject* found = rootObject->findChild(nameOrPath.substr(slash + 1));
            if (found != nullptr && found->activeInHierarchy()) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string SceneObject::path() const {
    std::string p = name();
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        p = o->name() + "/" + p;
    }
    return p;
}

Component* SceneObject::addComponent(const RecordDesc& cls) {
    if (!cls.derivesFrom(Component::staticClass()) || cls.create == nullptr) {
        log::error("Cannot add '{}' to '{}': not a component that can be created", cls.name,
                   name());
        return nullptr;
    }
    // Covers UIRect as well, since it derives from Transform; makeUIRect is the way to get one.
    if (cls.derivesFrom(Transform::staticClass())) {
        log::error("Cannot add a second transform to '{}'", name());
        return nullptr;
    }
    PlacementStamp::bump();
    std::unique_ptr<Component> c(static_cast<Component*>(cls.create()));
    c->owner_ = this;
    Component* added = c.get();
    components_.push_back(std::move(c));
    // Only a behaviour on an active object is refreshed now. On an inactive one, refreshActive
    // does it when the object becomes active.
    if (auto* b = dynamic_cast<Behaviour*>(added)) {
        if (Player* p = Player::current(); p != nullptr && activeInHierarchy_) {
            p->refreshBehaviour(*b);
        }
    }
    return added;
}

void SceneObject::removeComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    // The first slot is the transform, which cannot be removed. A component that is not on this
    // object is ignored.
    if (it != components_.end() && it != components_.begin()) {
        PlacementStamp::bump();
        components_.erase(it);
    }
}

} // namespace lk
