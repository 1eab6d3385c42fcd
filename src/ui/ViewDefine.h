#pragma once
// The view configuration table: view id (the simple name of the view type) → configuration.

#include "ui/ViewConfig.h"

#include <map>
#include <string>

namespace lumenkite {

using ViewConfigTable = std::map<std::string, ViewConfig, std::less<>>;

class ViewDefine {
public:
    ViewDefine() = delete;

    // The views this game configures. None are configured yet: a game adds its views here, or
    // fills UIMgr::mViewConfigDic after Init.
    static ViewConfigTable ReadViewConfig();
};

} // namespace lumenkite
