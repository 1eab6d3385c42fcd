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
// A callback may subscribe, unsubscribe and publish from inside a publication: changes take
// effect from the next publication on. What a callback throws ends the publication and goes on to
// the publisher. Unknown keys are silent. Main thread only.

#include "core/SubModule.h"
#include "core/TypeName.h"
#include "events/MsgRouteCache.h"
#include "events/Observer.h"

#include <concepts>
#include <string_view>
#include <type_traits>

namespace lumenkite {

class MsgMgr final : public SubModule<MsgMgr> {
public:
    void Regist(std::string_view evt, std::string_view evtType, MsgCallback callback);
    // Removes the last occurrence of an equal callback (same target and operation).
    void UnRegist(std::string_view evt, std::string_view evtType, const MsgCallback& callback);
    // `param` null: no argument array.
    void Notify(std::string_view evt, std::string_view evtType, const MsgParams* param = nullptr);
    void Notify(std::string_view evt, std::string_view evtType, const MsgParams& param) {
        Notify(evt, evtType, &param);
    }

    template <std::equality_comparable T>
    void Regist(T evt, MsgCallback callback) {
        if constexpr (std::is_enum_v<T>) {
            Regist(SimpleTypeName<T>(), EnumValueName(evt), std::move(callback));
        }
    }
    template <std::equality_comparable T>
    void UnRegist(T evt, const MsgCallback& callback) {
        if constexpr (std::is_enum_v<T>) {
            UnRegist(SimpleTypeName<T>(), EnumValueName(evt), callback);
        }
    }
    template <std::equality_comparable T>
    void Notify(T evt, const MsgParams* param = nullptr) {
        if constexpr (std::is_enum_v<T>) {
            Notify(SimpleTypeName<T>(), EnumValueName(evt), param);
        }
    }
    template <std::equality_comparable T>
    void Notify(T evt, const MsgParams& param) {
        Notify(evt, &param);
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

    // Publications go straight to the list of a key met before; every change to the
    // subscriptions forgets the routes.
    MsgRouteCache routes_;
};

} // namespace lumenkite
