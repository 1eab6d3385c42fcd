/*
 * Provides components, a record and assets whose fields are bound to file names, for reading from
 * and writing to text. Each described type lists its fields in a static describe function, pairing
 * a name with a member pointer, and registerSampleComponents enters the components in the class
 * registry so that files can name them. It has to run before a file that uses these types is read.
 * The initial values matter as well, because a field that a file omits or gets wrong keeps its
 * initializer. MapResolver and the text wrappers supply the surroundings such a file needs.
 */
#pragma once
// Components with every kind of serialized field, for the scene and template file tests.

#include "engine/assets/Asset.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lk::test {

// The values are not consecutive, so a value cannot be mistaken for its position in the list of
// names.
enum class Mood : std::int16_t { Calm = 0, Angry = 7 };
LK_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

struct Waypoint {
    // A record is a plain value held inside a component, with no id of its own.
    LK_RECORD(Waypoint)
    std::string label;
    Vec3 position;
    std::vector<std::int32_t> tags;
    // Lets a test compare a whole route with a single equality check.
    bool operator==(const Waypoint&) const = default;
    static void describe(TypeBuilder<Waypoint>& t) {
        t.field("label", &Waypoint::label)
            .field("position", &Waypoint::position)
            .field("tags", &Waypoint::tags);
    }
};

// Icon and Sound are siblings under Asset, so an asset of one class can be offered where the other
// is wanted.
class Icon : public Asset {
    LK_CLASS(Icon, Asset)
public:
    using Asset::Asset;
};
class Sound : public Asset {
    LK_CLASS(Sound, Asset)
public:
    using Asset::Asset;
};

// A plain component (not a behaviour).
class Plain : public Component {
    LK_CLASS(Plain, Component)
public:
    // Starts at 1 and not at 0, so a value that was never read can be told from a zero.
    float speed = 1;
    // May refer to its own component, which requires references to be resolved by id after the
    // object exists.
    Handle<Plain> next;
    // Counts calls of onFieldsChanged. It is missing from describe and therefore never read or
    // written.
    int fieldsChanged = 0;
    static void describe(TypeBuilder<Plain>& t) {
        t.field("speed", &Plain::speed).field("next", &Plain::next);
    }

protected:
    void onFieldsChanged() override { ++fieldsChanged; }
};

class Everything : public Behaviour {
    LK_CLASS(Everything, Behaviour)
public:
    bool flag = false;
    std::int8_t i8 = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    // The initial text is not empty, which tells a field that was left alone from one that was
    // read as empty.
    std::string text = "default";
    Mood mood = Mood::Calm;
    Vec2 v2;
    Vec3 v3;
    Vec4 v4;
    Quat q;
    Color color = Color::white();
    std::vector<float> numbers;
    std::vector<Waypoint> route;
    Waypoint home;
    // The handles cover a scene object, a plain component and a transform, and group adds a list
    // of them.
    Handle<SceneObject> target;
    Handle<Plain> plain;
    Handle<Transform> anchor;
    std::vector<Handle<SceneObject>> group;
    std::shared_ptr<Icon> icon;

    // The names are the keys used in files, so renaming one here breaks the texts that mention it.
    static void describe(TypeBuilder<Everything>& t) {
        t.field("flag", &Everything::flag)
            .field("i8", &Everything::i8)
            .field("i16", &Everything::i16)
            .field("i32", &Everything::i32)
            .field("i64", &Everything::i64)
            .field("u8", &Everything::u8)
            .field("u16", &Everything::u16)
            .field("u32", &Everything::u32)
            .field("u64", &Everything::u64)
            .field("f", &Everything::f)
            .field("d", &Everything::d)
            .field("text", &Everything::text)
            .field("mood", &Everything::mood)
            .field("v2", &Everything::v2)
            .field("v3", &Everything::v3)
            .field("v4", &Everything::v4)
            .field("q", &Everything::q)
            .field("color", &Everything::color)
            .field("numbers", &Everything::numbers)
            .field("route", &Everything::route)
            .field("home", &Everything::home)
            .field("target", &Everything::target)
            .field("plain", &Everything::plain)
            .field("anchor", &Everything::anchor)
            .field("group", &Everything::group)
            .field("icon", &Everything::icon);
    }
};

// Notes, when it wakes, what it can see through its references.
class Probe : public Behaviour {
    LK_CLASS(Probe, Behaviour)
public:
    Handle<Plain> other;
    int awakeCount = 0;
    // Stays at -1 if the reference is empty during awake. A Plain with its default speed gives 1,
    // and one whose fields were already read gives the speed from the file.
    float otherSpeedAtAwake = -1;
    std::size_t rootsAtAwake = 0;

    void awake() override {
        ++awakeCount;
        if (Plain* p = other.get()) {
            otherSpeedAtAwake = p->speed;
        }
        // Goes up to the topmost object and asks its scene, so the object must be in a scene when
        // it wakes. The count shows whether the other roots had been added by then.
        rootsAtAwake = sceneObject()->root()->scene()->rootCount();
    }
    // Only the reference comes from a file. The other fields are results that awake fills in.
    static void describe(TypeBuilder<Probe>& t) { t.field("other", &Probe::other); }
};

inline void registerSampleComponents() {
    ClassRegistry& r = ClassRegistry::instance();
    r.add<Plain>();
    r.add<Everything>();
    r.add<Probe>();
}

// Assets by path, as a content store would hand them out.
class MapResolver final : public AssetResolver {
public:
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc& wanted) override {
        auto it = assets.find(path);
        // An asset of another class is treated like an unknown path, so the caller gets null and
        // not an object it cannot use.
        if (it == assets.end() || !wanted.isInstance(*it->second)) {
            return nullptr;
        }
        return it->second;
    }
};

// Wraps an "objects" array in a scene or template file.
inline std::string sceneText(const std::string& objects) {
    // The argument must be a complete JSON array, brackets included. Nothing is checked or
    // escaped, which lets tests pass broken text on purpose.
    return R"({"format": "lumenkite-scene", "version": 1, "objects": )" + objects + "}";
}
inline std::string templateText(const std::string& objects) {
    return R"({"format": "lumenkite-template", "version": 1, "objects": )" + objects + "}";
}

} // namespace lk::test
