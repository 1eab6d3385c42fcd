// AssetUpdater for scripts: an update screen checks for new content and downloads it.
//
//   AssetUpdater.CheckUpdate(function(code, bytes) ... end)   -- code 0: none (ErrorCode)
//   AssetUpdater.DownloadUpdate(function(progress) ... end)   -- once per frame, up to 1

#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaFunction.h"
#include "script/wrap/ScriptApi.h"
#include "update/AssetUpdater.h"

namespace lumenkite {

void bindAssetUpdater(lua_State* L) {
    lua::TableBinder(L, "AssetUpdater")
        .function("CheckUpdate",
                  [](lua::LuaFunction callback) {
                      AssetUpdater::CheckUpdate([callback](std::int32_t code, std::int64_t size) {
                          callback.call(code, size);
                      });
                  })
        .function("DownloadUpdate", [](lua::LuaFunction callback) {
            AssetUpdater::DownloadUpdate([callback](float progress) { callback.call(progress); });
        });
}

} // namespace lumenkite
