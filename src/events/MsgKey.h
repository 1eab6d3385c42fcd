#pragma once
// An event key (evt, evtType) resolved once, for events published often.
//
//   static const MsgKey kMonsterKilled = MsgMgr::Intern("BattleEvent", "MonsterKilled");
//   MsgMgr::Instance()->Notify(kMonsterKilled, params);
//
// Publishing under a key reaches exactly what publishing under its two strings reaches (the
// same subscriptions, scripts' included); it only skips reading the strings. Interning the same
// pair again gives an equal key. A key is a small handle, cheap to copy, and stays valid for the
// whole process: across Dispose and whatever the subscriptions do. The default key is no key:
// publishing or subscribing under it does nothing. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumenkite {

class MsgCallbackList;

class MsgKey {
public:
    MsgKey() = default;

    explicit operator bool() const { return record_ != nullptr; }
    // Empty for no key.
    std::string_view evt() const { return record_ != nullptr ? record_->evt : std::string_view(); }
    std::string_view evtType() const {
        return record_ != nullptr ? record_->evtType : std::string_view();
    }

    bool operator==(const MsgKey& other) const { return record_ == other.record_; }

private:
    friend class MsgMgr;

    // One per interned pair, never freed. The route is where the pair led when the bus last
    // looked, valid while the bus's structure generation is the one noted.
    struct Record {
        std::string evt;
        std::string evtType;
        std::uint64_t generation = 0;
        const MsgCallbackList* list = nullptr;
    };

    explicit MsgKey(Record* record) : record_(record) {}
    static MsgKey Intern(std::string_view evt, std::string_view evtType);

    Record* record_ = nullptr;
};

} // namespace lumenkite
