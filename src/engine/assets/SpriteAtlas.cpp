#include "engine/assets/SpriteAtlas.h"

#include "engine/reflect/TypeOf.h"

#include <algorithm>

namespace lk {

const RecordDesc& SpriteAtlas::staticClass() {
    return classOf<SpriteAtlas>();
}

const RecordDesc& SpriteAtlas::classDesc() const {
    return staticClass();
}

namespace {
struct Registered {
    SpriteAtlasRequests::HandlerId id;
    SpriteAtlasRequests::Handler handler;
};
std::vector<Registered>& handlers() {
    static std::vector<Registered> list;
    return list;
}
SpriteAtlasRequests::HandlerId nextId = 1;
} // namespace

SpriteAtlasRequests::HandlerId SpriteAtlasRequests::addHandler(Handler handler) {
    HandlerId id = nextId++;
    handlers().push_back({id, std::move(handler)});
    return id;
}

void SpriteAtlasRequests::removeHandler(HandlerId id) {
    std::erase_if(handlers(), [id](const Registered& r) { return r.id == id; });
}

bool SpriteAtlasRequests::request(const std::string& atlasName, const Callback& deliver) {
    // A copy: a handler may add or remove handlers.
    std::vector<Registered> snapshot = handlers();
    for (const Registered& r : snapshot) {
        r.handler(atlasName, deliver);
    }
    return !snapshot.empty();
}

} // namespace lk
