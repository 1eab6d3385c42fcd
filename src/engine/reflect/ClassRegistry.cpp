/*
 * Keeps a process-wide table of pointers to class descriptions, so a description must outlive its
 * entry.
 */
#include "engine/reflect/ClassRegistry.h"

namespace lk {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

// A later description with the same name replaces the earlier one.
void ClassRegistry::add(const RecordDesc& desc) {
    byName_[desc.name] = &desc;
}

const RecordDesc* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

} // namespace lk
