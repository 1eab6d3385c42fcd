#pragma once
// The reference of every registered component class for people who write scene and template
// files by hand: fields, their types, defaults and enumeration values, generated from the field
// reflection (`lumenkite doc components > docs/components-reference.md`), so it cannot drift
// from the code.

#include <string>

namespace lk {

// Markdown for the component classes registered now (ClassRegistry), sorted by name.
std::string componentReferenceMarkdown();

} // namespace lk
