// Ray casts for scripts: lk.Ray, lk.RaycastHit, lk.Physics, lk.Collider, lk.BoxCollider.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptValues.h"

#include <optional>
#include <vector>

namespace lumenkite {

namespace {

// Lets scripts cast rays against colliders and read what was hit. A script passes an lk.Ray to
// lk.Physics, maxDistanceOf and layersOf fill in the arguments it left out, and toScript turns
// each engine hit into a ScriptRaycastHit. That value holds the collider through a Handle, which
// the lk.RaycastHit getters consult on each read, while point, distance and normal are stored
// directly.
ScriptRaycastHit toScript(const lk::RaycastHit& hit) {
    return ScriptRaycastHit{lk::Handle<lk::Collider>(hit.collider), hit.point, hit.distance,
                            hit.normal};
}

float maxDistanceOf(std::optional<float> d) {
    return d.value_or(lk::physics::kInfinity);
}
// value_or replaces only an absent mask, so an explicit 0 is passed on as 0 and does not turn into
// all layers.
std::uint32_t layersOf(std::optional<std::uint32_t> mask) {
    return mask.value_or(lk::physics::kAllLayers);
}

} // namespace

void bindEnginePhysics(lua_State* L) {
    // origin is bound as a field but direction through a getter alone, so a script that wants
    // another direction makes a new ray.
    lua::ClassBinder<lk::Ray>(L, "lk.Ray")
        .function("new",
                  [](lk::Vec3 origin, lk::Vec3 direction) { return lk::Ray(origin, direction); })
        .field("origin", &lk::Ray::origin)
        .getter("direction", [](const lk::Ray& r) { return r.direction; })
        .method("GetPoint", [](const lk::Ray& r, float distance) { return r.pointAt(distance); });

    lua::ClassBinder<ScriptRaycastHit>(L, "lk.RaycastHit")
        .getter("collider", [](const ScriptRaycastHit& h) { return h.collider.get(); })
        .getter("sceneObject",
                [](const ScriptRaycastHit& h) -> lk::SceneObject* {
                    // The handle can yield null, so it is tested before the collider is used;
                    // transform does the same.
                    lk::Collider* c = h.collider.get();
                    return c ? c->sceneObject() : nullptr;
                })
        .getter("transform",
                [](const ScriptRaycastHit& h) -> lk::Transform* {
                    lk::Collider* c = h.collider.get();
                    return c ? c->transform() : nullptr;
                })
        .getter("point", [](const ScriptRaycastHit& h) { return h.point; })
        .getter("distance", [](const ScriptRaycastHit& h) { return h.distance; })
        .getter("normal", [](const ScriptRaycastHit& h) { return h.normal; });

    lua::TableBinder(L, "lk.Physics")
        // The nearest hit along the ray, or nil.
        .function("Raycast",
                  [](lk::Ray ray, std::optional<float> maxDistance,
                     std::optional<std::uint32_t> layerMask) -> std::optional<ScriptRaycastHit> {
                      auto hit = lk::physics::raycast(ray, maxDistanceOf(maxDistance),
                                                      layersOf(layerMask));
                      // The hit is dereferenced only after the test, as a miss leaves nothing to
                      // convert.
                      return hit ? std::optional(toScript(*hit)) : std::nullopt;
                  })
        // Every hit, nearest first.
        .function("RaycastAll", [](lk::Ray ray, std::optional<float> maxDistance,
                                   std::optional<std::uint32_t> layerMask) {
            // Results keep the order raycastAll delivers, with no sorting here. When nothing is
            // hit the script gets an empty list, whereas Raycast reports a miss with no value.
            std::vector<ScriptRaycastHit> hits;
            for (const auto& h :
                 lk::physics::raycastAll(ray, maxDistanceOf(maxDistance), layersOf(layerMask))) {
                hits.push_back(toScript(h));
            }
            return hits;
        });

    // Naming lk.Behaviour as base gives colliders its enabled property as well as the component
    // members, and lk.BoxCollider takes them on through lk.Collider.
    lua::ClassBinder<lk::Collider>(L, "lk.Collider")
        .base<lk::Behaviour>()
        .field("layer", &lk::Collider::layer);
    lua::ClassBinder<lk::BoxCollider>(L, "lk.BoxCollider")
        .base<lk::Collider>()
        .field("center", &lk::BoxCollider::center)
        .field("size", &lk::BoxCollider::size);
}

} // namespace lumenkite
