#pragma once
// What the shell asks of each sub-editor (the level panel, roads, and later scenery, tower beds
// and waves): rebuild the view from the level record after a read, and write its share of the
// record back before a save.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumenkite {

class MapDataEdit;

// The parts of a level record, as bits: which a sub-editor writes when saving.
enum LevelPart : std::uint32_t {
    kLevelStartSp = 1u << 0,
    kLevelRoads = 1u << 1,
    kLevelSceneNodes = 1u << 2,
    kLevelMonsters = 1u << 3,
};

class MapSubEditor : public lk::Behaviour {
    LK_CLASS(MapSubEditor, lk::Behaviour)
public:
    lk::Handle<MapDataEdit> mMapDataEdit;

    // Stores the shell (the shell sets mMapDataEdit directly for some sub-editors instead).
    virtual void Init(MapDataEdit* mapdata);
    // Throws away what the sub-editor shows and rebuilds it from the shell's mCurLevelData.
    virtual void UpdateData() = 0;
    // Writes the sub-editor's share into mCurLevelData; false when a field cannot be read (a
    // format error, logged), which stops the save.
    virtual bool SaveData() = 0;
    // The LevelPart bits SaveData writes; the shell keeps the others as they were read.
    virtual std::uint32_t Writes() const = 0;
    // Files of the project changed on disk (asset paths, "Assets/..."), as `lumenkite edit
    // --watch` sees them; pictures already shown have their new content by then. A sub-editor
    // that lists files (a palette) looks at its folder again.
    virtual void AssetsChanged(const std::vector<std::string>& assetPaths) { (void)assetPaths; }

    MapDataEdit* Shell() const;

    // Defined beside the shell, whose class the field names.
    static void describe(lk::TypeBuilder<MapSubEditor>& t);
};

} // namespace lumenkite
