/*
 * Holds the options and the chosen index, and builds a temporary list of toggles to choose from.
 * Changes of value pass through set(), which clamps the index, updates the caption and then raises
 * the event. show() copies the template and wires one toggle per option back to setValue() and
 * hide(). list_ marks the open state, and items_ holds handles to the toggles of that list.
 */
#include "engine/ui/widgets/Dropdown.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventData.h"

#include <algorithm>

namespace lk {

namespace {

constexpr int kListSortingOrder = 30000;

// The path of `inner` below `outer` ("" for outer itself); nothing when it is not inside.
std::optional<std::string> relativePath(const SceneObject& outer, const SceneObject& inner) {
    // Built from the inside out by walking up the parents: an item under "Viewport" in the
    // template gives "Viewport/Item". The name of the outer object is not part of the path.
    std::string path;
    for (const SceneObject* o = &inner; o != nullptr; o = o->parent()) {
        if (o == &outer) {
            return path;
        }
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    return std::nullopt;
}

SceneObject* at(SceneObject& root, const std::string& path) {
    return path.empty() ? &root : root.findChild(path);
}

} // namespace

// The index is kept, not the option it stood for: with index 2 chosen, a new set of two options
// moves the choice to 1.
void Dropdown::setOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    set(value_, true);
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        DropdownOption o;
        o.text = t;
        options_.push_back(std::move(o));
    }
    set(value_, true);
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    set(0, true);
    refreshShownValue();
}

void Dropdown::set(int v, bool notify) {
    int last = static_cast<int>(options_.size()) - 1;
    int next = last < 0 ? 0 : std::clamp(v, 0, last);
    bool changed = next != value_;
    value_ = next;
    // Runs even when the index is unchanged, since the option behind it may have new text, and
    // before the event, so listeners find the caption up to date.
    refreshShownValue();
    if (changed && notify) {
        onValueChanged.invoke(value_);
    }
}

void Dropdown::refreshShownValue() {
    // With no options value_ is 0 and still out of range, which leads to a blank caption and a
    // disabled image.
    const DropdownOption* o = value_ >= 0 && static_cast<std::size_t>(value_) < options_.size()
                                  ? &options_[static_cast<std::size_t>(value_)]
                                  : nullptr;
    if (TextLabel* caption = captionText.get()) {
        caption->setText(o != nullptr ? o->text : std::string());
    }
    if (Image* image = captionImage.get()) {
        image->setSprite(o != nullptr ? o->image : nullptr);
        image->setEnabled(o != nullptr && o->image != nullptr);
    }
}

bool Dropdown::show() {
    if (isExpanded() || !isInteractable()) {
        return isExpanded();
    }
    SceneObject* tmpl = listTemplate.get();
    Toggle* item = itemToggle.get();
    TextLabel* label = itemText.get();
    std::optional<std::string> itemPath, labelPath;
    if (tmpl != nullptr && item != nullptr && label != nullptr) {
        // The handles point into the template, so the places of item and label are noted as paths
        // and looked up again in each copy.
        itemPath = relativePath(*tmpl, *item->sceneObject());
        labelPath = relativePath(*item->sceneObject(), *label->sceneObject());
    }
    // An empty item path means the toggle is the template itself, which leaves no parent inside
    // the list to hold the rows. An empty label path is fine: the label then sits on the toggle's
    // own object.
    if (!itemPath || itemPath->empty() || !labelPath) {
        log::error("Dropdown '{}' cannot open: it needs a list template holding an item toggle "
                   "with an item label inside it",
                   sceneObject()->path());
        return false;
    }
    SceneObject* list = instantiate(*tmpl, tmpl->parent());
    list->setName(tmpl->name() + " List");
    SceneObject* itemCopy = at(*list, *itemPath);
    if (itemCopy == nullptr || itemCopy->parent() == nullptr) {
        destroyImmediate(list);
        return false;
    }
    SceneObject* itemParent = itemCopy->parent();
    // The copied item serves only as the pattern for the rows. Left inactive, it is not shown and
    // layout groups pass over it.
    itemCopy->setActive(false);
    items_.clear();
    for (std::size_t i = 0; i < options_.size(); ++i) {
        SceneObject* row = instantiate(*itemCopy, itemParent);
        row->setName("Item " + std::to_string(i) + ": " + options_[i].text);
        row->setActive(true);
        auto* toggle = row->getComponent<Toggle>();
        if (SceneObject* text = at(*row, *labelPath)) {
            if (auto* t = text->getComponent<TextLabel>()) {
                t->setText(options_[i].text);
            }
        }
        if (toggle == nullptr) {
            continue;
        }
        // Marks the current choice without raising the toggle's event, so building the list does
        // not choose anything.
        toggle->setIsOnWithoutNotify(static_cast<int>(i) == value_);
        int index = static_cast<int>(i);
        Handle<Dropdown> self(this);
        // The new toggle state is ignored, so clicking the option already chosen, which may switch
        // its toggle off, still closes the list. The handle is checked because the dropdown may be
        // gone by then.
        toggle->onValueChanged.addListener([self, index](bool) {
            if (Dropdown* d = self.get()) {
                d->setValue(index);
                d->hide();
            }
        });
        items_.emplace_back(toggle);
    }
    // The open list draws, and takes the pointer, above the rest of the UI.
    if (list->getComponent<Canvas>() == nullptr) {
        auto* over = list->addComponent<Canvas>();
        over->overrideSorting = true;
        over->sortingOrder = kListSortingOrder;
    }
    list->setActive(true);
    // isExpanded() reads this handle, so the dropdown counts as open only from here, and the
    // failure returns above leave it closed.
    list_ = list;
    return true;
}

// Also runs from inside a row toggle's own event. list_ is reset at once, so show() can open a new
// list straight after.
void Dropdown::hide() {
    if (SceneObject* list = list_.get()) {
        destroy(list);
    }
    list_ = nullptr;
    items_.clear();
}

// Toggles that no longer exist are skipped, so a position in the result matches the option index
// only while all rows are alive.
std::vector<Toggle*> Dropdown::shownItems() const {
    std::vector<Toggle*> out;
    for (const auto& h : items_) {
        if (Toggle* t = h.get()) {
            out.push_back(t);
        }
    }
    return out;
}

void Dropdown::toggleList() {
    if (!isInteractable()) {
        return;
    }
    if (isExpanded()) {
        hide();
    } else {
        show();
    }
}

void Dropdown::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) {
        toggleList();
    }
}

void Dropdown::onSubmit(BaseEventData&) {
    toggleList();
}

void Dropdown::onDisable() {
    hide();
    Selectable::onDisable();
}

} // namespace lk
