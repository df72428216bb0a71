#pragma once

#include <vector>

#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/nav/NavGeometry.h"

namespace Kestrel::Engine {
class Collider;
}

namespace Kestrel::Nav {

// The walkable geometry of a scene: every collider that is live (enabled, on an object active in
// the hierarchy), not a trigger, and on a layer of the mask. Each scan collects anew, so tiles
// opened (activated) or closed since the last scan, and colliders enabled or disabled, are taken
// as they are at the scan. Boxes are taken as they are; spheres and capsules as coarse closed
// meshes around their shapes.
class GroundGeometrySource final : public INavGeometrySource {
public:
    GroundGeometrySource(Engine::Scene scene, Engine::LayerMask mask) : scene_(scene), mask_(mask) {}

    Engine::LayerMask Mask() const { return mask_; }
    void SetMask(Engine::LayerMask mask) { mask_ = mask; }

    void CollectGeometry(NavGeometry& geometry) override;

private:
    Engine::Scene scene_;
    Engine::LayerMask mask_;
    std::vector<Engine::GameObject*> roots_;
    std::vector<Engine::Collider*> colliders_;
};

}  // namespace Kestrel::Nav
