#pragma once

namespace lumenkite {

// Registers the resource area's stored asset classes (Manifest, ABSetting) by name, so the
// record-asset reader can create them. Calling it again is harmless.
void registerResourceClasses();

} // namespace lumenkite
