#pragma once

namespace lumenkite {

// Registers the system's component classes by name, so scene files can carry them. Called once
// by the host at start-up; calling it again is harmless.
void registerSystemClasses();

} // namespace lumenkite
