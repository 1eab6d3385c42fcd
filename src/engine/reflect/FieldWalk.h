#pragma once
// Walking the serialized fields of a class instance, parent class fields first.

#include "engine/object/Object.h"
#include "engine/reflect/TypeDesc.h"

namespace lk {

// Calls fn(const FieldDesc&, void* fieldAddress) for every field of `object` as an instance of
// `cls` and its parent classes.
template <class Fn>
void forEachField(const RecordDesc& cls, Object& object, Fn&& fn) {
    if (cls.base != nullptr) {
        forEachField(*cls.base, object, fn);
    }
    if (cls.fields.empty()) {
        return;
    }
    void* self = cls.fromObject(&object);
    for (const FieldDesc& f : cls.fields) {
        fn(f, f.in(self));
    }
}

// The same for a plain record at `record`.
template <class Fn>
void forEachField(const RecordDesc& desc, void* record, Fn&& fn) {
    for (const FieldDesc& f : desc.fields) {
        fn(f, f.in(record));
    }
}

} // namespace lk
