#include "editor/MapSubEditor.h"

#include "editor/MapDataEdit.h"

namespace lumenkite {

void MapSubEditor::Init(MapDataEdit* mapdata) {
    mMapDataEdit = mapdata;
}

MapDataEdit* MapSubEditor::Shell() const {
    return mMapDataEdit.get();
}

void MapSubEditor::RecordInShell(EditorHistory::Step step) {
    if (MapDataEdit* shell = Shell()) {
        shell->History().Record(std::move(step));
    }
}

void MapSubEditor::describe(lk::TypeBuilder<MapSubEditor>& t) {
    t.field("mMapDataEdit", &MapSubEditor::mMapDataEdit);
}

} // namespace lumenkite
