#pragma once
// A process-wide instance created on first access and kept for the whole process.
//
// A singleton class derives from Singleton<Self>, declares its parameterless constructor private
// (or protected) and names the base a friend, so that Instance is the only code that creates it:
//
//     class LuaMgr : public SubModule<LuaMgr> {
//         friend class Singleton<LuaMgr>;
//         LuaMgr();
//     };
//
// A public parameterless constructor is refused at build time. A class whose constructor the base
// cannot reach (no friend declaration, or no parameterless constructor) builds, but every access
// logs the "no private or protected constructor" error and yields null. A constructor that
// throws is logged with the failure's text; nothing is kept, so the next access tries again.
// Main thread only: creation takes no lock.

#include "core/TypeName.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace lumenkite {

namespace detail {
void reportSingletonNotConstructible(std::string_view typeName);
// Called from inside a catch handler: reports the exception in flight.
void reportSingletonCreationFailed(std::string_view typeName);
void reportSingletonReentered(std::string_view typeName);
} // namespace detail

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The instance, created on first access; null when creation failed (already logged).
    static T* Instance();
    // The instance when it has been created, else null; never creates one.
    static T* ExistingInstance() { return instance; }

    // For tests only: destroys the instance so that the next access creates a fresh one. The
    // product never calls this; its singletons live as long as the process.
    static void ResetForTesting() {
        delete instance;
        instance = nullptr;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* instance = nullptr;
    static inline bool creating = false;
};

template <class T>
T* Singleton<T>::Instance() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    static_assert(!std::is_default_constructible_v<T>,
                  "a singleton's parameterless constructor must be private or protected, with "
                  "'friend class Singleton<T>;' so that only Instance creates it");
    if (instance != nullptr) {
        return instance;
    }
    constexpr std::string_view name = SimpleTypeName<T>();
    // Checked here, where the friend declaration grants access to the private constructor.
    if constexpr (requires { new T(); }) {
        if (creating) {
            // The constructor asked for its own instance: there is none yet, and creating a
            // second one would recurse without end.
            detail::reportSingletonReentered(name);
            return nullptr;
        }
        creating = true;
        try {
            instance = new T();
        } catch (...) {
            creating = false;
            detail::reportSingletonCreationFailed(name);
            return nullptr;
        }
        creating = false;
        return instance;
    } else {
        detail::reportSingletonNotConstructible(name);
        return nullptr;
    }
}

} // namespace lumenkite
