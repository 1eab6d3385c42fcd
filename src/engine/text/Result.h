#pragma once
// lk::Result<T>: a value or an error message, the one shape every engine service of this folder
// family (text, filesystem, prefs, app) uses for operations that can fail on outside input.
//
//   lk::Result<std::string> r = lk::readFile(path);
//   if (!r) lk::log::warning("{}", r.error());
//   else use(*r);
//
// Accessing value() of a failed result (or error() of a successful one) is a programming error;
// it throws std::bad_variant_access rather than reading garbage (Result<void>::error() of a
// success is empty).

#include <string>
#include <utility>
#include <variant>

namespace lk {

// The error alternative; construct it explicitly so it never converts from a value by accident.
struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <class U>
    T valueOr(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)), failed_(true) {}

    bool ok() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return ok(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

inline Error makeError(std::string message) {
    return Error{std::move(message)};
}

} // namespace lk
