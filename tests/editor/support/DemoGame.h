#pragma once
// The game of an editor screen's project played headless, as `lumenkite run --level N` plays it:
// the editor is closed first (its player ends), the game runs on the same project copy, and the
// editor's application and resources are current again afterwards (the screen's player is gone).

#include "engine/log/Log.h"
#include "support/EditorScreen.h"

#include <vector>

namespace lumenkite::test {

// Plays `level` for `frames` frames of 1/60 s and gives back what the game logged.
std::vector<lk::log::Entry> PlayLevel(EditorScreen& screen, int level, int frames);

// True when one of `log`'s information lines contains `text`.
bool Logged(const std::vector<lk::log::Entry>& log, std::string_view text);
// The log as lines, for failure messages.
std::string Dump(const std::vector<lk::log::Entry>& log);

} // namespace lumenkite::test
