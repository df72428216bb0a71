/*
 * Implements the state behind renderers: which materials fill their slots, where their box lies in
 * the world, and the points of a line. Two vectors run in step, the materials and a flag per slot
 * telling whether that material belongs to this renderer alone. Assigning shared materials clears
 * the flags, assigning own ones sets them, and the getters for own materials copy a slot only
 * while its flag is clear. The field declarations let editor data and object copies fill the same
 * state.
 */
#include "platform/engine/rendering/Renderer.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

void Renderer::DeclareFields(FieldList<Renderer>& fields) {
    // Goes through the setter instead of naming the member, so that the ownership flags are
    // resized and cleared along with the slots.
    fields.Add(
        "materials",
        [](Renderer& renderer, const FieldValue& value) {
            std::vector<std::shared_ptr<Material>> materials;
            value.Read(materials);
            renderer.SetSharedMaterials(std::move(materials));
        },
        // A copy shares the original's materials, its own instances among them.
        [](const Renderer& from, Renderer& to, const CopyMap&) {
            // The flags are not carried over: the copy counts even an instance as shared, so its
            // first GetMaterial() copies again and "Lit (Instance)" becomes "Lit (Instance)
            // (Instance)".
            to.SetSharedMaterials(from.SharedMaterials());
        });
    fields.Add("sortingOrder", &Renderer::sortingOrder_)
        .Add("sortingLayerName", &Renderer::sortingLayerName_)
        .Add("bounds", &Renderer::localBounds_);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Sized from the member, since the parameter has been moved from by now. One flag per slot
    // must hold, as OwnCopy indexes both vectors with the same number.
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // With no slots there is no front to replace, so both vectors grow by one together.
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_.front() = std::move(material);
    owned_.front() = false;
}

// Copies on first use and returns the same object afterwards. An empty slot stays null and
// unflagged. The caller must pass a slot that exists, as nothing is checked here.
std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    // A reference, so that assigning to it below replaces the material in the slot itself.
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
    // After this loop every filled slot is owned; a second call finds the flags set and copies
    // nothing.
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        OwnCopy(i);
    }
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Flagged as owned from the start, so GetMaterial() hands back these very objects and changes
    // show wherever else they are held.
    owned_.assign(materials_.size(), true);
}

Bounds Renderer::WorldBounds() const {
    const auto& transform = GetTransform();
    // Starts as an empty box at the transformed centre, a point inside the result, so that the
    // world origin is not drawn in.
    Bounds world(transform.TransformPoint(localBounds_.center), {});
    const Vector3 min = localBounds_.Min();
    const Vector3 max = localBounds_.Max();
    // All eight corners are needed because a rotation can make any of them the outermost: a unit
    // cube turned 45 degrees about z becomes about 1.41 wide in x and y. Bits 0, 1 and 2 of i
    // choose max over min for x, y and z, so i = 5 gives (max.x, min.y, max.z).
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
        .Add("flipY", &SpriteRenderer::flipY_)
        .Add("maskInteraction", &SpriteRenderer::maskInteraction_);
}

void LineRenderer::DeclareFields(FieldList<LineRenderer>& fields) {
    fields.Include<Renderer>()
        .Add("positions", &LineRenderer::positions_)
        .Add("useWorldSpace", &LineRenderer::useWorldSpace_)
        .Add("loop", &LineRenderer::loop_)
        .Add("startWidth", &LineRenderer::startWidth_)
        .Add("endWidth", &LineRenderer::endWidth_)
        .Add("widthMultiplier", &LineRenderer::widthMultiplier_)
        .Add("startColor", &LineRenderer::startColor_)
        .Add("endColor", &LineRenderer::endColor_);
}

void LineRenderer::SetPositionCount(int count) {
    // Must come before the cast, which would turn -1 into the largest size_t.
    if (count < 0) {
        throw ArgumentOutOfRangeException(fmt::format("A line cannot have {} points", count));
    }
    positions_.resize(static_cast<std::size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    // With three points the indexes 0 to 2 pass; a line without points refuses every index.
    if (index < 0 || index >= PositionCount()) {
        throw ArgumentOutOfRangeException(
            fmt::format("Point {} of a line of {} points on \"{}\"", index, PositionCount(), Name()));
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        throw ArgumentOutOfRangeException(
            fmt::format("Point {} of a line of {} points on \"{}\"", index, PositionCount(), Name()));
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

void SpriteMask::DeclareFields(FieldList<SpriteMask>& fields) {
    fields.Include<Renderer>()
        .Add("sprite", &SpriteMask::sprite_)
        .Add("alphaCutoff", &SpriteMask::alphaCutoff_)
        .Add("isCustomRangeActive", &SpriteMask::isCustomRangeActive_)
        .Add("frontSortingOrder", &SpriteMask::frontSortingOrder_)
        .Add("backSortingOrder", &SpriteMask::backSortingOrder_);
}

}  // namespace Kestrel::Engine
