// The engine's value types for scripts, copied in and out: lk.Vector2, lk.Vector3,
// lk.Quaternion, lk.Color, and the function library lk.Mathf.
//
// Arithmetic: vector + vector, vector - vector, vector * number, number * vector,
// vector / number, -vector, ==; quaternion * quaternion and quaternion * Vector3 (rotation).

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <numbers>

namespace lumenkite {

namespace {

// Binds the engine's math types and a table of scalar functions to Lua, with one bind function for
// each script name. Operators with a fixed signature go through the binder's meta. Multiplication
// accepts mixed operands, so multiplyVector and multiplyQuaternion read the Lua stack themselves,
// and setMetamethod stores them in the class metatable once the class is bound. The vector, color
// and scalar functions share clampOf and clamp01 for their limits.
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
// The limit for a length in normalized, and for the product of two lengths in lk.Vector3.Angle. It
// is a different value from lk.Mathf.Epsilon, which is the float type's machine epsilon.
constexpr float kEpsilon = 1e-5f;

// The upper limit is applied first, so lo wins when the limits are crossed: clampOf(5, 10, 0)
// gives 10. The argument order also settles NaN: std::min(hi, v) returns hi when v is NaN, so
// clamp01 of NaN is 1.
float clampOf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
float clamp01(float v) {
    return clampOf(v, 0, 1);
}

// Vectors no longer than kEpsilon come back as the zero vector, which avoids dividing by zero or
// by a length that is mostly rounding noise. For example (3, 4) has length 5 and becomes (0.6,
// 0.8).
lk::Vec2 normalized(lk::Vec2 v) {
    float n = v.length();
    return n > kEpsilon ? v / n : lk::Vec2{};
}
// Keeps the same rule and limit as the Vec2 overload. Both the normalized getter and
// lk.Vector3.Normalize end here, so they give equal results.
lk::Vec3 normalized(lk::Vec3 v) {
    float n = v.length();
    return n > kEpsilon ? v / n : lk::Vec3{};
}

// Steps from current towards target by at most maxDelta and returns target itself once the
// remaining distance fits, so repeated calls arrive exactly and do not overshoot. From (0, 0) to
// (3, 4) the distance is 5: a maxDelta of 1 gives (0.6, 0.8), and 5 or more gives (3, 4).
template <class V>
V moveTowards(V current, V target, float maxDelta) {
    V d = target - current;
    float n = d.length();
    // The n == 0 test covers a negative maxDelta at the target, where the first test fails and d /
    // n would divide by zero. Away from the target, a negative maxDelta moves the value further
    // off.
    return n <= maxDelta || n == 0 ? target : current + d / n * maxDelta;
}

// vector * number or number * vector.
template <class V>
int multiplyVector(lua_State* L) {
    return lua::protect(L, [L] {
        // Lua calls __mul when either operand supplies it, so 2 * v arrives with the number in
        // slot 1 and v * 2 with it in slot 2. lua_type is true to the actual type, so a numeric
        // string on the left does not count as a number. Anything else on the left takes the
        // second branch, where slot 1 must be the vector and slot 2 the number.
        if (lua_type(L, 1) == LUA_TNUMBER) {
            lua::pushValue(L, lua::getArgument<V>(L, 2) * lua::getArgument<float>(L, 1));
        } else {
            lua::pushValue(L, lua::getArgument<V>(L, 1) * lua::getArgument<float>(L, 2));
        }
        return 1;
    });
}

// quaternion * quaternion, or quaternion * Vector3 (the vector rotated).
int multiplyQuaternion(lua_State* L) {
    return lua::protect(L, [L] {
        // The quaternion has to be the left operand. Vector3 * Quaternion does not arrive here,
        // because Lua tries the left operand's __mul first and that is multiplyVector.
        lk::Quat q = lua::getArgument<lk::Quat>(L, 1);
        lua::Box* other = lua::boxAt(L, 2);
        // The null test must precede cls(), since the right operand may have no box. Whatever is
        // not a Vec3 box is read as a quaternion in the other branch.
        if (other != nullptr && other->cls().derivesFrom(lua::classOf<lk::Vec3>())) {
            lua::pushValue(L, q.rotate(lua::getArgument<lk::Vec3>(L, 2)));
        } else {
            lua::pushValue(L, q * lua::getArgument<lk::Quat>(L, 2));
        }
        return 1;
    });
}

// Stores f as a plain C function in T's class metatable, so f receives the raw Lua stack and sorts
// out its operands itself. The bind functions call this after their ClassBinder statement, when
// the class is registered.
template <class T>
void setMetamethod(lua_State* L, const char* name, lua_CFunction f) {
    lua::pushClassMetatable(L, lua::classOf<T>());
    lua_pushcfunction(L, f);
    // The metatable lies at -2, under the function just pushed. lua_setfield pops the function and
    // the lua_pop after it removes the metatable, which leaves the stack as it was found.
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void bindVector2(lua_State* L) {
    using lk::Vec2;
    lua::ClassBinder<Vec2>(L, "lk.Vector2")
        .function("new",
                  [](std::optional<float> x, std::optional<float> y) {
                      // Missing coordinates become 0, so new() is the zero vector and new(3) is
                      // (3, 0).
                      return Vec2{x.value_or(0), y.value_or(0)};
                  })
        .staticGetter("zero", [] { return Vec2{}; })
        .staticGetter("one",
                      [] {
                          return Vec2{1, 1};
                      })
        .staticGetter("up",
                      [] {
                          return Vec2{0, 1};
                      })
        .staticGetter("right",
                      [] {
                          return Vec2{1, 0};
                      })
        .function("Distance", [](Vec2 a, Vec2 b) { return (a - b).length(); })
        .function("Dot", [](Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; })
        .function("Lerp", [](Vec2 a, Vec2 b, float t) { return a + (b - a) * clamp01(t); })
        .function("MoveTowards", &moveTowards<Vec2>)
        .field("x", &Vec2::x)
        .field("y", &Vec2::y)
        .getter("magnitude", [](Vec2 v) { return v.length(); })
        .getter("sqrMagnitude", [](Vec2 v) { return v.x * v.x + v.y * v.y; })
        .getter("normalized", [](Vec2 v) { return normalized(v); })
        .meta("__add", [](Vec2 a, Vec2 b) { return a + b; })
        .meta("__sub", [](Vec2 a, Vec2 b) { return a - b; })
        .meta("__div", [](Vec2 a, float k) { return a / k; })
        .meta("__unm", [](Vec2 a) { return -a; })
        .meta("__eq", [](Vec2 a, Vec2 b) { return a == b; })
        .meta("__tostring", [](Vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); });
    // Set apart from the operators above because a lambda given to meta has one fixed signature,
    // while this one must take the number on either side.
    setMetamethod<Vec2>(L, "__mul", &multiplyVector<Vec2>);
}

// Lerp limits t to the range 0 to 1, whereas LerpUnclamped uses it as given and can run past
// either end. Between x = 0 and x = 10 with t = 1.5, the first gives 10 and the second 15.
void bindVector3(lua_State* L) {
    using lk::Vec3;
    lua::ClassBinder<Vec3>(L, "lk.Vector3")
        .function("new",
                  [](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
                      return Vec3{x.value_or(0), y.value_or(0), z.value_or(0)};
                  })
        .staticGetter("zero", [] { return Vec3{}; })
        .staticGetter("one",
                      [] {
                          return Vec3{1, 1, 1};
                      })
        .staticGetter("up",
                      [] {
                          // The named directions come in opposite pairs: up and down on y, right
                          // and left on x, forward and back on z, with up, right and forward
                          // positive.
                          return Vec3{0, 1, 0};
                      })
        .staticGetter("down",
                      [] {
                          return Vec3{0, -1, 0};
                      })
        .staticGetter("left",
                      [] {
                          return Vec3{-1, 0, 0};
                      })
        .staticGetter("right",
                      [] {
                          return Vec3{1, 0, 0};
                      })
        .staticGetter("forward",
                      [] {
                          return Vec3{0, 0, 1};
                      })
        .staticGetter("back",
                      [] {
                          return Vec3{0, 0, -1};
                      })
        .function("Distance", [](Vec3 a, Vec3 b) { return (a - b).length(); })
        .function("Dot", [](Vec3 a, Vec3 b) { return lk::dot(a, b); })
        .function("Cross", [](Vec3 a, Vec3 b) { return lk::cross(a, b); })
        .function("Scale", [](Vec3 a, Vec3 b) { return lk::scale(a, b); })
        .function("Lerp", [](Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); })
        .function("LerpUnclamped", [](Vec3 a, Vec3 b, float t) { return a + (b - a) * t; })
        .function("MoveTowards", &moveTowards<Vec3>)
        .function("Normalize", [](Vec3 v) { return normalized(v); })
        .function("Angle",
                  [](Vec3 a, Vec3 b) {
                      // n is the product of both lengths, so one division normalizes the dot
                      // product. Below kEpsilon the angle is reported as 0 instead of dividing by
                      // almost nothing; two vectors of length 0.003 already fall under that limit.
                      float n = a.length() * b.length();
                      // Rounding can push the quotient slightly past 1 for parallel vectors, and
                      // acos would then return NaN, hence the clamp. Dividing by kDeg2Rad turns
                      // radians into degrees: for the x and y axes the dot product is 0, acos
                      // gives pi / 2 and the result is 90.
                      return n < kEpsilon ? 0.0f
                                          : std::acos(clampOf(lk::dot(a, b) / n, -1, 1)) / kDeg2Rad;
                  })
        .field("x", &Vec3::x)
        .field("y", &Vec3::y)
        .field("z", &Vec3::z)
        .getter("magnitude", [](Vec3 v) { return v.length(); })
        .getter("sqrMagnitude", [](Vec3 v) { return lk::dot(v, v); })
        .getter("normalized", [](Vec3 v) { return normalized(v); })
        .meta("__add", [](Vec3 a, Vec3 b) { return a + b; })
        .meta("__sub", [](Vec3 a, Vec3 b) { return a - b; })
        .meta("__div", [](Vec3 a, float k) { return a / k; })
        .meta("__unm", [](Vec3 a) { return -a; })
        .meta("__eq", [](Vec3 a, Vec3 b) { return a == b; })
        .meta("__tostring",
              [](Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); });
    setMetamethod<Vec3>(L, "__mul", &multiplyVector<Vec3>);
}

void bindQuaternion(lua_State* L) {
    using lk::Quat;
    lua::ClassBinder<Quat>(L, "lk.Quaternion")
        .function("new",
                  [](float x, float y, float z, float w) {
                      // Unlike the vectors' new, all four components are plain floats without
                      // defaults, and they are passed on without being normalized here.
                      return Quat{x, y, z, w};
                  })
        .staticGetter("identity", [] { return Quat::identity(); })
        // From Euler angles in degrees: lk.Quaternion.Euler(x, y, z).
        .function("Euler",
                  [](float x, float y, float z) {
                      return Quat::fromEuler({x, y, z});
                  })
        .function("AngleAxis",
                  [](float degrees, lk::Vec3 axis) { return Quat::angleAxis(degrees, axis); })
        .function("Inverse", [](Quat q) { return q.inverse(); })
        .field("x", &Quat::x)
        .field("y", &Quat::y)
        .field("z", &Quat::z)
        .field("w", &Quat::w)
        .getter("eulerAngles", [](Quat q) { return q.toEuler(); })
        .meta("__eq", [](Quat a, Quat b) { return a == b; })
        .meta("__tostring", [](Quat q) {
            return fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", q.x, q.y, q.z, q.w);
        });
    // Covers a quaternion or a Vector3 on the right. There is no scaling by a number: a number
    // there would be read as a quaternion argument.
    setMetamethod<Quat>(L, "__mul", &multiplyQuaternion);
}

void bindColor(lua_State* L) {
    using lk::Color;
    lua::ClassBinder<Color>(L, "lk.Color")
        .function("new",
                  [](float r, float g, float b, std::optional<float> a) {
                      // Only alpha has a default, and it is opaque: new(1, 0, 0) equals
                      // lk.Color.red. Channel values are not clamped here.
                      return Color{r, g, b, a.value_or(1)};
                  })
        .staticGetter("white", [] { return Color::white(); })
        .staticGetter("black", [] { return Color::black(); })
        .staticGetter("clear", [] { return Color::clear(); })
        .staticGetter("yellow", [] { return Color::yellow(); })
        .staticGetter("red",
                      [] {
                          return Color{1, 0, 0, 1};
                      })
        .staticGetter("green",
                      [] {
                          return Color{0, 1, 0, 1};
                      })
        .staticGetter("blue",
                      [] {
                          return Color{0, 0, 1, 1};
                      })
        .staticGetter("gray",
                      [] {
                          return Color{0.5f, 0.5f, 0.5f, 1};
                      })
        .function("Lerp",
                  [](Color a, Color b, float t) {
                      // t is clamped once and then used for all four channels, alpha included. Red
                      // to blue at 0.5 gives (0.5, 0, 0.5, 1).
                      t = clamp01(t);
                      return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                   a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
                  })
        .field("r", &Color::r)
        .field("g", &Color::g)
        .field("b", &Color::b)
        .field("a", &Color::a)
        .meta("__eq", [](Color x, Color y) { return x == y; })
        .meta("__tostring", [](Color c) {
            return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
        });
}

// Several entries settle an edge case in one expression. Sign returns 1 for 0. InverseLerp returns
// 0 when a equals b, which avoids a division by zero, and otherwise clamps, so InverseLerp(10, 20,
// 25) is 1. Round and RoundToInt use nearbyint, which in the default rounding mode takes halves to
// the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
void bindMathf(lua_State* L) {
    lua::TableBinder(L, "lk.Mathf")
        .constant("PI", std::numbers::pi_v<float>)
        .constant("Infinity", std::numeric_limits<float>::infinity())
        .constant("Deg2Rad", kDeg2Rad)
        .constant("Rad2Deg", 1 / kDeg2Rad)
        .constant("Epsilon", std::numeric_limits<float>::epsilon())
        .function("Abs", [](float v) { return std::fabs(v); })
        .function("Sign", [](float v) { return v >= 0 ? 1.0f : -1.0f; })
        .function("Min", [](float a, float b) { return std::min(a, b); })
        .function("Max", [](float a, float b) { return std::max(a, b); })
        .function("Clamp", &clampOf)
        .function("Clamp01", &clamp01)
        .function("Lerp", [](float a, float b, float t) { return a + (b - a) * clamp01(t); })
        .function("LerpUnclamped", [](float a, float b, float t) { return a + (b - a) * t; })
        .function("InverseLerp", [](float a, float b,
                                    float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); })
        .function("MoveTowards",
                  [](float current, float target, float maxDelta) {
                      // Returns target itself when the gap fits within maxDelta; otherwise the
                      // sign of the step follows the direction of the target. With maxDelta 3,
                      // going from 2 to 10 gives 5, and from 9 to 10 gives 10.
                      return std::fabs(target - current) <= maxDelta
                                 ? target
                                 : current + (target > current ? maxDelta : -maxDelta);
                  })
        .function("SmoothStep",
                  [](float from, float to, float t) {
                      t = clamp01(t);
                      // The cubic maps 0 to 0 and 1 to 1 with zero slope at both ends, so motion
                      // starts and stops gently. A t of 0.25 becomes 0.15625, so from 0 to 10 the
                      // result is 1.5625. It depends on t being clamped first, as the curve turns
                      // back outside 0 to 1.
                      t = -2 * t * t * t + 3 * t * t;
                      return to * t + from * (1 - t);
                  })
        .function("Repeat",
                  [](float t, float length) {
                      // floor, unlike truncation, wraps negative values upwards: Repeat(-1, 3)
                      // gives -1 + 3 = 2. The clamp catches rounding that would land just outside
                      // the range. A length of 0 makes the inner value NaN, which clampOf turns
                      // into 0.
                      return clampOf(t - std::floor(t / length) * length, 0, length);
                  })
        .function("PingPong",
                  [](float t, float length) {
                      // r wraps t into a cycle of twice the length, in the same way as Repeat, and
                      // the return line folds the second half back down. With length 3, t = 4
                      // gives r = 4 and a result of 2, and t = -1 gives r = 5 and a result of 1.
                      float r =
                          clampOf(t - std::floor(t / (length * 2)) * length * 2, 0, length * 2);
                      return length - std::fabs(r - length);
                  })
        .function("Approximately",
                  [](float a, float b) {
                      // The tolerance grows with the larger magnitude: around 1000 it is 0.001, so
                      // 1000 and 1000.01 differ. The fixed minimum is needed for two zeros, where
                      // the relative part is 0 and the strict comparison would fail.
                      return std::fabs(b - a) <
                             std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-35f);
                  })
        .function("Sqrt", [](float v) { return std::sqrt(v); })
        .function("Pow", [](float v, float p) { return std::pow(v, p); })
        .function("Exp", [](float v) { return std::exp(v); })
        .function("Log", [](float v) { return std::log(v); })
        .function("Sin", [](float v) { return std::sin(v); })
        .function("Cos", [](float v) { return std::cos(v); })
        .function("Tan", [](float v) { return std::tan(v); })
        .function("Asin", [](float v) { return std::asin(v); })
        .function("Acos", [](float v) { return std::acos(v); })
        .function("Atan", [](float v) { return std::atan(v); })
        .function("Atan2", [](float y, float x) { return std::atan2(y, x); })
        .function("Floor", [](float v) { return std::floor(v); })
        .function("Ceil", [](float v) { return std::ceil(v); })
        .function("Round", [](float v) { return std::nearbyint(v); })
        .function("FloorToInt", [](float v) { return static_cast<int>(std::floor(v)); })
        .function("CeilToInt", [](float v) { return static_cast<int>(std::ceil(v)); })
        .function("RoundToInt", [](float v) { return static_cast<int>(std::nearbyint(v)); });
}

} // namespace

// Vector3 is bound ahead of Quaternion, whose axis argument and rotated results are Vec3 values.
// multiplyQuaternion looks up the Vec3 class when it is called, not while binding.
void bindEngineMath(lua_State* L) {
    bindVector2(L);
    bindVector3(L);
    bindQuaternion(L);
    bindColor(L);
    bindMathf(L);
}

} // namespace lumenkite
