#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class Material;
class Sprite;

// What draws an object: its material slots, sorting and an enabled flag. Nothing is drawn; the
// state is what a device would draw with.
//  - SharedMaterials: the materials as assigned, shared with whoever else uses them.
//  - GetMaterial()/GetMaterials(): the renderer's own copies, made on first use ("<name> (Instance)")
//    and kept with the renderer, so changes reach this renderer only.
class Renderer : public Component {
public:
    static void DeclareFields(FieldList<Renderer>& fields);

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot (none when there are no slots).
    std::shared_ptr<Material> SharedMaterial() const {
        return materials_.empty() ? nullptr : materials_.front();
    }
    // Replaces the first slot (adds one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy of the first slot; none when there is no material.
    std::shared_ptr<Material> GetMaterial();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    // Assigns the materials as the renderer's own (no copies are made).
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

    // The world box of what it draws: its local bounds (editor data) carried by the transform.
    Bounds WorldBounds() const;
    Bounds LocalBounds() const { return localBounds_; }
    void SetLocalBounds(Bounds bounds) { localBounds_ = bounds; }
    // Enabled and its object active: it would be drawn.
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    Renderer() { DropAllMessages(); }

private:
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    Bounds localBounds_{{}, {1, 1, 1}};
};

// Sorts the renderers of its object and below as one block: its order and layer stand for theirs
// among the other renderers.
class SortingGroup final : public Component {
public:
    static void DeclareFields(FieldList<SortingGroup>& fields) {
        fields.Add("sortingOrder", &SortingGroup::sortingOrder_)
            .Add("sortingLayerName", &SortingGroup::sortingLayerName_);
    }
    SortingGroup() { DropAllMessages(); }

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

private:
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
};

class MeshRenderer final : public Renderer {
public:
    static void DeclareFields(FieldList<MeshRenderer>& fields) { fields.Include<Renderer>(); }
};

// A renderer whose mesh follows a skeleton of bones.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void DeclareFields(FieldList<SkinnedMeshRenderer>& fields);

    Transform* RootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }
    const std::vector<Ref<Transform>>& Bones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    const std::string& MeshName() const { return mesh_; }
    void SetMeshName(std::string mesh) { mesh_ = std::move(mesh); }

private:
    Ref<Transform> rootBone_;
    std::vector<Ref<Transform>> bones_;
    std::string mesh_;
};

// How a sprite renderer meets sprite masks.
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

template <>
struct EnumNames<SpriteMaskInteraction> {
    static constexpr std::array<std::pair<SpriteMaskInteraction, std::string_view>, 3> values{
        {{SpriteMaskInteraction::None, "None"},
         {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
         {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"}}};
};

class SpriteRenderer final : public Renderer {
public:
    static void DeclareFields(FieldList<SpriteRenderer>& fields);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

// A line through points (state only): the points in local or world space, closed or open, its
// widths and colours from start to end.
class LineRenderer final : public Renderer {
public:
    static void DeclareFields(FieldList<LineRenderer>& fields);

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops the last ones; a negative count throws
    // ArgumentOutOfRangeException.
    void SetPositionCount(int count);
    // An index outside 0..PositionCount()-1 throws ArgumentOutOfRangeException.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color color) { endColor_ = color; }

private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 1;
    float endWidth_ = 1;
    float widthMultiplier_ = 1;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
};

// A mask for sprite renderers (state only): its sprite, the alpha below which the sprite masks
// nothing, and the range of sorting orders it applies to when that range is set.
class SpriteMask final : public Renderer {
public:
    static void DeclareFields(FieldList<SpriteMask>& fields);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    float AlphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }
    bool IsCustomRangeActive() const { return isCustomRangeActive_; }
    void SetIsCustomRangeActive(bool active) { isCustomRangeActive_ = active; }
    int FrontSortingOrder() const { return frontSortingOrder_; }
    void SetFrontSortingOrder(int order) { frontSortingOrder_ = order; }
    int BackSortingOrder() const { return backSortingOrder_; }
    void SetBackSortingOrder(int order) { backSortingOrder_ = order; }

private:
    std::shared_ptr<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    bool isCustomRangeActive_ = false;
    int frontSortingOrder_ = 0;
    int backSortingOrder_ = 0;
};

}  // namespace Kestrel::Engine
