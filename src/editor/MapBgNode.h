#pragma once
// A cell of the map grid: the target that roads, tower beds and plots snap to. The shell makes
// 90 of them, named by their index 1 to 90.

#include "editor/MapNodeBase.h"
#include "engine/assets/Sprite.h"

#include <memory>
#include <string>

namespace lumenkite {

class MapBgNode : public MapNodeBase {
    LK_CLASS(MapBgNode, MapNodeBase)
public:
    std::int32_t mIndex = 0;
    std::string mSpritePath;
    std::function<void(MapBgNode*)> OnClickCallBack;
    // Gate of OnClickCallBack.
    bool CanSelect = false;
    // The picture's remembered base colour and picture.
    lk::Color mOrialColor = lk::Color::white();
    std::shared_ptr<lk::Sprite> mOrialSprite;

    void awake() override;
    // Names the cell's object by its index.
    void Init();
    void OnClick(lk::PointerEventData& data);
    // With a picture: shows it at alpha 1; without: the remembered picture at alpha 0.2. The
    // colour that results becomes the remembered one.
    void ChangeBg(std::shared_ptr<lk::Sprite> newSprite);
    // Yellow at the remembered alpha, or the remembered colour.
    void SetSelect(bool isSelect);

    static void describe(lk::TypeBuilder<MapBgNode>& t) {
        t.field("mIndex", &MapBgNode::mIndex)
            .field("mSpritePath", &MapBgNode::mSpritePath)
            .field("CanSelect", &MapBgNode::CanSelect);
    }
};

} // namespace lumenkite
