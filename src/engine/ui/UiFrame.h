#pragma once
// The UI's share of each frame of the running player, in its Render phase (before onGui):
//   1. root screen-space canvases follow the screen size,
//   2. layout groups place their children (parents before the groups inside them),
//   3. graphics marked dirty rebuild their meshes, each once,
// and the immediate-mode GUI starts an empty list of labels for the frame (Gui.h).
//
// The state lives as long as the player it serves: it is created on first use under a player
// and installed as one of its frame hooks, so a new player starts with a fresh one. Without a
// running player (tools, benchmarks) runNow() does the same work on demand.

namespace lk {

class Graphic;
struct GuiFrame;

class UiFrame {
public:
    // Registers the hooks with the running player if not done yet.
    static void ensureInstalled();
    // Queues `g` for a mesh rebuild in this frame's pass.
    static void queueRebuild(Graphic& g);
    // Runs steps 1-3 now.
    static void runNow();
    // The immediate-mode GUI's per-frame records.
    static GuiFrame& gui();
};

} // namespace lk
