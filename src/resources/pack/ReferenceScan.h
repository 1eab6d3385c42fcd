#pragma once
// The asset paths a packed file refers to, from which bundle dependencies follow:
// - object templates (".template"): every JSON string value beginning "Assets/";
// - sprite atlases (".spriteatlas"): the "path" of each entry of "pictures".
// Other files refer to nothing.

#include "engine/text/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::pack {

// The referenced paths in the order they appear (repeats included); an error when a template
// or atlas is not well-formed JSON of its kind.
lk::Result<std::vector<std::string>> referencedAssets(std::string_view assetPath,
                                                      std::string_view bytes);

} // namespace lumenkite::pack
