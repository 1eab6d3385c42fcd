#pragma once
// A data member that everybody may read and only its owning class may change.
//
// The runtime's and the event bus's state is part of their public face (tests, tools and the
// script bridge read it), but changing it from outside would break their bookkeeping: the
// module list's change counter, the current module of the init chain.

#include <utility>

namespace lumenkite {

template <class T, class Owner>
class ReadOnly {
public:
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    friend Owner;

    ReadOnly() = default;
    explicit ReadOnly(T value) : value_(std::move(value)) {}
    ReadOnly& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    T& mutate() { return value_; }

    T value_{};
};

} // namespace lumenkite
