#pragma once
// A localized text label: keeps a key of the scripts' "Table_Language" table (and optional format
// arguments), writes the key's text in the current language into the text label beside it, and
// rewrites it whenever the event bus announces a language change.
//
// The texts come from the scripts (LuaMgr::GetTableRecordByKey), never from table files read
// here. A key the current language does not answer falls back to the "English" column. Nothing
// happens while there is no key or the Lua host is not initialised yet: the label then keeps its
// own text.

#include "engine/app/Application.h"
#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/TextLabel.h"
#include "events/MsgValue.h"

#include <string>

namespace lumenkite {

class LanguageComponent : public lk::Behaviour {
    LK_CLASS(LanguageComponent, lk::Behaviour)
public:
    static constexpr const char* kLanguageTable = "Table_Language";
    static constexpr const char* kChangedEvent = "language_changed";
    static constexpr const char* kChangedEventType = "uievent_language_changed";

    // The format arguments of the current key (set by SetLanguageKey, not saved in scenes).
    MsgParams mList;
    std::string mLanguageKey;
    // The label to fill; when empty it is taken from the own scene object on first need.
    lk::Handle<lk::TextLabel> mText;

    // The creation step: takes the own label when none is set, then Init. Public so a script
    // that adds the component can run it again after setting the fields.
    void Awake();
    // Shows the text in the current language and subscribes to language changes.
    void Init();
    // A new key; `args` (possibly empty) become the format arguments.
    void SetLanguageKey(const std::string& key, const MsgParams& args);
    // Looks the key up in `language` (else English) and writes it into the label.
    void ResetLanguage(lk::app::SystemLanguage language);

    void awake() override { Awake(); }
    void onDestroy() override;

    static void describe(lk::TypeBuilder<LanguageComponent>& t) {
        t.field("mLanguageKey", &LanguageComponent::mLanguageKey)
            .field("mText", &LanguageComponent::mText);
    }

private:
    // The event handler: param[0] is the new language.
    void onLanguageChanged(const MsgParams* param);
    // mText, fetched from the own scene object when empty.
    lk::TextLabel* label();
};

} // namespace lumenkite
