#include "engine/present/Presenter.h"

namespace lk {

PresenterConnection::PresenterConnection(Player& player, Presenter& presenter)
    : player_(player),
      input_(player.addHook(FramePhase::Input,
                            [&player, &presenter] { presenter.pollEvents(player); })),
      draw_(player.addHook(FramePhase::EndOfFrame, [&presenter] { presenter.drawFrame(); })) {}

PresenterConnection::~PresenterConnection() {
    player_.removeHook(input_);
    player_.removeHook(draw_);
}

} // namespace lk
