#pragma once
// The process-wide publish/subscribe hub. A subscription is keyed by an event name `evt` and an
// event type `evtType` under it; a publication calls every callback of its key, in subscription
// order, with the same argument array. Keys are exact, case-sensitive strings, shared by C++
// code and scripts.
//
// The enumeration-keyed forms derive the key from the value: evt = the enumeration's simple name,
// evtType = the value's name (its decimal number when it has none), so
// Regist(SceneEvent::LoadFinish, cb) is Regist("SceneEvent", "LoadFinish", cb). They accept any
// comparable type and do nothing unless it is an enumeration.
//
// A key published often can be interned once (Intern, MsgKey.h) and published under its handle,
// which skips reading the strings; the enumeration-keyed forms intern their keys themselves.
//
// A callback may subscribe, unsubscribe and publish from inside a publication: changes take
// effect from the next publication on. What a callback throws ends the publication and goes on to
// the publisher. Unknown keys are silent. Main thread only.

#include "core/SubModule.h"
#include "core/TypeName.h"
#include "events/MsgKey.h"
#include "events/MsgRouteCache.h"
#include "events/Observer.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace lumenkite {

class MsgMgr final : public SubModule<MsgMgr> {
public:
    void Regist(std::string_view evt, std::string_view evtType, MsgCallback callback);
    // Removes the last occurrence of an equal callback (same target and operation).
    void UnRegist(std::string_view evt, std::string_view evtType, const MsgCallback& callback);
    // `param` null: no argument array.
    void Notify(std::string_view evt, std::string_view evtType, const MsgParams* param = nullptr) {
        if (const MsgCallbackList* list = routes_.find(evt, evtType, generation_)) {
            list->Invoke(param);
        } else {
            NotifyUnrouted(evt, evtType, param);
        }
    }
    void Notify(std::string_view evt, std::string_view evtType, const MsgParams& param) {
        Notify(evt, evtType, &param);
    }

    // The handle of the pair (evt, evtType); the same pair always gives an equal key.
    static MsgKey Intern(std::string_view evt, std::string_view evtType) {
        return MsgKey::Intern(evt, evtType);
    }
    void Regist(MsgKey key, MsgCallback callback) {
        if (key) {
            Regist(key.evt(), key.evtType(), std::move(callback));
        }
    }
    void UnRegist(MsgKey key, const MsgCallback& callback) {
        if (key) {
            UnRegist(key.evt(), key.evtType(), callback);
        }
    }
    void Notify(MsgKey key, const MsgParams* param = nullptr) {
        if (!key) {
            return;
        }
        MsgKey::Record& record = *key.record_;
        if (record.generation != generation_) {
            Resolve(record);
        }
        if (record.list != nullptr) {
            record.list->Invoke(param);
        }
    }
    void Notify(MsgKey key, const MsgParams& param) { Notify(key, &param); }

    template <std::equality_comparable T>
    void Regist(T evt, MsgCallback callback) {
        if constexpr (std::is_enum_v<T>) {
            Regist(KeyOf(evt), std::move(callback));
        }
    }
    template <std::equality_comparable T>
    void UnRegist(T evt, const MsgCallback& callback) {
        if constexpr (std::is_enum_v<T>) {
            UnRegist(KeyOf(evt), callback);
        }
    }
    template <std::equality_comparable T>
    void Notify(T evt, const MsgParams* param = nullptr) {
        if constexpr (std::is_enum_v<T>) {
            Notify(KeyOf(evt), param);
        }
    }
    template <std::equality_comparable T>
    void Notify(T evt, const MsgParams& param) {
        Notify(evt, &param);
    }

    // The key an enumeration value stands for: evt = the enumeration's simple name, evtType =
    // the value's name. Interned on first use.
    template <class E>
    requires std::is_enum_v<E>
    static MsgKey KeyOf(E value) {
        const auto index = static_cast<std::int64_t>(value) - EnumNameRange<E>::min;
        if (index < 0 || index >= static_cast<std::int64_t>(kEnumKeys<E>.size())) {
            return Intern(SimpleTypeName<E>(), EnumValueName(value));
        }
        MsgKey& key = kEnumKeys<E>[static_cast<std::size_t>(index)];
        if (!key) {
            key = Intern(SimpleTypeName<E>(), EnumValueName(value));
        }
        return key;
    }

    bool IsInited() const override { return true; }
    // Forgets every subscription; the manager can be used again afterwards.
    void Dispose() override;

    // Event name → its observer. An observer stays once made, even with no subscriptions left,
    // until Dispose.
    ReadOnly<MsgKeyMap<Observer>, MsgMgr> mActionDic;

private:
    friend class Singleton<MsgMgr>;
    MsgMgr() = default;

    // The enumeration keys met so far, one per value of the enumeration's name range.
    template <class E>
    static inline std::array<MsgKey, static_cast<std::size_t>(EnumNameRange<E>::max -
                                                              EnumNameRange<E>::min + 1)>
        kEnumKeys{};

    // The publication for a pair the route cache does not know yet.
    void NotifyUnrouted(std::string_view evt, std::string_view evtType, const MsgParams* param);
    // Notes in the record where its pair leads in this generation.
    void Resolve(MsgKey::Record& record) const;
    // The dictionaries' own key strings and list for a pair; all null when it has no list.
    struct Found {
        const std::string* evt = nullptr;
        const std::string* evtType = nullptr;
        const MsgCallbackList* list = nullptr;
    };
    Found Find(std::string_view evt, std::string_view evtType) const;
    // Starts a new structure generation: a list entry was made or erased, so every route noted
    // before (in the route cache and in interned keys) is stale.
    void Restructure() { generation_ = NextGeneration(); }
    // Unique across every bus the process makes, so that a key's route noted with one bus never
    // matches another.
    static std::uint64_t NextGeneration();

    std::uint64_t generation_ = NextGeneration();
    // Publications go straight to the list of a pair met before in this generation.
    MsgRouteCache routes_;
};

} // namespace lumenkite
