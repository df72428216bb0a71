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

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace Kestrel::Engine
