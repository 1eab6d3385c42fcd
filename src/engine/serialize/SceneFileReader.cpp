/*
 * Builds scene objects from a checked document in two passes. The first creates the hierarchy with
 * its components, records their ids and sets field values aside; the second applies the fields, so
 * a reference may point to something that comes later in the file. Problems inside an object are
 * reported and that piece is skipped, while the rest is still built. One Build holds the state of
 * both passes, and the finished roots reach the scene only after the second.
 */
#include "engine/serialize/SceneFileReader.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/UIRect.h"
#include "engine/serialize/ReadReport.h"
#include "engine/serialize/ValueReader.h"

#include <array>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace lk {

namespace {

// Deeper hierarchies are refused: building and destroying them recurses.
constexpr int kMaxDepth = 200;

// Keys outside these lists get a warning and are ignored. A key the reader learns to handle must
// be added here too, or files using it will draw that warning.
constexpr std::array kObjectKeys = {"id", "name", "active", "components", "children"};
constexpr std::array kComponentKeys = {"type", "id", "enabled", "fields"};
constexpr std::array kTopKeys = {"format", "version", "objects"};

template <std::size_t N>
bool isKnown(const std::array<const char*, N>& keys, std::string_view key) {
    for (const char* k : keys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

// The field `name` of `cls` or of a parent class, with the class level that declares it.
std::pair<const RecordDesc*, const FieldDesc*> findField(const RecordDesc& cls,
                                                         std::string_view name) {
    // The search starts at the most derived class, so a field there hides one of the same name in
    // a base. The level is returned along with the field because the field is located relative to
    // the class that declares it.
    for (const RecordDesc* level = &cls; level != nullptr; level = level->base) {
        if (const FieldDesc* f = level->findField(name)) {
            return {level, f};
        }
    }
    return {nullptr, nullptr};
}

} // namespace

// The state of one document's build.
class SceneFileReader::Build {
public:
    // Members are initialised in the order of declaration, so report_ and ids_ must stay declared
    // ahead of values_, which is constructed from both.
    Build(const SceneDocument& doc, AssetResolver* assets)
        : report_(doc.source), values_(ids_, assets, report_) {}

    void warnUnknownTopKeys(const SceneJson& root) {
        for (const auto& [key, value] : root.items()) {
            if (!isKnown(kTopKeys, key)) {
                report_.warning(key, "unknown key; ignored");
            }
        }
    }

    // Builds one object with its components and, by recursion, its children. Null is returned only
    // when the entry is not a JSON object; a bad name, flag or component is reported and the
    // object is built without it. The depth starts at 1 for a root.
    std::unique_ptr<SceneObject> object(const SceneJson& entry, const std::string& path,
                                        int depth) {
        if (!entry.is_object()) {
            report_.error(path, fmt::format("expected an object, found {}", describeJson(entry)));
            return nullptr;
        }
        warnUnknownKeys(entry, kObjectKeys, path);
        std::string name = "SceneObject";
        if (auto it = entry.find("name"); it != entry.end()) {
            if (it->is_string()) {
                name = it->get<std::string>();
            } else {
                report_.error(path + ".name",
                              fmt::format("expected a string, found {}", describeJson(*it)));
            }
        }
        bool active = true;
        if (auto it = entry.find("active"); it != entry.end()) {
            if (it->is_boolean()) {
                active = it->get<bool>();
            } else {
                report_.error(path + ".active",
                              fmt::format("expected a boolean, found {}", describeJson(*it)));
            }
        }
        const SceneJson* components = arrayAt(entry, "components", path);
        bool uiRect = false;
        // Looks ahead at the first component, because the kind of transform is fixed when the
        // object is constructed. If the first entry names "UIRect", the object is made with one;
        // create() then returns that transform for the entry instead of adding a component.
        if (components != nullptr && !components->empty()) {
            const SceneJson& first = (*components)[0];
            uiRect = first.is_object() && first.contains("type") && first["type"] == "UIRect";
        }

        auto obj = std::make_unique<SceneObject>(std::move(name), uiRect);
        obj->activeSelf_ = active;
        registerId(entry, *obj, path);
        // The transform is made with the object; a file that does not list it first still
        // gets one, with the default values.
        built_.push_back(obj->transform_);
        if (components != nullptr) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                component(*obj, (*components)[i], i, fmt::format("{}.components[{}]", path, i));
            }
        }
        if (const SceneJson* children = arrayAt(entry, "children", path)) {
            // With the limit at 200, an object at depth 200 is still built, but its children would
            // be at 201 and are refused. An empty "children" array at that depth is no error.
            if (depth >= kMaxDepth && !children->empty()) {
                report_.error(path + ".children",
                              fmt::format("the hierarchy is deeper than {} levels; these "
                                          "children are left out",
                                          kMaxDepth));
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    // A child that could not be built is dropped, so positions among the built
                    // children may differ from the indices in the file, which the paths in
                    // messages follow.
                    if (auto child = object((*children)[i], fmt::format("{}.children[{}]", path, i),
                                            depth + 1)) {
                        obj->adoptChild(std::move(child));
                    }
                }
            }
        }
        return obj;
    }

    // Reads the fields of every component, now that every id of the file is known.
    void readFields() {
        for (const Pending& p : pending_) {
            // The component's own class is used here, so fields declared by its base classes are
            // found as well.
            const RecordDesc& cls = p.component->classDesc();
            for (const auto& [key, value] : p.fields->items()) {
                std::string fieldPath = fmt::format("{}.fields.{}", p.path, key);
                auto [level, field] = findField(cls, key);
                if (field == nullptr) {
                    report_.warning(fieldPath,
                                    fmt::format("{} has no field '{}'; ignored", cls.name, key));
                    continue;
                }
                const TypeDesc& type = field->type();
                // Checking comes before writing: a value that does not pass is never applied, and
                // the field keeps what it held.
                if (values_.check(type, value, fieldPath)) {
                    // fromObject turns the component pointer into the address of the part
                    // belonging to the declaring class, and the field is then located within that
                    // part.
                    values_.apply(type, field->in(level->fromObject(p.component)), value);
                }
            }
        }
        // Runs after the loop above has finished, so a component reacting to its new values meets
        // the others with their fields already applied. Components without a "fields" entry are
        // notified too, as are the transforms.
        for (Component* c : built_) {
            c->onFieldsChanged();
        }
    }

    ReadReport& report() { return report_; }

private:
    // Field values waiting for the second pass. `fields` points into the document's JSON, so the
    // document must stay alive and unchanged until readFields() has run.
    struct Pending {
        Component* component;
        const SceneJson* fields;
        std::string path;
    };

    template <std::size_t N>
    void warnUnknownKeys(const SceneJson& entry, const std::array<const char*, N>& keys,
                         const std::string& path) {
        for (const auto& [key, value] : entry.items()) {
            if (!isKnown(keys, key)) {
                report_.warning(fmt::format("{}.{}", path, key), "unknown key; ignored");
            }
        }
    }

    // Null stands for both a missing key and a value of the wrong type, but only the second is
    // reported. Callers treat the two alike, as nothing to read.
    const SceneJson* arrayAt(const SceneJson& entry, const char* key, const std::string& path) {
        auto it = entry.find(key);
        if (it == entry.end()) {
            return nullptr;
        }
        if (!it->is_array()) {
            report_.error(fmt::format("{}.{}", path, key),
                          fmt::format("expected an array, found {}", describeJson(*it)));
            return nullptr;
        }
        return &*it;
    }

    // The entry's id, when it has a valid one; an invalid id is reported.
    std::optional<std::int64_t> idOf(const SceneJson& entry, const std::string& path) {
        auto it = entry.find("id");
        if (it == entry.end()) {
            return std::nullopt;
        }
        // The integer test guards the conversion after it. Zero, negative numbers and 3.0 are
        // refused, the last because JSON parsing makes it a floating-point value.
        if (!it->is_number_integer() || it->get<std::int64_t>() <= 0) {
            report_.error(path + ".id",
                          fmt::format("expected a positive integer, found {}", it->dump()));
            return std::nullopt;
        }
        return it->get<std::int64_t>();
    }

    // Makes the object or component findable by its id. Objects and components share one set of
    // ids, so a component may not reuse the id of an object. An entry without a valid id is still
    // built, but is not entered in ids_.
    void registerId(const SceneJson& entry, Object& object, const std::string& path) {
        std::optional<std::int64_t> id = idOf(entry, path);
        if (!id) {
            return;
        }
        // The first use wins. If id 7 stands at objects[0] and again at objects[1], the second is
        // reported with the path of the first, and 7 keeps meaning objects[0].
        auto [it, added] = idPaths_.emplace(*id, path);
        if (!added) {
            report_.error(path + ".id",
                          fmt::format("duplicate id {} (first used at {}); this one is ignored",
                                      *id, it->second));
            return;
        }
        ids_.objects.emplace(*id, &object);
    }

    // Remembers the id of a component that was left out. It goes into the skipped set instead of
    // the objects, and its path is kept so that a later entry using the same id is reported as a
    // duplicate. An invalid id is passed over silently here.
    void skipId(const SceneJson& entry, const std::string& path) {
        if (!entry.is_object() || !entry.contains("id")) {
            return;
        }
        const SceneJson& id = entry["id"];
        if (id.is_number_integer() && id.get<std::int64_t>() > 0) {
            ids_.skipped.insert(id.get<std::int64_t>());
            idPaths_.emplace(id.get<std::int64_t>(), path);
        }
    }

    void component(SceneObject& obj, const SceneJson& entry, std::size_t index,
                   const std::string& path) {
        Component* c = create(obj, entry, index, path);
        // The reason has normally been reported by create(). The id is noted even so, since other
        // entries may refer to it.
        if (c == nullptr) {
            skipId(entry, path);
            return;
        }
        warnUnknownKeys(entry, kComponentKeys, path);
        registerId(entry, *c, path);
        if (auto it = entry.find("enabled"); it != entry.end()) {
            // The cast separates behaviours, which have an enabled flag, from other components,
            // for which the key gets no more than a warning.
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b == nullptr) {
                report_.warning(path + ".enabled", "only behaviours can be disabled; ignored");
            } else if (!it->is_boolean()) {
                report_.error(path + ".enabled",
                              fmt::format("expected a boolean, found {}", describeJson(*it)));
            } else {
                b->enabled_ = it->get<bool>();
            }
        }
        if (auto it = entry.find("fields"); it != entry.end()) {
            if (it->is_object()) {
                // Only a pointer to the values is kept: they may refer to ids that have not been
                // registered yet.
                pending_.push_back({c, &*it, path});
            } else {
                report_.error(path + ".fields",
                              fmt::format("expected an object, found {}", describeJson(*it)));
            }
        }
    }

    // The component an entry stands for: the object's transform, or a new component.
    Component* create(SceneObject& obj, const SceneJson& entry, std::size_t index,
                      const std::string& path) {
        if (!entry.is_object()) {
            report_.error(path, fmt::format("expected an object, found {}", describeJson(entry)));
            return nullptr;
        }
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            report_.error(path + ".type", "expected the component's type name as a string");
            return nullptr;
        }
        const auto& typeName = type->get_ref<const std::string&>();
        // The two transform classes are part of every object, registered or not.
        const RecordDesc* cls = typeName == "Transform" ? &Transform::staticClass()
                                : typeName == "UIRect"  ? &UIRect::staticClass()
                                                        : ClassRegistry::instance().find(typeName);
        if (cls == nullptr) {
            report_.error(path + ".type",
                          fmt::format("unknown component type '{}'; left out", typeName));
            return nullptr;
        }
        // The registry also holds classes that are not components, and a class may have no create
        // function. Both are turned away before addComponent is reached.
        if (!cls->derivesFrom(Component::staticClass()) || cls->create == nullptr) {
            report_.error(path + ".type",
                          fmt::format("'{}' is not a component that can be created", typeName));
            return nullptr;
        }
        if (cls->derivesFrom(Transform::staticClass())) {
            // object() looked only at the first entry when it chose the transform, so a transform
            // listed further down comes too late to have any effect on that choice.
            if (index != 0) {
                report_.error(path + ".type",
                              fmt::format("'{}' can only be the first component", typeName));
                return nullptr;
            }
            // The object was constructed with one of these two classes, so no other class derived
            // from Transform can stand in for it.
            if (cls != &Transform::staticClass() && cls != &UIRect::staticClass()) {
                report_.error(path + ".type",
                              fmt::format("'{}' cannot be an object's transform", typeName));
                return nullptr;
            }
            // The existing transform is returned, not a new component. It is already in built_,
            // put there by object(), so adding it again would notify it twice.
            return obj.transform_;
        }
        Component* c = obj.addComponent(*cls);
        if (c != nullptr) {
            built_.push_back(c);
        }
        return c;
    }

    // Declared first, so it exists when values_ is constructed from it.
    ReadReport report_;
    // The ids found in the first pass, which readFields() relies on: `objects` for what was built,
    // `skipped` for components left out.
    FileIds ids_;
    // Where each id was first seen, whether its component was built or left out. It serves to
    // detect duplicates and to name the earlier place.
    std::unordered_map<std::int64_t, std::string> idPaths_;
    ValueReader values_;
    std::vector<Pending> pending_;
    // Transforms and added components in the order they were made, which is the order they are
    // notified in. The pointers are not owning; the objects under construction own the components.
    std::vector<Component*> built_;
};

// True means the document was gone through, not that it was free of errors: with bad entries, or
// with an empty "objects" array, the result is still true. False comes from a template document, a
// scene already loaded, or an exception.
bool SceneFileReader::buildScene(const SceneDocument& doc, Scene& scene) {
    if (doc.kind != SceneFileKind::Scene) {
        log::error("{}: a template cannot be read as a scene", doc.source);
        return false;
    }
    if (scene.isLoaded()) {
        log::error("{}: the scene '{}' is already loaded; build into a scene before loading it",
                   doc.source, scene.name());
        return false;
    }
    try {
        Build build(doc, assets_);
        build.warnUnknownTopKeys(doc.root);
        // The roots are held here until their fields are read, so an exception during either pass
        // destroys them and leaves the scene without any of them.
        std::vector<std::unique_ptr<SceneObject>> roots;
        // The lookup on a const document needs the key to exist; parseSceneDocument has made sure
        // that "objects" is there and is an array.
        const SceneJson& objects = doc.root["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (auto root = build.object(objects[i], fmt::format("objects[{}]", i), 1)) {
                roots.push_back(std::move(root));
            }
        }
        // Must follow the loop over the roots, since a field in the first root may refer to an id
        // in the last one.
        build.readFields();
        for (auto& root : roots) {
            scene.adopt(std::move(root));
        }
        return true;
    } catch (const std::exception& e) {
        // Not expected: every value is checked before use. Kept so a reader bug cannot take the
        // host down with it.
        log::error("{}: the scene could not be read: {}", doc.source, e.what());
        return false;
    }
}

// Follows the same two passes as a scene, but for a single root that is returned to the caller,
// who then owns it. No root at all gives null, while surplus roots are reported and the first is
// still used.
std::unique_ptr<SceneObject> SceneFileReader::buildTemplate(const SceneDocument& doc) {
    if (doc.kind != SceneFileKind::Template) {
        log::error("{}: a scene cannot be read as a template", doc.source);
        return nullptr;
    }
    try {
        Build build(doc, assets_);
        build.warnUnknownTopKeys(doc.root);
        const SceneJson& objects = doc.root["objects"];
        if (objects.empty()) {
            build.report().error("objects", "a template needs exactly one root object");
            return nullptr;
        }
        if (objects.size() > 1) {
            build.report().error("objects",
                                 fmt::format("a template has exactly one root object; the other "
                                             "{} are left out",
                                             objects.size() - 1));
        }
        // The root is null when the entry is not an object. Nothing is pending then, so reading
        // the fields does nothing and null is returned.
        std::unique_ptr<SceneObject> root = build.object(objects[0], "objects[0]", 1);
        build.readFields();
        return root;
    } catch (const std::exception& e) {
        log::error("{}: the template could not be read: {}", doc.source, e.what());
        return nullptr;
    }
}

// Parses and builds in one call. A parse failure is logged here, because parseSceneDocument only
// returns its message; problems found while building are logged by the reader.
bool readSceneText(std::string_view text, std::string source, Scene& scene, AssetResolver* assets) {
    Result<SceneDocument> doc = parseSceneDocument(text, SceneFileKind::Scene, std::move(source));
    if (!doc) {
        log::error(doc.error());
        return false;
    }
    return SceneFileReader(assets).buildScene(*doc, scene);
}

// The counterpart for templates: null after a parse failure, which is logged, or when the build
// gives no root. The document lives until buildTemplate returns, which is as long as the pending
// fields need it.
std::unique_ptr<SceneObject> readTemplateText(std::string_view text, std::string source,
                                              AssetResolver* assets) {
    Result<SceneDocument> doc =
        parseSceneDocument(text, SceneFileKind::Template, std::move(source));
    if (!doc) {
        log::error(doc.error());
        return nullptr;
    }
    return SceneFileReader(assets).buildTemplate(*doc);
}

} // namespace lk
