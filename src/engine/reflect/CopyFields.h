#pragma once
// Copying serialized field values from one instance to another.

#include "engine/object/Object.h"
#include "engine/reflect/TypeDesc.h"

#include <unordered_map>

namespace lk {

// Maps objects of a copied hierarchy to their copies; references to anything else are kept.
class RefRemap {
public:
    void add(const Object& original, Object& copy) { map_[original.id()] = &copy; }
    Object* operator()(Object* target) const {
        if (target == nullptr) {
            return nullptr;
        }
        auto it = map_.find(target->id());
        return it == map_.end() ? target : it->second;
    }

private:
    std::unordered_map<ObjectId, Object*> map_;
};

// Copies one value of type `type`; object references go through `remap` when one is given.
void copyValue(const TypeDesc& type, void* dst, const void* src, const RefRemap* remap);

// Copies every serialized field of `src` into `dst`, both instances of `cls`.
void copyFields(const RecordDesc& cls, Object& dst, const Object& src, const RefRemap* remap);

} // namespace lk
