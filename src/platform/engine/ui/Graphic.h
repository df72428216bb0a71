#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/ILayoutElement.h"

namespace Kestrel::Engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Sprite;
class Texture;

// Something a canvas draws: a colour, a material, and whether pointer raycasts can hit it. Its
// rectangle is its RectTransform's. Nothing is drawn; the "dirty" requests are counted so that code
// that must not rebuild (an invisible graphic) can say so by overriding them.
class Graphic : public Component {
public:
    static void DeclareFields(FieldList<Graphic>& fields);

    Color GetColor() const { return color_; }
    void SetColor(Color color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);

    // The nearest enabled canvas on the object or above it.
    Canvas* GetCanvas() const;
    RectTransform* GetRectTransform() const;

    // A hit at the screen point: active and enabled, a raycast target, under canvas groups that
    // block raycasts, and the point inside its rectangle seen through `eventCamera`.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    virtual void SetVerticesDirty() { ++vertexRebuilds_; }
    virtual void SetMaterialDirty() { ++materialRebuilds_; }
    void SetAllDirty() {
        SetVerticesDirty();
        SetMaterialDirty();
    }
    int VertexRebuildRequests() const { return vertexRebuilds_; }
    int MaterialRebuildRequests() const { return materialRebuilds_; }

protected:
    Graphic() { DropAllMessages(); }
    // Graphics join their runtime's list for the raycasters while enabled; subclasses overriding
    // these call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    int vertexRebuilds_ = 0;
    int materialRebuilds_ = 0;
};

enum class ImageType : std::uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::pair<ImageType, std::string_view>, 4> values{
        {{ImageType::Simple, "Simple"},
         {ImageType::Sliced, "Sliced"},
         {ImageType::Tiled, "Tiled"},
         {ImageType::Filled, "Filled"}}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, std::string_view>, 5> values{
        {{FillMethod::Horizontal, "Horizontal"},
         {FillMethod::Vertical, "Vertical"},
         {FillMethod::Radial90, "Radial90"},
         {FillMethod::Radial180, "Radial180"},
         {FillMethod::Radial360, "Radial360"}}};
};

// A sprite in a rectangle, whole, sliced, tiled or filled to `fillAmount` (kept in 0..1).
class Image final : public Graphic, public ILayoutElement {
public:
    static void DeclareFields(FieldList<Image>& fields);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& OverrideSprite() const {
        return overrideSprite_ ? overrideSprite_ : sprite_;
    }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();
    // The sprite's size (0 without one), for layouts.
    Vector2 PreferredSize() const;
    float LayoutMinSize(int) const override { return 0; }
    float LayoutPreferredSize(int axis) const override { return PreferredSize()[axis]; }

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// A texture in a rectangle, showing `uvRect` of it.
class RawImage final : public Graphic {
public:
    static void DeclareFields(FieldList<RawImage>& fields);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect rect) { uvRect_ = rect; }

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Kestrel::Engine
