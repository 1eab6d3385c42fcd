#pragma once
// A scenery item on the map (theme, plot, decoration), or a cell of a scenery palette.

#include "editor/LevelData.h"
#include "editor/MapNodeBase.h"

#include <string>

namespace lumenkite {

class ImageItem : public MapNodeBase {
    LK_CLASS(ImageItem, MapNodeBase)
public:
    // The map area items are kept in while dragged, in world units.
    static constexpr float kMapHalfWidth = 594;
    static constexpr float kMapHalfHeight = 960;

    std::string mSpritePath;
    SceneNodeType mType = SceneNodeType::None;
    bool CanDrag = true;
    std::function<void(ImageItem*)> ClickCallBack;
    std::function<void(ImageItem*)> ClickUpCallBack;
    std::function<void(ImageItem*)> ClickDownCallBack;
    std::function<void(ImageItem*)> DragCallBack; // never raised
    std::function<void(ImageItem*)> DragEndCallBack;
    lk::Handle<lk::Transform> mAffiliate; // not used

    void awake() override;
    void OnClick(lk::PointerEventData& data);
    void OnClickDown(lk::PointerEventData& data);
    void OnClickUp(lk::PointerEventData& data);
    // Follows the pointer at depth 0 inside the map area, when CanDrag.
    void OnDrag(lk::PointerEventData& data);
    void OnDragEnd(lk::PointerEventData& data);
    void ChangeSprite(std::shared_ptr<lk::Sprite> newSprite);

    static void describe(lk::TypeBuilder<ImageItem>& t) {
        t.field("mSpritePath", &ImageItem::mSpritePath)
            .field("mType", &ImageItem::mType)
            .field("CanDrag", &ImageItem::CanDrag)
            .field("mAffiliate", &ImageItem::mAffiliate);
    }
};

} // namespace lumenkite
