#pragma once
// SDL's parts that presentation needs, held open while an owner lives. SDL and SDL_ttf count
// their initialisations, so several presenters (or a presenter and a test) may hold them at once.

#include "engine/text/Result.h"

#include <memory>
#include <string_view>

namespace lk {

// True for SDL video drivers that show windows to a person; false for "offscreen" and "dummy",
// which SDL may pick when there is no display, and which draw nowhere.
bool isDisplayDriver(std::string_view driver);

// The video subsystem: needed by windows, not by software surfaces. Fails unless SDL runs on a
// driver that shows windows (isDisplayDriver).
class SdlVideo {
public:
    // Fails when there is no display to open windows on; the message carries SDL's reason.
    static Result<std::unique_ptr<SdlVideo>> start();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    SdlVideo() = default;
};

// SDL_ttf. When it cannot start, text is drawn as placeholders (TextRenderer).
class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

} // namespace lk
