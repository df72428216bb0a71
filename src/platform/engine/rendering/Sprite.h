#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector4.h"

namespace Kestrel::Engine {

class Texture2D;

// A rectangle of a texture with a pivot, as images and sprite renderers show it.
class Sprite {
public:
    static constexpr std::string_view AssetFolder = "sprites";

    // `rect` in pixels of the texture; `pivot` in 0..1 of the rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          Vector4 border = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    Rect GetRect() const { return rect_; }
    // The pivot in pixels from the rectangle's bottom left.
    Vector2 Pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top, in pixels (sliced images keep the borders unscaled).
    Vector4 Border() const { return border_; }

    // {"size": [64, 64], "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
    //  "border": [8, 8, 8, 8]}: the texture is made of `size` (the rectangle's size when left out).
    static std::shared_ptr<Sprite> FromJson(std::string_view text, std::string_view source,
                                            std::string_view name);

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100;
    Vector4 border_;
};

}  // namespace Kestrel::Engine
