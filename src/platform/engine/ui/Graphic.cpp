/*
 * Keeps the state of drawable UI components, answers pointer hit tests and reports sprite sizes to
 * layouts. An enabled graphic is registered with its runtime's UI system and leaves it when
 * disabled. In the setters, colour and fill changes count a vertex request, material and texture
 * changes a material request, and sprite changes both. Fields bound straight to a member are
 * loaded without passing through those setters.
 */
#include "platform/engine/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrel::Engine {

void Graphic::DeclareFields(FieldList<Graphic>& fields) {
    fields.Add("color", &Graphic::color_)
        .Add("raycastTarget", &Graphic::raycastTarget_)
        .Add("material", &Graphic::material_);
}

void Graphic::OnEnable() {
    OwnerRuntime().GetUi().Add(*this);
}

void Graphic::OnDisable() {
    OwnerRuntime().GetUi().Remove(*this);
}

void Graphic::SetColor(Color color) {
    // An unchanged colour counts no rebuild request.
    if (color != color_) {
        color_ = color;
        SetVerticesDirty();
    }
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // There is no comparison here, so setting the same material again still counts a request.
    material_ = std::move(material);
    SetMaterialDirty();
}

Canvas* Graphic::GetCanvas() const {
    // The search starts at the object itself and passes over a disabled canvas to the next one
    // above. The result is null when no enabled canvas is found.
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled() || !raycastTarget_) {
        return false;
    }
    // The point first: it rules out most graphics, and the groups are found up the hierarchy.
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr &&
           RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera) &&
           CanvasGroup::AllowsRaycasts(GetGameObject());
}

void Image::DeclareFields(FieldList<Image>& fields) {
    // The fill amount goes through SetFillAmount both when read and when copied, so a stored value
    // outside 0..1 is clamped as well.
    fields.Include<Graphic>()
        .Add("sprite", &Image::sprite_)
        .Add("type", &Image::type_)
        .Add("fillMethod", &Image::fillMethod_)
        .Add("fillOrigin", &Image::fillOrigin_)
        .Add(
            "fillAmount", [](Image& image, const FieldValue& value) { image.SetFillAmount(value.AsFloat()); },
            [](const Image& from, Image& to, const CopyMap&) { to.SetFillAmount(from.FillAmount()); })
        .Add("fillClockwise", &Image::fillClockwise_)
        .Add("preserveAspect", &Image::preserveAspect_);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite != sprite_) {
        sprite_ = std::move(sprite);
        SetAllDirty();
    }
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    // A null override brings back the sprite from SetSprite, since OverrideSprite() falls back to
    // it.
    overrideSprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison: with the amount at 1, a call with 1.5 changes nothing
    // and counts no request.
    const float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped != fillAmount_) {
        fillAmount_ = clamped;
        SetVerticesDirty();
    }
}

Vector2 Image::PreferredSize() const {
    const auto& sprite = OverrideSprite();
    return sprite ? sprite->GetRect().Size() : Vector2{};
}

void Image::SetNativeSize() {
    if (auto* rect = GetRectTransform(); rect != nullptr && OverrideSprite()) {
        const Vector2 size = PreferredSize();
        // With both anchors at one point the parent's size no longer contributes, so the size
        // delta alone is the size.
        rect->SetAnchorMax(rect->AnchorMin());
        rect->SetSizeDelta(size);
    }
}

void RawImage::DeclareFields(FieldList<RawImage>& fields) {
    fields.Include<Graphic>()
        .Add("uvRect", &RawImage::uvRect_)
        .Add(
            "texture",
            [](RawImage& image, const FieldValue& value) {
                // The value is read as a Texture2D and then stored in the more general Texture
                // pointer. This writes the member directly, so no material request is counted.
                std::shared_ptr<Texture2D> texture;
                value.Read(texture);
                image.texture_ = std::move(texture);
            },
            [](const RawImage& from, RawImage& to, const CopyMap&) { to.texture_ = from.texture_; });
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    SetMaterialDirty();
}

}  // namespace Kestrel::Engine
