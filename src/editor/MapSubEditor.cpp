/*
 * Gives the sub-editors one shared handle to the shell, null until Init or the shell itself sets
 * it.
 */
#include "editor/MapSubEditor.h"

#include "editor/MapDataEdit.h"

namespace lumenkite {

void MapSubEditor::Init(MapDataEdit* mapdata) {
    mMapDataEdit = mapdata;
}

MapDataEdit* MapSubEditor::Shell() const {
    return mMapDataEdit.get();
}

void MapSubEditor::describe(lk::TypeBuilder<MapSubEditor>& t) {
    t.field("mMapDataEdit", &MapSubEditor::mMapDataEdit);
}

} // namespace lumenkite
