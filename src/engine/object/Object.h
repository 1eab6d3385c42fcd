#pragma once
// The root of every engine object: scene objects, components and assets.

#include "engine/object/ObjectId.h"

#include <string>

namespace lk {

struct RecordDesc;

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }

    // The reflected class of this object (overridden by LK_CLASS).
    virtual const RecordDesc& classDesc() const;
    static const RecordDesc& staticClass();

    // True once destruction has been requested; the object still exists until the end of the
    // frame, but gets no more per-frame calls.
    bool isDestroying() const { return destroying_; }

protected:
    void markDestroying() { destroying_ = true; }

private:
    friend class Player;

    ObjectId id_;
    std::string name_;
    bool destroying_ = false;
};

// Whether `object` is an instance of T (dynamic type test).
template <class T>
T* as(Object* object) {
    return dynamic_cast<T*>(object);
}

} // namespace lk
