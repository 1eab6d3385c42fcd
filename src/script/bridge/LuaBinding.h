#pragma once
// Binding C++ to Lua: functions, member functions, properties and classes with inheritance.
//
//     ClassBinder<lk::Transform>(L, "lk.Transform")
//         .base<lk::Component>()
//         .property("localPosition", &lk::Transform::localPosition,
//         &lk::Transform::setLocalPosition) .method("setParent", &lk::Transform::setParent);
//     TableBinder(L, "LuaMgr").function("IsNull", &LuaApi::IsNull);
//
// A bound callable reads its arguments with LuaValue<Arg>::get (a wrong argument raises a Lua
// error naming its position), calls the C++ code, and pushes its result with LuaValue<R>::push.
// A C++ exception becomes a Lua error with its message. Members of an engine object are called
// only while the object exists: on a destroyed one they raise "<Class>.<member>: the object is
// destroyed".

#include "script/bridge/LuaFunction.h"
#include "script/bridge/LuaObjects.h"

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lumenkite::lua {

namespace detail {

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R(A...)> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};

template <class R, class F, class Tuple, std::size_t... I>
int invokeWith(lua_State* L, F& f, int first, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(getArgument<std::tuple_element_t<I, Tuple>>(L, first + static_cast<int>(I))...);
        return 0;
    } else {
        pushValue(
            L, f(getArgument<std::tuple_element_t<I, Tuple>>(L, first + static_cast<int>(I))...));
        return 1;
    }
}

// A callable kept in a userdata upvalue of its C closure.
template <class F>
struct Callable {
    F f;
    std::string name;
};

template <class F>
int gcCallable(lua_State* L) {
    static_cast<Callable<F>*>(lua_touserdata(L, 1))->~Callable<F>();
    return 0;
}

template <class F>
int callCallable(lua_State* L) {
    auto* callable = static_cast<Callable<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
    return protect(L, [&] {
        using Sig = Signature<F>;
        using Args = typename Sig::Args;
        try {
            return invokeWith<typename Sig::Result, F, Args>(
                L, callable->f, 1, std::make_index_sequence<std::tuple_size_v<Args>>{});
        } catch (const ArgumentError& e) {
            throw std::invalid_argument(callable->name + ": " + e.what());
        }
    });
}

} // namespace detail

// Pushes `f` (any callable, function pointer or lambda) as a Lua function named `name` in
// messages.
template <class F>
void pushFunction(lua_State* L, std::string name, F f) {
    using Fn = std::decay_t<F>;
    void* memory = lua_newuserdatauv(L, sizeof(detail::Callable<Fn>), 0);
    new (memory) detail::Callable<Fn>{std::move(f), std::move(name)};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &detail::gcCallable<Fn>);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &detail::callCallable<Fn>, 1);
}

// Self for members: a live engine object of class T, or a bound value (value types).
template <class T>
T& selfAt(lua_State* L, int index, const std::string& member) {
    if constexpr (std::is_base_of_v<lk::Object, T>) {
        Box* box = boxAt(L, index);
        if (box == nullptr) {
            throw std::invalid_argument(member + ": called on " + typeNameAt(L, index) +
                                        " (use ':' to call a member)");
        }
        lk::Object* object = box->object();
        if (object == nullptr) {
            throw std::invalid_argument(member + ": the object is destroyed");
        }
        T* self = dynamic_cast<T*>(object);
        if (self == nullptr) {
            throw std::invalid_argument(member + ": called on a " + box->cls().luaName);
        }
        return *self;
    } else {
        try {
            if constexpr (IsBoundValue<T>::value) {
                return BoundValue<T>::ref(L, index);
            } else {
                T* self = LuaValue<T*>::get(L, index);
                if (self == nullptr) {
                    throw ArgumentError(index, "nil");
                }
                return *self;
            }
        } catch (const ArgumentError&) {
            throw std::invalid_argument(member + ": called on " + typeNameAt(L, index) +
                                        " (use ':' to call a member)");
        }
    }
}

// The global table at a dotted path ("lk", "lk.Ease"), made when missing; pushed.
void pushGlobalTable(lua_State* L, const std::string& path);

// Static functions and constants in a global table ("LuaMgr", "lk.Time").
class TableBinder {
public:
    TableBinder(lua_State* L, std::string path);
    ~TableBinder();
    TableBinder(const TableBinder&) = delete;
    TableBinder& operator=(const TableBinder&) = delete;

    template <class F>
    TableBinder& function(const char* name, F f) {
        pushFunction(L_, path_ + "." + name, std::move(f));
        lua_setfield(L_, table_, name);
        return *this;
    }
    // A function that works on the Lua stack itself.
    TableBinder& raw(const char* name, lua_CFunction f) {
        lua_pushcfunction(L_, f);
        lua_setfield(L_, table_, name);
        return *this;
    }
    template <class V>
    TableBinder& constant(const char* name, V value) {
        pushValue(L_, value);
        lua_setfield(L_, table_, name);
        return *this;
    }
    // A read-only static property (`lk.Time.deltaTime`): `get` takes no argument.
    template <class G>
    TableBinder& getter(const char* name, G get) {
        pushFunction(L_, path_ + "." + name, std::move(get));
        addAccessor("__getters", name);
        return *this;
    }
    // A static property that scripts may also assign (`lk.Time.timeScale = 0`).
    template <class G, class S>
    TableBinder& property(const char* name, G get, S set) {
        getter(name, std::move(get));
        pushFunction(L_, path_ + "." + name, std::move(set));
        addAccessor("__setters", name);
        return *this;
    }

private:
    // Stores the function on top of the stack as `name` in the accessor table `kind` of the
    // table's metatable (made on first use); pops it.
    void addAccessor(const char* kind, const char* name);

    lua_State* L_;
    std::string path_;
    int table_;
};

// A C++ class: its metatable (members) and its global table (static functions).
template <class T>
class ClassBinder {
public:
    ClassBinder(lua_State* L, std::string luaName) : L_(L), statics_(L, luaName) {
        BoundClass& cls = classOf<T>();
        cls.luaName = std::move(luaName);
        if constexpr (requires { T::staticClass(); }) {
            registerEngineClass(T::staticClass(), cls);
        }
    }

    template <class B>
    ClassBinder& base() {
        static_assert(std::is_base_of_v<B, T>);
        classOf<T>().base = &classOf<B>();
        pushMetatable();
        pushClassMetatable(L_, classOf<B>());
        lua_setfield(L_, -2, "__base");
        lua_pop(L_, 1);
        return *this;
    }

    // A member function (or a callable whose first parameter is T&).
    template <class F>
    ClassBinder& method(const char* name, F f) {
        addToTable("__methods", name, wrapMember(name, std::move(f)));
        return *this;
    }
    // A member written against the Lua stack itself (self at index 1), for arguments that may
    // be of several kinds.
    ClassBinder& rawMethod(const char* name, lua_CFunction f) {
        pushMetatable();
        lua_getfield(L_, -1, "__methods");
        lua_pushcfunction(L_, f);
        lua_setfield(L_, -2, name);
        lua_pop(L_, 2);
        return *this;
    }
    // A read-only property; `get` is a member function or a callable taking const T&.
    template <class G>
    ClassBinder& getter(const char* name, G get) {
        addToTable("__getters", name, wrapMember(name, std::move(get)));
        return *this;
    }
    template <class G, class S>
    ClassBinder& property(const char* name, G get, S set) {
        getter(name, std::move(get));
        addToTable("__setters", name, wrapMember(name, std::move(set)));
        return *this;
    }
    // A data member, read and written.
    template <class V>
    ClassBinder& field(const char* name, V T::*member) {
        return property(
            name, [member](const T& self) -> V { return self.*member; },
            [member](T& self, V value) { self.*member = std::move(value); });
    }
    template <class F>
    ClassBinder& function(const char* name, F f) {
        statics_.function(name, std::move(f));
        return *this;
    }
    template <class V>
    ClassBinder& constant(const char* name, V value) {
        statics_.constant(name, std::move(value));
        return *this;
    }
    ClassBinder& raw(const char* name, lua_CFunction f) {
        statics_.raw(name, f);
        return *this;
    }
    // A static property of the class table (`lk.Camera.main`).
    template <class G>
    ClassBinder& staticGetter(const char* name, G get) {
        statics_.getter(name, std::move(get));
        return *this;
    }
    // A metamethod on instances ("__add", "__tostring", …), a callable taking its operands.
    template <class F>
    ClassBinder& meta(const char* name, F f) {
        pushMetatable();
        pushFunction(L_, classOf<T>().luaName + "." + name, std::move(f));
        lua_setfield(L_, -2, name);
        lua_pop(L_, 1);
        return *this;
    }

private:
    // A member pointer becomes a callable taking T& first; a callable is kept as given.
    template <class F>
    auto wrapMember(const char* name, F f) {
        std::string member = classOf<T>().luaName + "." + name;
        if constexpr (std::is_member_function_pointer_v<F>) {
            return bindSelf(member, f, std::type_identity<typename detail::Signature<F>::Args>{});
        } else {
            return bindCallable(
                member, std::move(f),
                std::type_identity<typename detail::Signature<std::decay_t<F>>::Args>{});
        }
    }
    template <class F, class... A>
    static auto bindSelf(std::string member, F f, std::type_identity<std::tuple<A...>>) {
        return [f, member](lua_State* L, A... args) -> decltype((std::declval<T&>().*f)(args...)) {
            return (selfAt<T>(L, 1, member).*f)(std::forward<A>(args)...);
        };
    }
    template <class F, class Self, class... A>
    static auto bindCallable(std::string member, F f, std::type_identity<std::tuple<Self, A...>>) {
        return [f, member](lua_State* L, A... args) -> decltype(f(std::declval<Self>(), args...)) {
            return f(selfAt<T>(L, 1, member), std::forward<A>(args)...);
        };
    }

    template <class W>
    void addToTable(const char* table, const char* name, W wrapped);

    void pushMetatable() { pushClassMetatable(L_, classOf<T>()); }

    lua_State* L_;
    TableBinder statics_;
};

// Member callables take the state first (for self) and read the rest from argument 2 on.
namespace detail {

template <class W>
struct MemberCall {
    W wrapped;
    std::string name;
};

template <class W, class R, class Tuple, std::size_t... I>
int invokeMember(lua_State* L, W& w, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        w(L, getArgument<std::tuple_element_t<I, Tuple>>(L, 2 + static_cast<int>(I))...);
        return 0;
    } else {
        pushValue(L,
                  w(L, getArgument<std::tuple_element_t<I, Tuple>>(L, 2 + static_cast<int>(I))...));
        return 1;
    }
}

template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
    using type = std::tuple<Rest...>;
};

template <class W>
int callMember(lua_State* L) {
    auto* call = static_cast<MemberCall<W>*>(lua_touserdata(L, lua_upvalueindex(1)));
    return protect(L, [&] {
        using Sig = Signature<W>;
        using Args = typename DropFirst<typename Sig::Args>::type; // without the lua_State*
        try {
            return invokeMember<W, typename Sig::Result, Args>(
                L, call->wrapped, std::make_index_sequence<std::tuple_size_v<Args>>{});
        } catch (const ArgumentError& e) {
            throw std::invalid_argument(call->name + ": " + e.what());
        }
    });
}

template <class W>
int gcMember(lua_State* L) {
    static_cast<MemberCall<W>*>(lua_touserdata(L, 1))->~MemberCall<W>();
    return 0;
}

} // namespace detail

template <class T>
template <class W>
void ClassBinder<T>::addToTable(const char* table, const char* name, W wrapped) {
    pushMetatable();
    lua_getfield(L_, -1, table);
    void* memory = lua_newuserdatauv(L_, sizeof(detail::MemberCall<W>), 0);
    new (memory) detail::MemberCall<W>{std::move(wrapped), classOf<T>().luaName + "." + name};
    lua_createtable(L_, 0, 1);
    lua_pushcfunction(L_, &detail::gcMember<W>);
    lua_setfield(L_, -2, "__gc");
    lua_setmetatable(L_, -2);
    lua_pushcclosure(L_, &detail::callMember<W>, 1);
    lua_setfield(L_, -2, name);
    lua_pop(L_, 2);
}

} // namespace lumenkite::lua
