/*
 * Caches one texture per picture, keyed by the picture's address and guarded by a weak pointer, so
 * the cache never keeps a picture alive. textureFor() fills the cache and replaces stale entries,
 * dropUnused() sweeps out entries whose picture is gone, and the destructor frees the rest, so the
 * renderer must still exist then.
 */
#include "engine/present/sdl/PictureTextures.h"

#include "engine/log/Log.h"

#include <SDL.h>

namespace lk {

PictureTextures::~PictureTextures() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
        }
    }
}

SDL_Texture* PictureTextures::textureFor(const std::shared_ptr<const Picture>& picture) {
    auto it = entries_.find(picture.get());
    // A new picture may sit where a freed one was: the weak pointer tells them apart.
    if (it != entries_.end() && it->second.picture.lock() == picture) {
        return it->second.texture;
    }
    if (it != entries_.end()) {
        if (it->second.texture != nullptr) {
            SDL_DestroyTexture(it->second.texture);
        }
        entries_.erase(it);
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          picture->width, picture->height);
    if (texture != nullptr &&
        SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (texture == nullptr) {
        log::error("a {}x{} picture could not become a texture ({}); it is drawn as a magenta "
                   "rectangle",
                   picture->width, picture->height, SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A refused picture is stored too, with a null texture, so later frames neither try the upload
    // again nor repeat the log line. The key is only compared, never dereferenced.
    entries_.emplace(picture.get(), Entry{picture, texture});
    return texture;
}

void PictureTextures::dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture.expired()) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lk
