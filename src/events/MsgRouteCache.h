#pragma once
// The event bus's shortcut from a key pair (evt, evtType) straight to its callback list.
//
// A publication through the two-level dictionaries hashes and compares two strings, each in a
// hash map of its own. The route cache remembers, per pair, the list the dictionaries led to, in
// a small direct-mapped table. A pair is read once into a few machine words (the first and last
// word of each name and the lengths); those words give the hash and, for names of up to 16
// bytes, which covers event names in practice, they are the whole names, so a known key is found
// without a string comparison.
//
// The cache never owns anything: it points at the dictionaries' own key strings and lists, which
// stay where they are until erased (unordered_map nodes do not move). An entry holds the bus's
// structure generation of when it was made; the bus moves to a new generation whenever a list
// entry is made or erased, so a publication never follows a route the dictionaries no longer
// have. Main thread only.

#include "events/MsgCallbackList.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lumenkite {

namespace msg_route_detail {

inline std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr std::uint64_t kOdd[4] = {0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL,
                                   0x94d049bb133111ebULL, 0xd6e8feb86659fd93ULL};

// The first and last word of a name. Up to 16 bytes they hold every byte of it (overlapping
// when shorter); past that the words between are folded into the first one, for the hash only.
inline void readWords(std::string_view text, std::uint64_t& first, std::uint64_t& last) {
    const char* p = text.data();
    const std::size_t n = text.size();
    first = 0;
    last = 0;
    if (n >= 8) {
        first = load64(p);
        last = load64(p + n - 8);
        for (std::size_t i = 8; i + 8 < n; i += 8) {
            first = (first ^ load64(p + i)) * kOdd[3];
        }
    } else if (n >= 4) {
        first = load32(p);
        last = load32(p + n - 4);
    } else if (n > 0) {
        first = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
                (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
                static_cast<unsigned char>(p[n - 1]);
    }
}

} // namespace msg_route_detail

class MsgRouteCache {
public:
    // A key pair read into words. Two keys whose words are equal are the same pair when both
    // names are at most 16 bytes long; longer names are compared in full as well.
    struct Key {
        std::uint64_t words[4] = {};
        std::uint32_t evtSize = 0;
        std::uint32_t evtTypeSize = 0;

        bool sameWords(const Key& other) const {
            return words[0] == other.words[0] && words[1] == other.words[1] &&
                   words[2] == other.words[2] && words[3] == other.words[3] &&
                   evtSize == other.evtSize && evtTypeSize == other.evtTypeSize;
        }
        bool shortNames() const { return evtSize <= 16 && evtTypeSize <= 16; }
        std::uint64_t hash() const;
    };
    static Key KeyOf(std::string_view evt, std::string_view evtType);

    // The list remembered for the pair in this generation, or null.
    const MsgCallbackList* find(std::string_view evt, std::string_view evtType,
                                std::uint64_t generation) const {
        const Key key = KeyOf(evt, evtType);
        const Slot& slot = slots_[key.hash() & kMask];
        if (slot.generation != generation || !slot.key.sameWords(key)) {
            return nullptr;
        }
        if (!key.shortNames() && (*slot.evt != evt || *slot.evtType != evtType)) {
            return nullptr;
        }
        return slot.list;
    }

    // Remembers the route for this generation. The strings and the list must be the
    // dictionaries' own (they are not copied) and live as long as the generation.
    void remember(const std::string& evt, const std::string& evtType, const MsgCallbackList& list,
                  std::uint64_t generation) {
        const Key key = KeyOf(evt, evtType);
        slots_[key.hash() & kMask] = Slot{generation, key, &evt, &evtType, &list};
    }

private:
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kMask = kSlots - 1;

    struct Slot {
        // Generation 0 is never a bus's, so a fresh slot matches nothing.
        std::uint64_t generation = 0;
        Key key;
        const std::string* evt = nullptr;
        const std::string* evtType = nullptr;
        const MsgCallbackList* list = nullptr;
    };

    std::array<Slot, kSlots> slots_{};
};

inline MsgRouteCache::Key MsgRouteCache::KeyOf(std::string_view evt, std::string_view evtType) {
    Key key;
    msg_route_detail::readWords(evt, key.words[0], key.words[1]);
    msg_route_detail::readWords(evtType, key.words[2], key.words[3]);
    key.evtSize = static_cast<std::uint32_t>(evt.size());
    key.evtTypeSize = static_cast<std::uint32_t>(evtType.size());
    return key;
}

inline std::uint64_t MsgRouteCache::Key::hash() const {
    // Four independent products, so the processor works them out side by side.
    const std::uint64_t h = (words[0] * msg_route_detail::kOdd[0]) ^
                            ((words[1] + evtSize) * msg_route_detail::kOdd[1]) ^
                            std::rotl(words[2] * msg_route_detail::kOdd[2], 21) ^
                            std::rotl((words[3] + evtTypeSize) * msg_route_detail::kOdd[3], 42);
    // The low bits pick the slot: fold the high bits down into them.
    return h ^ (h >> 32) ^ (h >> 47);
}

} // namespace lumenkite
