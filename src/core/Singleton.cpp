/*
 * Writes the error lines for the ways Singleton<T>::Instance can fail to produce an object. A
 * constructor that threw is described from the exception in flight, while a re-entered one gets
 * fixed text because nothing has been thrown. Both then share one message format.
 */
#include "core/Singleton.h"

#include "engine/log/Log.h"

#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace lumenkite::detail {

namespace {

std::string demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it has to be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// The exception in flight as "<type>: <message>", the full text the error line carries.
std::string describeCurrentException() {
    std::type_info* type = abi::__cxa_current_exception_type();
    std::string text = type != nullptr ? demangle(type->name()) : std::string("unknown exception");
    try {
        // Rethrowing is how the handlers below get at the exception object. With no exception in
        // flight this would call std::terminate. Exceptions outside std::exception keep just their
        // type name.
        throw;
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
    }
    return text;
}

void reportCreationFailed(std::string_view typeName, std::string_view failure) {
    lk::log::error("游戏内部错误。单例 Singleton<{}> 创建失败：{}", typeName, failure);
}

} // namespace

void reportSingletonNotConstructible(std::string_view typeName) {
    lk::log::error("单例 Singleton<{}> 类中没有定义 private 或 protected 构造函数，单例创建失败!",
                   typeName);
}

void reportSingletonCreationFailed(std::string_view typeName) {
    reportCreationFailed(typeName, describeCurrentException());
}

void reportSingletonReentered(std::string_view typeName) {
    reportCreationFailed(typeName, "Instance was used by the constructor of the instance");
}

} // namespace lumenkite::detail
