// The engine's value types for scripts: lk.Vector2, lk.Vector3, lk.Color, copied in and out.

#include "engine/math/Vector.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <cmath>
#include <fmt/format.h>

namespace lumenkite {

void bindEngineMath(lua_State* L) {
    lua::ClassBinder<lk::Vec2>(L, "lk.Vector2")
        .function("new",
                  [](std::optional<float> x, std::optional<float> y) {
                      return lk::Vec2{x.value_or(0), y.value_or(0)};
                  })
        .field("x", &lk::Vec2::x)
        .field("y", &lk::Vec2::y)
        .meta("__add",
              [](lk::Vec2 a, lk::Vec2 b) {
                  return lk::Vec2{a.x + b.x, a.y + b.y};
              })
        .meta("__sub",
              [](lk::Vec2 a, lk::Vec2 b) {
                  return lk::Vec2{a.x - b.x, a.y - b.y};
              })
        .meta("__eq", [](lk::Vec2 a, lk::Vec2 b) { return a.x == b.x && a.y == b.y; })
        .meta("__tostring", [](lk::Vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); });

    lua::ClassBinder<lk::Vec3>(L, "lk.Vector3")
        .function("new",
                  [](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
                      return lk::Vec3{x.value_or(0), y.value_or(0), z.value_or(0)};
                  })
        .function("Distance",
                  [](lk::Vec3 a, lk::Vec3 b) {
                      float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
                      return std::sqrt(dx * dx + dy * dy + dz * dz);
                  })
        .field("x", &lk::Vec3::x)
        .field("y", &lk::Vec3::y)
        .field("z", &lk::Vec3::z)
        .meta("__add",
              [](lk::Vec3 a, lk::Vec3 b) {
                  return lk::Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
              })
        .meta("__sub",
              [](lk::Vec3 a, lk::Vec3 b) {
                  return lk::Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
              })
        .meta("__mul",
              [](lk::Vec3 a, float k) {
                  return lk::Vec3{a.x * k, a.y * k, a.z * k};
              })
        .meta("__eq", [](lk::Vec3 a, lk::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; })
        .meta("__tostring",
              [](lk::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); });

    lua::ClassBinder<lk::Color>(L, "lk.Color")
        .function("new",
                  [](float r, float g, float b, std::optional<float> a) {
                      return lk::Color{r, g, b, a.value_or(1)};
                  })
        .field("r", &lk::Color::r)
        .field("g", &lk::Color::g)
        .field("b", &lk::Color::b)
        .field("a", &lk::Color::a);
}

} // namespace lumenkite
