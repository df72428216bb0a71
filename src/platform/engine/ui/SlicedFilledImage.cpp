/*
 * Holds the setters and field declarations of the sliced, filled image. Each setter compares
 * before storing, so that repeating a value does not mark the graphic for rebuilding.
 */
#include "platform/engine/ui/SlicedFilledImage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

void SlicedFilledImage::DeclareFields(FieldList<SlicedFilledImage>& fields) {
    fields.Include<Graphic>()
        .Add("sprite", &SlicedFilledImage::sprite_)
        .Add("fillDirection", &SlicedFilledImage::fillDirection_)
        .Add(
            "fillAmount",
            [](SlicedFilledImage& image, const FieldValue& value) { image.SetFillAmount(value.AsFloat()); },
            [](const SlicedFilledImage& from, SlicedFilledImage& to, const CopyMap&) {
                // Loading and copying both go through the setter, so a stored amount of 1.5
                // arrives as 1 and the 0..1 range holds on these paths too.
                to.SetFillAmount(from.FillAmount());
            })
        .Add("fillCenter", &SlicedFilledImage::fillCenter_);
}

void SlicedFilledImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite_ != sprite) {
        sprite_ = std::move(sprite);
        // A new sprite marks everything dirty, whereas direction and amount mark just the
        // vertices.
        SetAllDirty();
    }
}

void SlicedFilledImage::SetFillDirection(SlicedFillDirection direction) {
    if (fillDirection_ != direction) {
        fillDirection_ = direction;
        SetVerticesDirty();
    }
}

void SlicedFilledImage::SetFillAmount(float amount) {
    // NaN counts as empty: a fill must stay a drawable amount.
    const float clamped = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    // std::clamp would let NaN through, and NaN differs from itself, so this test would then
    // succeed on every call.
    if (fillAmount_ != clamped) {
        fillAmount_ = clamped;
        SetVerticesDirty();
    }
}

}  // namespace Kestrel::Engine
