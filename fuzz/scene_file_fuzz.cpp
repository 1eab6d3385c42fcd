// Scene and template files: any bytes, read as a scene and as a template, must be rejected or
// built without a crash; what was built must write out and read back to the same text.

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/SceneFileReader.h"
#include "engine/serialize/SceneFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Side : std::uint8_t { Left, Right };

// Used by Walker both as a list element and as a single field, so one description is read in both
// positions.
struct Stop {
    LK_RECORD(Stop)
    std::string label;
    lk::Vec2 at;
    std::vector<std::int64_t> codes;
    static void describe(lk::TypeBuilder<Stop>& t) {
        t.field("label", &Stop::label).field("at", &Stop::at).field("codes", &Stop::codes);
    }
};

// Has no fields of its own; it only gives Walker's icon a class to ask the resolver for.
class FuzzIcon : public lk::Asset {
    LK_CLASS(FuzzIcon, lk::Asset)
};

// A component that can point at another of its class, so an input can try chains of markers,
// loops, or a marker that names itself.
class Marker : public lk::Component {
    LK_CLASS(Marker, lk::Component)
public:
    std::uint16_t weight = 0;
    lk::Handle<Marker> next;
    static void describe(lk::TypeBuilder<Marker>& t) {
        t.field("weight", &Marker::weight).field("next", &Marker::next);
    }
};

// Carries one field for each of many kinds, so that the input can reach the reader's and writer's
// handling of them. A new kind of field needs a member here and a line in describe.
class Walker : public lk::Behaviour {
    LK_CLASS(Walker, lk::Behaviour)
public:
    bool loop = false;
    // Holds -128 to 127, so a number such as 200 in the text does not fit.
    std::int8_t small = 0;
    std::uint32_t count = 0;
    float speed = 1;
    double weight = 0;
    std::string label;
    Side side = Side::Left;
    lk::Vec3 offset;
    lk::Vec4 box;
    lk::Quat turn;
    lk::Color tint;
    std::vector<Stop> stops;
    Stop home;
    // References to objects, to a component declared here and to the engine's own transform. They
    // point within what was read, while the icon comes from the resolver.
    std::vector<lk::Handle<lk::SceneObject>> group;
    lk::Handle<Marker> marker;
    lk::Handle<lk::Transform> anchor;
    std::shared_ptr<FuzzIcon> icon;
    static void describe(lk::TypeBuilder<Walker>& t) {
        t.field("loop", &Walker::loop)
            .field("small", &Walker::small)
            .field("count", &Walker::count)
            .field("speed", &Walker::speed)
            .field("weight", &Walker::weight)
            .field("label", &Walker::label)
            .field("side", &Walker::side)
            .field("offset", &Walker::offset)
            .field("box", &Walker::box)
            .field("turn", &Walker::turn)
            .field("tint", &Walker::tint)
            .field("stops", &Walker::stops)
            .field("home", &Walker::home)
            .field("group", &Walker::group)
            .field("marker", &Walker::marker)
            .field("anchor", &Walker::anchor)
            .field("icon", &Walker::icon);
    }
};

// Hands out one icon for any path under "Assets/".
class FuzzResolver final : public lk::AssetResolver {
public:
    std::shared_ptr<lk::Asset> resolve(const std::string& path,
                                       const lk::RecordDesc& wanted) override {
        // Only a path that begins with "Assets/" gets the icon, and only where the wanted class
        // admits it; otherwise the reference gets null.
        if (path.rfind("Assets/", 0) != 0 || !wanted.isInstance(*icon_)) {
            return nullptr;
        }
        return icon_;
    }

private:
    std::shared_ptr<FuzzIcon> icon_ = std::make_shared<FuzzIcon>();
};

// The classes are registered before any text is read. The player is a function static, so the
// reference returned stays valid for every later input.
lk::Player& setUp() {
    lk::log::setTerminalOutput(false);
    lk::registerEngineClasses();
    lk::ClassRegistry::instance().add<Marker>();
    lk::ClassRegistry::instance().add<Walker>();
    static lk::Player player(std::make_unique<lk::SimulatedClock>(0.1));
    return player;
}

// Prints both texts before aborting, since the input alone does not show where they part.
void requireSame(const std::string& first, const std::string& second) {
    if (first != second) {
        std::fprintf(stderr, "written text changed on reading it back:\n%s\n---\n%s\n",
                     first.c_str(), second.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lk::Player& player = setUp();
    (void)player;
    static FuzzResolver resolver;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // The scene is made anew for each input, so no objects are carried over from the last one.
    lk::Scene scene("fuzz");
    if (lk::readSceneText(text, "fuzz.scene", scene, &resolver)) {
        std::string written = lk::writeSceneText(scene);
        // The second scene has a different name, yet its text must come out the same.
        lk::Scene again("again");
        if (!lk::readSceneText(written, "again.scene", again, &resolver)) {
            std::abort();
        }
        requireSame(written, lk::writeSceneText(again));
    }

    // The same bytes are tried again as a template, whether or not they were accepted as a scene.
    // A null root means they were refused.
    if (std::unique_ptr<lk::SceneObject> root =
            lk::readTemplateText(text, "fuzz.template", &resolver)) {
        // The clone is made before anything is written and must give the same text as its source,
        // so a field or reference lost in cloning shows up even when reading and writing agree.
        std::unique_ptr<lk::SceneObject> copy = lk::cloneDetached(*root);
        std::string written = lk::writeTemplateText(*root);
        requireSame(written, lk::writeTemplateText(*copy));
        // The text written from the root must be accepted and lead to the same text once more. The
        // input is not compared, as its layout may differ from the writer's.
        std::unique_ptr<lk::SceneObject> again = lk::readTemplateText(written, "again", &resolver);
        if (!again) {
            std::abort();
        }
        requireSame(written, lk::writeTemplateText(*again));
    }
    return 0;
}
