/*
 * Stores a material's named floats and vectors in two separate lists, with colours going through
 * the vector list. Getters search by name and return the fallback on a miss; setters overwrite or
 * append.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace lk {

namespace {

// The pointer goes into the vector, so it is good only until an entry is added.
template <class Entry>
const Entry* findEntry(const std::vector<Entry>& list, std::string_view name) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
    return it != list.end() ? &*it : nullptr;
}

// Overwriting the first match keeps each name single in its list; a new name goes to the end.
template <class Entry, class Value>
void setEntry(std::vector<Entry>& list, std::string_view name, Value value) {
    for (Entry& e : list) {
        if (e.name == name) {
            e.value = value;
            return;
        }
    }
    list.push_back(Entry{std::string(name), value});
}

} // namespace

const MaterialFloat* Material::findFloat(std::string_view name) const {
    return findEntry(floats_, name);
}

const MaterialVector* Material::findVector(std::string_view name) const {
    return findEntry(vectors_, name);
}

float Material::getFloat(std::string_view name, float fallback) const {
    const MaterialFloat* e = findFloat(name);
    return e != nullptr ? e->value : fallback;
}

void Material::setFloat(std::string_view name, float value) {
    setEntry(floats_, name, value);
}

Vec4 Material::getVector(std::string_view name, Vec4 fallback) const {
    const MaterialVector* e = findVector(name);
    return e != nullptr ? e->value : fallback;
}

void Material::setVector(std::string_view name, Vec4 value) {
    setEntry(vectors_, name, value);
}

Color Material::getColor(std::string_view name, Color fallback) const {
    const MaterialVector* e = findVector(name);
    return e != nullptr ? Color{e->value.x, e->value.y, e->value.z, e->value.w} : fallback;
}

// Replaces any vector of the same name, so getVector then returns r, g, b, a as x, y, z, w.
void Material::setColor(std::string_view name, Color value) {
    setVector(name, Vec4{value.r, value.g, value.b, value.a});
}

} // namespace lk
