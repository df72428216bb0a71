/*
 * Makes sprites, either from a texture in hand or from a JSON asset. The JSON path works out a
 * texture size and a rectangle, makes a texture of that size and then goes through Create, so both
 * paths obey the same checks. The file supplies measurements only, no pixels.
 */
#include "platform/engine/rendering/Sprite.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture) {
        throw ArgumentNullException("A sprite needs a texture");
    }
    // NaN compares false with everything and would slip through the range checks below, so
    // finiteness is tested separately.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    // The rectangle may touch the texture's edges but not cross them: on a 128 wide texture, x =
    // 100 with width 64 ends at 164 and is refused.
    if (!finite || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.XMax() > static_cast<float>(texture->Width()) ||
        rect.YMax() > static_cast<float>(texture->Height())) {
        throw ArgumentException(
            fmt::format("The sprite rectangle ({}, {}, {}, {}) is outside the {}x{} texture", rect.x, rect.y,
                        rect.width, rect.height, texture->Width(), texture->Height()));
    }
    if (pixelsPerUnit <= 0) {
        throw ArgumentException("A sprite needs a positive number of pixels per unit");
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromJson(std::string_view text, std::string_view source,
                                         std::string_view name) {
    std::shared_ptr<Sprite> sprite;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"size", "rect", "pivot", "pixelsPerUnit", "border"});
        Vector2 size;
        Rect rect;
        // Order matters from here on: the rectangle is read first because a missing size is taken
        // from its far corner, and only then can a missing rectangle become the whole size. A
        // rectangle at (16, 8) of 32 x 32 without a size gives a 48 x 40 texture.
        if (root.Has("rect")) {
            root["rect"].Read(rect);
        }
        if (root.Has("size")) {
            root["size"].Read(size);
        } else {
            size = {rect.XMax(), rect.YMax()};
        }
        if (!root.Has("rect")) {
            rect = {0, 0, size.x, size.y};
        }
        Vector2 pivot{0.5f, 0.5f};
        if (root.Has("pivot")) {
            root["pivot"].Read(pivot);
        }
        float ppu = 100;
        if (root.Has("pixelsPerUnit")) {
            ppu = root["pixelsPerUnit"].AsFloat();
        }
        Vector4 border;
        if (root.Has("border")) {
            root["border"].Read(border);
        }
        // Checked before the cast to int, which is undefined beyond its range.
        const auto fits = [](float side) {
            return side >= 1 && side <= static_cast<float>(Texture2D::MaxSize);
        };
        if (!fits(size.x) || !fits(size.y)) {
            // Blames the field the size came from: "size" if given, else "rect", else the root.
            const FieldValue where = root.Has("size") ? root["size"] : root.Has("rect") ? root["rect"] : root;
            where.Fail(fmt::format("a texture of {} x {} pixels cannot be made (1 to {} a side)", size.x,
                                   size.y, Texture2D::MaxSize));
        }
        try {
            // The casts drop fractions: a side of 32.5 makes 32 pixels, and a rectangle reaching
            // 32.5 is then refused by Create.
            auto texture = std::make_shared<Texture2D>(static_cast<int>(size.x), static_cast<int>(size.y),
                                                       TextureFormat::RGBA32, false);
            texture->SetName(std::string(name));
            sprite = Create(std::move(texture), rect, pivot, ppu, border);
        } catch (const ArgumentException& error) {
            // Reports a refusal by Create as a failure of this asset, through the field value that
            // was read from it.
            root.Fail(error.what());
        }
        sprite->SetName(std::string(name));
    });
    return sprite;
}

}  // namespace Kestrel::Engine
