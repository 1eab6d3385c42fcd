/*
 * Ties each object's id to its lifetime: constructing one takes a registry slot, and destroying it
 * frees that slot, so handles to it read as absent.
 */
#include "engine/object/Object.h"

#include "engine/object/ObjectRegistry.h"
#include "engine/reflect/TypeOf.h"

namespace lk {

Object::Object() : id_(ObjectRegistry::instance().add(this)) {}

Object::Object(std::string name)
    : id_(ObjectRegistry::instance().add(this)), name_(std::move(name)) {}

Object::~Object() {
    ObjectRegistry::instance().remove(id_);
}

const RecordDesc& Object::staticClass() {
    return classOf<Object>();
}

const RecordDesc& Object::classDesc() const {
    return staticClass();
}

} // namespace lk
