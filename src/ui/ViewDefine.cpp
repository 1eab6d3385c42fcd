/*
 * Gives UIMgr::Init an empty table, so no view can open yet.
 */
#include "ui/ViewDefine.h"

namespace lumenkite {

ViewConfigTable ViewDefine::ReadViewConfig() {
    return {};
}

} // namespace lumenkite
