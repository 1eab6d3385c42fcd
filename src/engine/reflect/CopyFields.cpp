/*
 * Copies values by walking their type descriptions, going down through lists and records so that
 * an object reference at any depth can be remapped. Other kinds are copied by the type's own
 * assignment.
 */
#include "engine/reflect/CopyFields.h"

namespace lk {

void copyValue(const TypeDesc& type, void* dst, const void* src, const RefRemap* remap) {
    switch (type.kind) {
    case ValueKind::List: {
        std::size_t n = type.list.size(src);
        // Resizing first gives every index below n a place in dst and drops surplus old items.
        type.list.resize(dst, n);
        const TypeDesc& element = type.element();
        for (std::size_t i = 0; i < n; ++i) {
            copyValue(element, type.list.at(dst, i), type.list.at(const_cast<void*>(src), i),
                      remap);
        }
        return;
    }
    case ValueKind::Record: {
        const RecordDesc& record = type.record();
        for (const FieldDesc& f : record.fields) {
            copyValue(f.type(), f.in(dst), f.in(src), remap);
        }
        return;
    }
    case ValueKind::ObjectRef:
        if (remap != nullptr) {
            // The copy refers to the same class, so the remapped target always fits.
            type.ref.set(dst, (*remap)(type.ref.get(src)));
            return;
        }
        type.assign(dst, src);
        return;
    default:
        type.assign(dst, src);
        return;
    }
}

// Parent levels are copied first, by recursion up the base chain. Each level gets its own pointer
// from fromObject, because its fields are reached from that class's view of the object.
void copyFields(const RecordDesc& cls, Object& dst, const Object& src, const RefRemap* remap) {
    if (cls.base != nullptr) {
        copyFields(*cls.base, dst, src, remap);
    }
    if (cls.fields.empty()) {
        return;
    }
    void* to = cls.fromObject(&dst);
    const void* from = cls.fromObject(const_cast<Object*>(&src));
    for (const FieldDesc& f : cls.fields) {
        copyValue(f.type(), f.in(to), f.in(from), remap);
    }
}

} // namespace lk
