/*
 * Turns a live scene, or one object with its descendants, into JSON text and saves it. The work
 * takes two passes over the same hierarchy: the first gives objects and components their file ids,
 * the second builds the JSON and looks those ids up, so numbering has to be finished before any
 * object is written. Field values go through ValueWriter, which receives the id table to turn
 * object references into file ids.
 */
#include "engine/serialize/SceneFileWriter.h"

#include "engine/filesystem/FileIO.h"
#include "engine/reflect/FieldWalk.h"
#include "engine/serialize/ValueWriter.h"

#include <fmt/format.h>
#include <unordered_map>
#include <vector>

namespace lk {

namespace {

class Writer {
public:
    explicit Writer(std::string source) : source_(std::move(source)) {}

    // First pass: file ids in output order, so that any reference can be written.
    void number(const SceneObject& obj) {
        // Objects and components draw from one counter, so an id is unique across both. A root
        // with two components and one child gets 1 for itself, 2 and 3 for the components and 4
        // for the child.
        ids_.emplace(obj.id(), next_++);
        for (const auto& c : obj.components()) {
            ids_.emplace(c->id(), next_++);
        }
        for (std::size_t i = 0; i < obj.childCount(); ++i) {
            number(*obj.child(i));
        }
    }

    SceneJson object(const SceneObject& obj, const std::string& path) {
        SceneJson out = SceneJson::object();
        // at() throws if the object was not numbered first.
        out["id"] = ids_.at(obj.id());
        out["name"] = obj.name();
        out["active"] = obj.activeSelf();
        SceneJson components = SceneJson::array();
        const auto& list = obj.components();
        for (std::size_t i = 0; i < list.size(); ++i) {
            components.push_back(component(*list[i], fmt::format("{}.components[{}]", path, i)));
        }
        out["components"] = std::move(components);
        // A leaf has no "children" key at all, whereas "components" is written even when empty.
        if (obj.childCount() > 0) {
            SceneJson children = SceneJson::array();
            for (std::size_t i = 0; i < obj.childCount(); ++i) {
                children.push_back(object(*obj.child(i), fmt::format("{}.children[{}]", path, i)));
            }
            out["children"] = std::move(children);
        }
        return out;
    }

private:
    SceneJson component(const Component& c, const std::string& path) {
        SceneJson out = SceneJson::object();
        const RecordDesc& cls = c.classDesc();
        out["type"] = cls.name;
        out["id"] = ids_.at(c.id());
        if (const auto* b = dynamic_cast<const Behaviour*>(&c)) {
            out["enabled"] = b->enabled();
        }
        SceneJson fields = SceneJson::object();
        ValueWriter values(ids_, source_);
        // The walk wants a mutable component, hence the cast; the callback only reads through
        // `at`. The path, such as objects[0].components[1].fields.speed, serves to place warnings.
        forEachField(cls, const_cast<Component&>(c), [&](const FieldDesc& f, void* at) {
            fields[f.name] = values.write(f.type(), at, fmt::format("{}.fields.{}", path, f.name));
        });
        out["fields"] = std::move(fields);
        return out;
    }

    std::string source_;
    // Runtime ids to file ids; filled by number() and only looked up afterwards.
    std::unordered_map<ObjectId, std::int64_t> ids_;
    std::int64_t next_ = 1;
};

SceneJson header(SceneFileKind kind) {
    SceneJson out = SceneJson::object();
    out["format"] = formatName(kind);
    out["version"] = kSceneFormatVersion;
    return out;
}

std::string toText(const SceneJson& json) {
    // Names set in code may hold bytes that are not UTF-8; replace them rather than fail.
    return json.dump(2, ' ', false, SceneJson::error_handler_t::replace) + "\n";
}

} // namespace

SceneJson sceneToJson(const Scene& scene) {
    // The source name appears in warnings; a scene without a path is named by its scene name.
    Writer writer(scene.path().empty() ? scene.name() : scene.path());
    std::vector<SceneObject*> roots = scene.rootObjects();
    // All roots are numbered before the first is written, because an object under one root may
    // refer to an object under a later one.
    for (const SceneObject* root : roots) {
        writer.number(*root);
    }
    SceneJson out = header(SceneFileKind::Scene);
    SceneJson objects = SceneJson::array();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        objects.push_back(writer.object(*roots[i], fmt::format("objects[{}]", i)));
    }
    out["objects"] = std::move(objects);
    return out;
}

SceneJson templateToJson(const SceneObject& root) {
    Writer writer(root.name());
    writer.number(root);
    SceneJson out = header(SceneFileKind::Template);
    out["objects"] = SceneJson::array({writer.object(root, "objects[0]")});
    return out;
}

std::string writeSceneText(const Scene& scene) {
    return toText(sceneToJson(scene));
}

std::string writeTemplateText(const SceneObject& root) {
    return toText(templateToJson(root));
}

Result<void> saveSceneFile(const Scene& scene, const std::filesystem::path& file) {
    return fs::writeFileAtomic(file, writeSceneText(scene));
}

Result<void> saveTemplateFile(const SceneObject& root, const std::filesystem::path& file) {
    return fs::writeFileAtomic(file, writeTemplateText(root));
}

} // namespace lk
