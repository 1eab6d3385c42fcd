#pragma once
// The logging facade of the game code. It is silent in the shipped configuration: every
// operation returns at once and evaluates nothing beyond its arguments. Code that must be heard
// writes to the engine log (engine/log/Log.h) directly.

#include <string_view>

namespace lumenkite {

class Debuger {
public:
    Debuger() = delete;

    static void Log(std::string_view /*info*/) {}
    template <class... Args>
    static void LogFormat(std::string_view /*info*/, const Args&... /*param*/) {}
    template <class... Args>
    static void AssertFormat(bool /*condition*/, std::string_view /*format*/,
                             const Args&... /*args*/) {}
    static void LogError(std::string_view /*info*/) {}
    template <class... Args>
    static void LogErrorFormat(std::string_view /*info*/, const Args&... /*args*/) {}
    static void LogWarning(std::string_view /*info*/) {}
};

} // namespace lumenkite
