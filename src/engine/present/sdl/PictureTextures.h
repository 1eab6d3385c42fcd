#pragma once
// Textures made from decoded pictures, one per picture, made on first use and dropped once the
// picture is gone. A picture is uploaded once, however many images show it.

#include "engine/assets/Picture.h"

#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace lk {

class PictureTextures {
public:
    explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The picture's texture; null when the renderer refuses it (logged once per picture).
    SDL_Texture* textureFor(const std::shared_ptr<const Picture>& picture);
    // Drops the textures of pictures that no longer exist.
    void dropUnused();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        SDL_Texture* texture = nullptr; // null: refused, drawn as a placeholder
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Picture*, Entry> entries_;
};

} // namespace lk
