/*
 * Adds the editor's component classes to the engine's one shared class registry, so that scene
 * files can use them. The work is a plain list of add calls with no result to check. MapNodeBase
 * goes in ahead of the node classes, ImageItem among them, which derives from it. A new component
 * that scene files are to use needs its own line here.
 */
#include "editor/EditorClasses.h"

#include "editor/ImageItem.h"
#include "editor/MapBgNode.h"
#include "editor/MapBgSelect.h"
#include "editor/MapCamera.h"
#include "editor/MapDataEdit.h"
#include "editor/MapInfoPreview.h"
#include "editor/MapLevelSelect.h"
#include "editor/MapMonsterEdit.h"
#include "editor/MapPathNode.h"
#include "editor/MapRoadEdit.h"
#include "editor/MapTowerEdit.h"
#include "editor/MapTowerNode.h"
#include "editor/MapTurnItem.h"
#include "editor/MapWaveItem.h"
#include "editor/TableButton.h"
#include "engine/reflect/ClassRegistry.h"

namespace lumenkite {

void registerEditorClasses() {
    auto& registry = lk::ClassRegistry::instance();
    registry.add<MapNodeBase>();
    registry.add<MapBgNode>();
    registry.add<MapPathNode>();
    registry.add<MapTowerNode>();
    registry.add<ImageItem>();
    registry.add<MapDataEdit>();
    registry.add<MapLevelSelect>();
    registry.add<MapInfoPreview>();
    registry.add<MapBgSelect>();
    registry.add<MapRoadEdit>();
    registry.add<MapTowerEdit>();
    registry.add<MapMonsterEdit>();
    registry.add<MapTurnItem>();
    registry.add<MapWaveItem>();
    registry.add<TableButton>();
    registry.add<MapCamera>();
}

} // namespace lumenkite
