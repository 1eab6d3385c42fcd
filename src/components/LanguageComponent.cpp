/*
 * Fills a text label from a script table and refills it when a language event arrives. Init and
 * SetLanguageKey both go through ResetLanguage, which does the lookup, the English fallback and
 * the formatting; the event handler stores the new language in GameDefine first and then takes the
 * same path. Standard exceptions thrown during lookup or formatting are logged there and not
 * passed on. The subscription made in Init is undone in onDestroy.
 */
#include "components/LanguageComponent.h"

#include "core/GameDefine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CompositeFormat.h"
#include "events/MsgCallback.h"
#include "script/LuaMgr.h"

#include <stdexcept>
#include <vector>

namespace lumenkite {

using lk::app::SystemLanguage;

namespace {

// An argument as composite formatting prints it: objects by name, script values (tables,
// functions) by their kind.
lk::text::FormatArg formatArgOf(const MsgValue& value) {
    switch (value.kind()) {
    case MsgValue::Kind::None:
        return nullptr;
    case MsgValue::Kind::Bool:
        return value.asBool();
    // An enum argument is passed on as its number, so it prints like a plain integer.
    case MsgValue::Kind::Integer:
    case MsgValue::Kind::Enum:
        return value.asInteger();
    case MsgValue::Kind::Number:
        return value.asNumber();
    case MsgValue::Kind::String:
        return value.asString();
    case MsgValue::Kind::Object: {
        const lk::Object* object = value.asObject();
        return object != nullptr ? lk::text::FormatArg(object->name()) : lk::text::FormatArg();
    }
    case MsgValue::Kind::Other:
        break;
    }
    return std::string(toString(value.kind()));
}

// `format` with `args` in order; a malformed format throws.
std::string composite(const std::string& format, const MsgParams& args) {
    std::vector<lk::text::FormatArg> converted;
    converted.reserve(args.size());
    for (const MsgValue& arg : args) {
        converted.push_back(formatArgOf(arg));
    }
    lk::Result<std::string> text = lk::text::formatComposite(format, converted);
    // The error result becomes an exception, so both callers handle it in the catch block that
    // logs the label.
    if (!text) {
        throw std::invalid_argument(text.error());
    }
    return *text;
}

std::string describeLabel(const lk::TextLabel* label) {
    // ResetLanguage also logs its missing-label error through this function, so a null label has
    // to be accepted here.
    if (label == nullptr || label->sceneObject() == nullptr) {
        return {};
    }
    return label->sceneObject()->name() + " (TextLabel)";
}

} // namespace

lk::TextLabel* LanguageComponent::label() {
    if (!mText && sceneObject() != nullptr) {
        mText = sceneObject()->getComponent<lk::TextLabel>();
    }
    return mText.get();
}

void LanguageComponent::Awake() {
    // ResetLanguage returns before it asks for the label when there is no key or the host is not
    // ready; this call looks the label up in those cases too.
    label();
    Init();
}

void LanguageComponent::Init() {
    ResetLanguage(GameDefine::CurrentLanguage());
    // Subscribed even when no text could be shown yet, so a later language change can still fill
    // the label.
    LuaMgr::MsgRegist(kChangedEvent, kChangedEventType,
                      MsgCallback(this, &LanguageComponent::onLanguageChanged));
}

void LanguageComponent::onDestroy() {
    // A handler made afresh equals the registered one: same component, same method.
    LuaMgr::MsgUnRegist(kChangedEvent, kChangedEventType,
                        MsgCallback(this, &LanguageComponent::onLanguageChanged));
}

void LanguageComponent::ResetLanguage(SystemLanguage language) {
    if (mLanguageKey.empty() || !LuaMgr::Instance()->IsInited()) {
        return;
    }
    lk::TextLabel* text = label();
    try {
        LuaMgr& lua = *LuaMgr::Instance();
        MsgValue record =
            lua.GetTableRecordByKey(kLanguageTable, mLanguageKey, std::string(toString(language)));
        if (record.isNone()) {
            record = lua.GetTableRecordByKey(kLanguageTable, mLanguageKey, "English");
        }
        // Thrown inside the try so that the catch below logs it and the event handler stays free
        // of exceptions from here.
        if (text == nullptr) {
            throw std::invalid_argument("the component has no text label");
        }
        // Without arguments the text is set as it is, with no composite formatting; a key missing
        // in both languages clears the label.
        if (mList.empty()) {
            text->setText(record.isNone() ? std::string() : record.asString());
        } else {
            text->setText(composite(record.asString(), mList));
        }
    } catch (const std::exception& e) {
        lk::log::error("mText：" + describeLabel(text) + "\n" + e.what());
    }
}

void LanguageComponent::SetLanguageKey(const std::string& key, const MsgParams& args) {
    lk::TextLabel* text = label();
    mLanguageKey = key;
    // Cleared even when no new arguments come, so the new key is not formatted with those of the
    // previous one.
    mList.clear();
    if (!args.empty()) {
        // The label's own text takes the arguments first, so a label whose key cannot be looked
        // up (no key, host not ready) still shows them.
        if (text != nullptr) {
            try {
                // For example, a label reading "Lv {0}" with the argument 5 shows "Lv 5" until
                // ResetLanguage finds a text for the key.
                text->setText(composite(text->text(), args));
            } catch (const std::exception& e) {
                lk::log::error("mText：" + describeLabel(text) + "\n" + e.what());
            }
        }
        mList.insert(mList.end(), args.begin(), args.end());
    }
    ResetLanguage(GameDefine::CurrentLanguage());
}

void LanguageComponent::onLanguageChanged(const MsgParams* param) {
    if (label() == nullptr) {
        return;
    }
    // A publication without a language value has nothing to switch to; the bus does not catch,
    // so this must not throw.
    if (param == nullptr || param->empty()) {
        return;
    }
    SystemLanguage language;
    try {
        language = param->front().asEnum<SystemLanguage>();
    } catch (const std::invalid_argument&) {
        return;
    }
    // The number is checked before it is stored: 0 to SystemLanguageCount - 1 pass, while -1 or
    // SystemLanguageCount itself is ignored.
    if (static_cast<int>(language) < 0 ||
        static_cast<int>(language) >= lk::app::SystemLanguageCount) {
        return;
    }
    // Each label that gets the event stores the same value, so it does not matter whose handler
    // runs first.
    GameDefine::SetCurrentLanguage(language);
    ResetLanguage(GameDefine::CurrentLanguage());
}

} // namespace lumenkite
