/*
 * Declares a graphic that shows part of a sliced sprite, with the direction and amount of the fill
 * as its settings. The setters defined elsewhere compare the new value and mark the graphic dirty,
 * so changes should go through them and not straight to the members.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Graphic.h"

namespace Kestrel::Engine {

// A forward declaration is enough, since the class holds the sprite through a shared_ptr.
class Sprite;

enum class SlicedFillDirection : std::uint8_t { Right, Left, Up, Down };

template <>
struct EnumNames<SlicedFillDirection> {
    // A new direction needs a row here and a larger array count.
    static constexpr std::array<std::pair<SlicedFillDirection, std::string_view>, 4> values{
        {{SlicedFillDirection::Right, "Right"},
         {SlicedFillDirection::Left, "Left"},
         {SlicedFillDirection::Up, "Up"},
         {SlicedFillDirection::Down, "Down"}}};
};

// A nine-sliced sprite filled from one side by an amount kept within 0..1. Fields: "sprite",
// "fillDirection", "fillAmount", "fillCenter" and the graphic's own.
class SlicedFilledImage final : public Graphic {
public:
    static void DeclareFields(FieldList<SlicedFilledImage>& fields);

    // Refers to the member itself: copy the pointer to keep the sprite beyond the next SetSprite.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    SlicedFillDirection FillDirection() const { return fillDirection_; }
    void SetFillDirection(SlicedFillDirection direction);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill) { fillCenter_ = fill; }

private:
    std::shared_ptr<Sprite> sprite_;
    SlicedFillDirection fillDirection_ = SlicedFillDirection::Right;
    float fillAmount_ = 1;
    bool fillCenter_ = true;
};

}  // namespace Kestrel::Engine
