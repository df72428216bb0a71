#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathFinderSettings.h"

namespace Kestrel::Engine {
class GameObject;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Kestrel::Nav {

class GroundGeometrySource;
class NavMeshCutComponent;
class PathFollowerComponent;

// The scene's path finder: one per stage scene. Its walkable mesh is built from the colliders of
// its own scene on the layers of `mask` ("Ground" unless the scene says otherwise), when Scan is
// called: the stage scans after tiles open, and the scan picks up every object activated or
// deactivated and every collider enabled or disabled since the last one.
//
// While it is enabled it runs the navigation of one frame in the ComponentUpdate slot, after the
// components' Update: agents moved by their transforms since the last frame take that place first
// (as a teleport), cuts take their transforms' poses, then the path finder updates, and the agents'
// new poses are written to their transforms, so that the ECS update of the same frame sees them.
//
// The path finder is made on first use, with the settings of the scene's fields, so that agents
// that wake before it find it ready.
class PathFinderComponent final : public Engine::Component {
public:
    PathFinderComponent();
    ~PathFinderComponent() override;

    // "mask", and the settings by their names (cellSize, agentRadius, tilesPerScanStep, ...).
    static void DeclareFields(Engine::FieldList<PathFinderComponent>& fields);

    PathFinder& Finder();
    const PathFinderSettings& Settings() const { return settings_; }
    Engine::LayerMask Mask() const { return mask_; }
    void SetMask(Engine::LayerMask mask);

    void Scan() { Finder().Scan(); }
    Task<> ScanAsync(CancellationToken token = {}) { return Finder().ScanAsync(std::move(token)); }
    bool IsScanning() const { return finder_ != nullptr && finder_->IsScanning(); }
    float ScanProgress() const { return finder_ != nullptr ? finder_->ScanProgress() : 1.0f; }
    // The nearest point of the walkable mesh, within the settings' maximum distance.
    std::optional<Engine::Vector3> GetNearest(Engine::Vector3 point);

    // The path finder of the object's scene, else the first of any loaded scene; null when none.
    static PathFinderComponent* FindFor(const Engine::GameObject& object);

private:
    friend class NavMeshCutComponent;
    friend class PathFollowerComponent;

    void OnEnable() override;
    void OnDisable() override;
    void Step();

    PathFinderSettings settings_;
    Engine::LayerMask mask_;
    std::shared_ptr<GroundGeometrySource> source_;
    std::unique_ptr<PathFinder> finder_;
    // The live agents and cuts, whose poses follow their transforms.
    std::vector<PathFollowerComponent*> followers_;
    std::vector<NavMeshCutComponent*> cuts_;
    Engine::SlotRegistration registration_;
};

}  // namespace Kestrel::Nav
