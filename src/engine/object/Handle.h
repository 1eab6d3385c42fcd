#pragma once
// A weak reference to an engine object. It never owns the object and never dangles: once the
// object is destroyed every handle to it reads as absent.

#include "engine/object/Object.h"
#include "engine/object/ObjectRegistry.h"

#include <type_traits>

namespace lk {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : kNoObject) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const {
        // Checked here rather than on the class, so a type may hold handles to its own kind.
        static_assert(std::is_base_of_v<Object, T>, "Handle<T> needs an engine object type");
        return static_cast<T*>(ObjectRegistry::instance().find(id_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    void reset() { id_ = kNoObject; }

    // Handles compare by the object they were made for, alive or not.
    bool operator==(const Handle& other) const { return id_ == other.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    ObjectId id_ = kNoObject;
};

} // namespace lk
