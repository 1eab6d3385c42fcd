#pragma once
// Puts the view components into the class registry, so that view templates can carry them.

namespace lumenkite {

void registerUIClasses();

} // namespace lumenkite
