#pragma once
// Classes by name, for the readers of scene and template files and for scripts.

#include "engine/reflect/TypeOf.h"

#include <map>
#include <string>
#include <string_view>

namespace lk {

class ClassRegistry {
public:
    static ClassRegistry& instance();

    template <class T>
    const RecordDesc& add() {
        const RecordDesc& desc = classOf<T>();
        add(desc);
        return desc;
    }
    void add(const RecordDesc& desc);
    const RecordDesc* find(std::string_view name) const;
    const std::map<std::string, const RecordDesc*, std::less<>>& all() const { return byName_; }

private:
    std::map<std::string, const RecordDesc*, std::less<>> byName_;
};

} // namespace lk
