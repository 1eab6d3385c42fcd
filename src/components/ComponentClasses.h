#pragma once
// Registers the UI components of this folder by name, for scene and template files.

namespace lumenkite {

void registerComponentClasses();

} // namespace lumenkite
