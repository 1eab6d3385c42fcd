#pragma once
// An event-bus callback: something to call with an argument array, made of a target and an
// operation. Two callbacks are equal when their targets and operations are the same, even when
// they were made separately, so a subscriber can unsubscribe with a freshly made callback:
//
//   - a member function:   MsgCallback(this, &LocalizedText::OnLanguageChanged)
//                          target = the object, operation = the member function;
//   - a free function:     MsgCallback(&onSceneLoaded)       operation = the function;
//   - a function object:   MsgCallback([](const MsgParams* p) { ... })
//                          one without state (a lambda without captures) is the same operation
//                          wherever it is made from the same type; one with state (captures) is
//                          an operation of its own, shared by the copies of this callback;
//   - a bridged callable:  MsgCallback::WithIdentity(interpreter, scriptFunction, invoke)
//                          the caller names target and operation (the script bridge uses the
//                          interpreter and the script function's identity).
//
// A member function of an engine object (a component) is called only while the object exists:
// once the object is destroyed, calling the callback does nothing. Any other target must outlive
// its subscriptions (unsubscribe in its destructor).

#include "engine/object/ObjectRegistry.h"
#include "events/MsgValue.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

namespace lumenkite {

class MsgCallback {
public:
    using Function = void (*)(const MsgParams*);

    MsgCallback() = default;
    MsgCallback(std::nullptr_t) {}

    // A member function of `target`'s class or of one of its bases.
    template <class T, class C>
    requires std::derived_from<T, C> MsgCallback(T* target, void (C::*method)(const MsgParams*)) {
        bindMember(static_cast<C*>(target), method);
    }
    template <class T, class C>
    requires std::derived_from<T, C> MsgCallback(const T* target,
                                                 void (C::*method)(const MsgParams*) const) {
        bindMember(const_cast<C*>(static_cast<const C*>(target)), method);
    }

    MsgCallback(Function function) {
        if (function != nullptr) {
            setOperation(&kFunctionTag, function);
            setDirect(&callFunctionDirect, reinterpret_cast<void*>(function));
        }
    }

    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, MsgCallback> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> &&
             std::invocable<std::remove_cvref_t<F>&, const MsgParams*>) MsgCallback(F&& function) {
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_empty_v<Fn> && std::is_default_constructible_v<Fn>) {
            kind_ = &kTypeTag<Fn>;
            // Any address will do: the call ignores it.
            setDirect(&callStatelessDirect<Fn>, const_cast<char*>(&kTypeTag<Fn>));
        } else {
            state_ = std::make_shared<Fn>(std::forward<F>(function));
            setOperation(&kStatefulTag, state_.get());
            setDirect(&callStatefulDirect<Fn>, state_.get());
        }
    }

    // A callable whose identity the caller gives: equal to every other callback made with the
    // same target and operation.
    static MsgCallback WithIdentity(const void* target, const void* operation,
                                    std::function<void(const MsgParams*)> invoke) {
        MsgCallback cb;
        if (invoke) {
            cb.state_ = std::make_shared<std::function<void(const MsgParams*)>>(std::move(invoke));
            cb.target_ = const_cast<void*>(target);
            cb.setOperation(&kIdentityTag, operation);
            cb.setDirect(&callStatefulDirect<std::function<void(const MsgParams*)>>,
                         cb.state_.get());
        }
        return cb;
    }

    void operator()(const MsgParams* param) const {
        if (thunk_ != nullptr) {
            thunk_(*this, param);
        }
    }
    // The call for a callback known to be set (one a list holds). Most kinds of callback are
    // one indirect call away from their code; a member function of an engine object goes
    // through its thunk, which checks that the object still exists. (Clang's check of the
    // called function's type cannot know the member function stands behind the plain pointer.)
#if defined(__clang__)
    [[clang::no_sanitize("function")]]
#endif
    void
    callSet(const MsgParams* param) const {
        if (direct_ != nullptr) {
            direct_(self_, param);
        } else {
            thunk_(*this, param);
        }
    }

    explicit operator bool() const {
        return thunk_ != nullptr;
    }
    const void* target() const {
        return target_;
    }

    bool operator==(const MsgCallback& other) const {
        return kind_ == other.kind_ && target_ == other.target_ &&
               std::memcmp(operation_, other.operation_, sizeof operation_) == 0;
    }

private:
    using Thunk = void (*)(const MsgCallback&, const MsgParams*);

    template <class T>
    static inline const char kTypeTag = 0;
    static inline const char kFunctionTag = 0;
    static inline const char kStatefulTag = 0;
    static inline const char kIdentityTag = 0;

    template <class C, class Method>
    void bindMember(C* target, Method method) {
        if (target == nullptr || method == nullptr) {
            return;
        }
        target_ = target;
        setOperation(&kTypeTag<Method>, method);
        if constexpr (std::is_base_of_v<lk::Object, C>) {
            objectId_ = static_cast<const lk::Object*>(target)->id();
            thunk_ = &callObjectMember<C, Method>;
        } else {
            thunk_ = &callMember<C, Method>;
            if (const DirectMember resolved = ResolveMember(target, method); resolved.call) {
                setDirect(resolved.call, resolved.self);
            }
        }
    }

    // A member function that is not virtual, resolved to the plain function and the adjusted
    // object it is called with, so a publication calls it at once instead of through the
    // member-function pointer's own dispatch (its virtual check and object adjustment). This
    // reads the pointer's representation in the x86-64 C++ ABI that GCC and Clang follow there:
    // a function address (even) or a virtual-table offset plus one (odd), then the adjustment
    // to the object; a member function is called like a plain function whose first argument is
    // the object. A virtual one stays with its dispatch, which finds the override of the
    // object's type at each call; elsewhere every member function does.
    struct DirectMember {
        void (*call)(void*, const MsgParams*) = nullptr;
        void* self = nullptr;
    };
    template <class C, class Method>
    static DirectMember ResolveMember([[maybe_unused]] C* target, [[maybe_unused]] Method method) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
        static_assert(sizeof(Method) == 2 * sizeof(std::uintptr_t));
        std::uintptr_t words[2];
        std::memcpy(words, &method, sizeof words);
        const std::uintptr_t function = words[0];
        const auto adjustment = static_cast<std::ptrdiff_t>(words[1]);
        if ((function & 1U) == 0) {
            return {reinterpret_cast<void (*)(void*, const MsgParams*)>(function),
                    reinterpret_cast<char*>(target) + adjustment};
        }
#endif
        return {};
    }

    // The kinds with a direct form have no thunk of their own: theirs calls the direct form.
    void setDirect(void (*call)(void*, const MsgParams*), void* self) {
        direct_ = call;
        self_ = self;
        thunk_ = &callDirect;
    }

    template <class Op>
    void setOperation(const void* kind, Op op) {
        static_assert(sizeof(Op) <= sizeof(operation_));
        kind_ = kind;
        std::memcpy(operation_, &op, sizeof op);
    }

    template <class Op>
    Op operation() const {
        Op op;
        std::memcpy(&op, operation_, sizeof op);
        return op;
    }

#if defined(__clang__)
    [[clang::no_sanitize("function")]] // as callSet
#endif
    static void
    callDirect(const MsgCallback& cb, const MsgParams* param) {
        cb.direct_(cb.self_, param);
    }
    template <class C, class Method>
    static void callMember(const MsgCallback& cb, const MsgParams* param) {
        (static_cast<C*>(cb.target_)->*cb.operation<Method>())(param);
    }
    template <class C, class Method>
    static void callObjectMember(const MsgCallback& cb, const MsgParams* param) {
        if (lk::ObjectRegistry::instance().find(cb.objectId_) != nullptr) {
            callMember<C, Method>(cb, param);
        }
    }
    static void callFunctionDirect(void* function, const MsgParams* param) {
        reinterpret_cast<Function>(function)(param);
    }
    template <class Fn>
    static void callStatelessDirect(void*, const MsgParams* param) {
        Fn{}(param);
    }
    template <class Fn>
    static void callStatefulDirect(void* state, const MsgParams* param) {
        (*static_cast<Fn*>(state))(param);
    }

    // The fast form of the call, when the kind of callback has one: direct_(self_, param).
    void (*direct_)(void*, const MsgParams*) = nullptr;
    void* self_ = nullptr;
    Thunk thunk_ = nullptr;
    // What kind of operation this is (which member function type, function, state or given
    // identity); part of the identity, so operations of different kinds never compare equal.
    const void* kind_ = nullptr;
    void* target_ = nullptr;
    // The member function or function pointer, or the address that identifies the operation.
    alignas(void*) unsigned char operation_[2 * sizeof(void*)] = {};
    lk::ObjectId objectId_ = lk::kNoObject;
    std::shared_ptr<void> state_;
};

} // namespace lumenkite
