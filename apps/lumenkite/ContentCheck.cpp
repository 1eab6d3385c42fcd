/*
 * Picks a check by file extension and, for JSON, by folder: scripts are compiled, level files are
 * read as levels, and other JSON is just parsed. An empty list means nothing stops the pack, which
 * is also the answer for file types without a check. Level rules are tried after a level has been
 * read, and their findings go to the separate warnings list.
 */
#include "ContentCheck.h"

#include "LevelChecks.h"
#include "editor/LevelFile.h"
#include "engine/text/JsonDocument.h"
#include "resources/AssetUtility.h"

#include <cstdio>
#include <lua.hpp>
#include <memory>

namespace lumenkite {

namespace {

// Folds ASCII capitals of the text alone, so the suffix must be given in lower case: "Main.LUA"
// matches ".lua".
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Compiled as the game's loader compiles it, never run. Lua's message already reads
// "path:line: what" for the chunk name "@path".
std::vector<std::string> checkLua(const std::string& assetPath, std::string_view bytes) {
    std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), &lua_close);
    if (!lua) {
        return {assetPath + ": Lua could not start to check it"};
    }
    const std::string chunkName = "@" + assetPath;
    // Mode "t" accepts source text and refuses precompiled chunks. Loading leaves either the
    // compiled chunk or the error message on the stack; the chunk is not called.
    if (luaL_loadbufferx(lua.get(), bytes.data(), bytes.size(), chunkName.c_str(), "t") == LUA_OK) {
        return {};
    }
    // The message belongs to the Lua state, so it is copied into a string before the state closes
    // on return.
    const char* message = lua_tostring(lua.get(), -1);
    return {message != nullptr ? std::string(message) : assetPath + ": does not compile"};
}

// The record reader says "... at line 1, column 14 (path: mLevelId)"; the problem then reads
// "path:1:14: ... (path: mLevelId)".
std::string located(const std::string& assetPath, const std::string& message) {
    const std::size_t at = message.find(" at line ");
    unsigned line = 0;
    unsigned column = 0;
    int used = 0;
    if (at != std::string::npos &&
        std::sscanf(message.c_str() + at, " at line %u, column %u%n", &line, &column, &used) == 2) {
        return assetPath + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
               message.substr(0, at) + message.substr(at + static_cast<std::size_t>(used));
    }
    return assetPath + ": " + message;
}

} // namespace

std::vector<std::string> checkContentFile(const std::string& assetPath, std::string_view bytes,
                                          std::vector<std::string>* warnings) {
    if (endsWithIgnoringCase(assetPath, ".lua")) {
        return checkLua(assetPath, bytes);
    }
    if (!endsWithIgnoringCase(assetPath, ".json")) {
        return {};
    }
    // The prefix test is case-sensitive, unlike the extension test; a level outside this folder is
    // parsed as plain JSON.
    if (assetPath.starts_with(AssetUtility::LevelData)) {
        lk::Result<LevelData> level = LevelFile::Parse(bytes);
        if (!level) {
            return {located(assetPath, level.error())};
        }
        if (warnings != nullptr) {
            std::vector<std::string> found = levelRuleLines(assetPath, assetPath, *level);
            warnings->insert(warnings->end(), found.begin(), found.end());
        }
        return {};
    }
    lk::Result<nlohmann::json> json = lk::parseJsonDocument(bytes, assetPath);
    if (!json) {
        return {json.error()};
    }
    return {};
}

} // namespace lumenkite
