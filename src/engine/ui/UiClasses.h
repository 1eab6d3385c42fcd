#pragma once
// The UI's component classes, by name, for scene and template files.

namespace lk {

class ClassRegistry;

void registerUiClasses(ClassRegistry& registry);

} // namespace lk
