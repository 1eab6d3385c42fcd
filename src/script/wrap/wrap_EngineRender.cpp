// Cameras and line renderers for scripts: lk.Camera (screen and world points, rays),
// lk.Renderer, lk.LineRenderer.

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptValues.h"

#include <stdexcept>
#include <vector>

namespace lumenkite {

namespace {

// Registers the camera and renderer classes with the Lua binder, mostly as plain pointers to
// engine members, so a script access goes straight to the engine object. The line renderer's two
// single-position methods are lambdas instead, because their index comes from a script and must be
// tested before the engine sees it. checkedIndex does that test and hands the index back
// unchanged, so it can sit inside the engine call itself. A bad index leaves as
// std::invalid_argument and the engine call is not made.
int checkedIndex(const lk::LineRenderer& line, int index) {
    // Positions count from 0 here, unlike Lua sequences. With three positions, 0 to 2 pass while
    // -1 and 3 throw. With no positions no index passes, and the message reads "outside 0..-1".
    if (index < 0 || index >= line.positionCount()) {
        throw std::invalid_argument("position index " + std::to_string(index) + " is outside 0.." +
                                    std::to_string(line.positionCount() - 1));
    }
    return index;
}

} // namespace

void bindEngineRender(lua_State* L) {
    lua::ClassBinder<lk::Camera>(L, "lk.Camera")
        .base<lk::Behaviour>()
        .staticGetter("main", [] { return lk::Camera::main(); })
        .field("orthographic", &lk::Camera::orthographic)
        .field("orthographicSize", &lk::Camera::orthographicSize)
        .field("fieldOfView", &lk::Camera::fieldOfView)
        .field("nearClipPlane", &lk::Camera::nearClipPlane)
        .field("farClipPlane", &lk::Camera::farClipPlane)
        .field("backgroundColor", &lk::Camera::backgroundColor)
        .field("depth", &lk::Camera::depth)
        .getter("aspect", &lk::Camera::aspect)
        .getter("pixelRect", &lk::Camera::pixelRect)
        .getter("forward", &lk::Camera::forward)
        .method("WorldToScreenPoint", &lk::Camera::worldToScreenPoint)
        .method("ScreenToWorldPoint", &lk::Camera::screenToWorldPoint)
        .method("WorldToViewportPoint", &lk::Camera::worldToViewportPoint)
        .method("ViewportToWorldPoint", &lk::Camera::viewportToWorldPoint)
        .method("ScreenToViewportPoint", &lk::Camera::screenToViewportPoint)
        .method("ViewportToScreenPoint", &lk::Camera::viewportToScreenPoint)
        .method("ScreenPointToRay", &lk::Camera::screenPointToRay)
        .method("ViewportPointToRay", &lk::Camera::viewportPointToRay);

    lua::ClassBinder<lk::Renderer>(L, "lk.Renderer")
        .base<lk::Behaviour>()
        .field("sortingLayerName", &lk::Renderer::sortingLayerName)
        .field("sortingOrder", &lk::Renderer::sortingOrder);

    // positionCount can be written as well as read. checkedIndex asks for the count at the time of
    // the call, so the accepted range follows the line as it is then, not as it was when the
    // script got hold of it.
    lua::ClassBinder<lk::LineRenderer>(L, "lk.LineRenderer")
        .base<lk::Renderer>()
        .field("startWidth", &lk::LineRenderer::startWidth)
        .field("endWidth", &lk::LineRenderer::endWidth)
        .field("startColor", &lk::LineRenderer::startColor)
        .field("endColor", &lk::LineRenderer::endColor)
        .field("useWorldSpace", &lk::LineRenderer::useWorldSpace)
        .field("loop", &lk::LineRenderer::loop)
        .property("positionCount", &lk::LineRenderer::positionCount,
                  &lk::LineRenderer::setPositionCount)
        .method("GetPosition",
                [](const lk::LineRenderer& l, int i) { return l.position(checkedIndex(l, i)); })
        .method("SetPosition", [](lk::LineRenderer& l, int i,
                                  lk::Vec3 p) { l.setPosition(checkedIndex(l, i), p); })
        .method("GetPositions", [](const lk::LineRenderer& l) { return l.positions(); })
        .method("SetPositions", [](lk::LineRenderer& l, const std::vector<lk::Vec3>& points) {
            // No index is involved, so checkedIndex has no part here: the whole list is handed
            // over in one call.
            l.setPositions(points);
        });
}

} // namespace lumenkite
