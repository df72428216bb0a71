#include "platform/engine/rendering/Renderer.h"

#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

void Renderer::DeclareFields(FieldList<Renderer>& fields) {
    fields.Add("materials", [](Renderer& renderer, const FieldValue& value) {
        std::vector<std::shared_ptr<Material>> materials;
        value.Read(materials);
        renderer.SetSharedMaterials(std::move(materials));
    });
    fields.Add("sortingOrder", &Renderer::sortingOrder_)
        .Add("sortingLayerName", &Renderer::sortingLayerName_)
        .Add("bounds", &Renderer::localBounds_);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_.front() = std::move(material);
    owned_.front() = false;
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    auto& material = materials_[slot];
    if (material && !owned_[slot]) {
        auto copy = std::make_shared<Material>(*material);
        copy->SetName(material->Name() + " (Instance)");
        material = std::move(copy);
        owned_[slot] = true;
    }
    return material;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    return materials_.empty() ? nullptr : OwnCopy(0);
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        OwnCopy(i);
    }
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), true);
}

Bounds Renderer::WorldBounds() const {
    const auto& transform = GetTransform();
    Bounds world(transform.TransformPoint(localBounds_.center), {});
    const Vector3 min = localBounds_.Min();
    const Vector3 max = localBounds_.Max();
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        world.Encapsulate(transform.TransformPoint(corner));
    }
    return world;
}

void SkinnedMeshRenderer::DeclareFields(FieldList<SkinnedMeshRenderer>& fields) {
    fields.Include<Renderer>()
        .Add("rootBone", &SkinnedMeshRenderer::rootBone_)
        .Add("bones", &SkinnedMeshRenderer::bones_)
        .Add("mesh", &SkinnedMeshRenderer::mesh_);
}

void SpriteRenderer::DeclareFields(FieldList<SpriteRenderer>& fields) {
    fields.Include<Renderer>()
        .Add("sprite", &SpriteRenderer::sprite_)
        .Add("color", &SpriteRenderer::color_)
        .Add("flipX", &SpriteRenderer::flipX_)
        .Add("flipY", &SpriteRenderer::flipY_);
}

}  // namespace Kestrel::Engine
