#pragma once
// View controllers written in Lua: UIMgr makes one ScriptViewController per view record, and it
// forwards the record's Init, Open, Close and Destroy to the script functions configured for the
// view's id (UIMgr.Config in the script API, wrap_UIMgr.cpp).

#include "events/MsgValue.h"
#include "script/bridge/LuaFunction.h"
#include "ui/ViewController.h"

#include <string>
#include <string_view>

namespace lumenkite {

// The script functions of one view; each may be empty. They receive the view's root object
// (and Open the latest open request's argument).
struct ScriptViewHandlers {
    lua::LuaFunction onInit;
    lua::LuaFunction onOpen;
    lua::LuaFunction onClose;
    lua::LuaFunction onDestroy;
};

class ScriptViewController final : public ViewController {
public:
    // The functions for view `id`, replacing earlier ones.
    static void Configure(const std::string& id, ScriptViewHandlers handlers);

    void Init() override;
    void Open(const MsgValue& param) override;
    void Close() override;
    void Destroy() override;

private:
    // The handlers of the record this controller belongs to, or null.
    const ScriptViewHandlers* Handlers() const;
};

} // namespace lumenkite
