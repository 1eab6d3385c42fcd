#pragma once
// Registers the content-update components for scene files.

namespace lumenkite {

void registerUpdateClasses();

} // namespace lumenkite
