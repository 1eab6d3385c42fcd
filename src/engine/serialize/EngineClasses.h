#pragma once
// Registration of the engine's own creatable classes with lk::ClassRegistry, so scene and
// template files (and scripts) can name them. The host calls it once at start-up; calling it
// again is harmless.

namespace lk {

void registerEngineClasses();

} // namespace lk
