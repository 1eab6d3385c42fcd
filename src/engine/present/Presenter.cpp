/*
 * Ties a presenter to the player's frame through hooks whose callbacks hold plain references to
 * both, and unties it on destruction.
 */
#include "engine/present/Presenter.h"

#include "engine/present/ErrorOverlay.h"

namespace lk {

PresenterConnection::PresenterConnection(Player& player, Presenter& presenter)
    : player_(player),
      input_(presenter.readsDevices()
                 ? player.addHook(FramePhase::Input,
                                  [&player, &presenter] { presenter.pollEvents(player); })
                 : 0),
      overlay_(player.addHook(FramePhase::AfterInput,
                              [&player] { ErrorOverlay::get().handleInput(player.input()); })),
      draw_(player.addHook(FramePhase::EndOfFrame, [&presenter] { presenter.drawFrame(); })) {}

PresenterConnection::~PresenterConnection() {
    // 0 marks that no input hook was added, so there is nothing to remove; the other two are
    // always installed.
    if (input_ != 0) {
        player_.removeHook(input_);
    }
    player_.removeHook(overlay_);
    player_.removeHook(draw_);
}

} // namespace lk
