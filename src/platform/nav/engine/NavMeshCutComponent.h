#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/nav/NavMeshCut.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
template <class E>
struct EnumNames;

template <>
struct EnumNames<Nav::NavMeshCutShape> {
    static constexpr std::array<std::pair<Nav::NavMeshCutShape, std::string_view>, 2> values{
        {{Nav::NavMeshCutShape::Box, "Box"}, {Nav::NavMeshCutShape::Cylinder, "Cylinder"}}};
};
}  // namespace Kestrel::Engine

namespace Kestrel::Nav {

class PathFinderComponent;

// A hole in the scene's walkable mesh (see NavMeshCut) while the component is enabled and its
// object active, at its transform's position and yaw; sizes are in world units, whatever the
// transform's scale. Moving the object moves the hole (the path finder reads the pose each
// frame). Without a path finder in the scene it cuts nothing (a warning is logged).
class NavMeshCutComponent final : public Engine::Component {
public:
    NavMeshCutComponent();
    ~NavMeshCutComponent() override;

    // "shape" ("Box" or "Cylinder"), "center", "size", "radius", "height", "updateDistance",
    // "updateRotationDistance".
    static void DeclareFields(Engine::FieldList<NavMeshCutComponent>& fields);

    // Whether the hole is in the mesh (the component is live and has a path finder).
    bool IsCutting() const { return cut_ != nullptr && cut_->Enabled(); }

private:
    friend class PathFinderComponent;

    void OnEnable() override;
    void OnDisable() override;
    void SyncPose();

    NavMeshCutSettings settings_;
    Engine::Ref<PathFinderComponent> finder_;
    std::unique_ptr<NavMeshCut> cut_;
    bool registered_ = false;
};

}  // namespace Kestrel::Nav
