// Replay files: any text is either a list of events or an error naming a line; never a crash.
// Events that parse are fed into a player for a few frames.

#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (lk::log::setTerminalOutput(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto events = lk::parseReplay(text, "fuzz.replay");
    if (!events) {
        return 0;
    }
    for (auto& e : *events) {
        e.frame = std::min<std::int64_t>(e.frame, 4); // keep the run short
    }
    lk::Player player(std::make_unique<lk::SimulatedClock>(0.1));
    lk::ReplayPlayer replay(player, std::move(*events));
    player.run(5);
    return 0;
}
