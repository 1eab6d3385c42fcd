#pragma once
// Registers the level editor's components for scene files.

namespace lumenkite {

void registerEditorClasses();

} // namespace lumenkite
