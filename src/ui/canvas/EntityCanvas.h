#pragma once

#include <unordered_map>

#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Systems.h"
#include "platform/ecs/WorldEvent.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/canvas/PinCanvasRequest.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel {
class ICameraUtility;
class ICameraRectTransformUtility;
}  // namespace Kestrel

namespace Cobbleton::Camera {
class IGameCameraController;
}

namespace Cobbleton::Ui {
class TimedProgressBar;
}

namespace Cobbleton::UI {

// Ends the placement of the owner's pinned canvas (the canvas object stays its owner's).
struct UnpinCanvasRequest {
    Kestrel::Ecs::EntityId owner;
};

// The container every pinned canvas is placed under, and the canvas entity of each owner.
struct EntityCanvasHolder {
    static void DeclareFields(Kestrel::Engine::FieldList<EntityCanvasHolder>& fields);

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> entityCanvas;
    std::unordered_map<Kestrel::Ecs::EntityId, Kestrel::Ecs::Entity> canvases;
};

// Scene side: {"type": "EntityCanvasHolderProvider", "fields": {"entityCanvas": {"ref": N}}}.
class EntityCanvasHolderProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<EntityCanvasHolderProvider>& fields);

    EntityCanvasHolder data;

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// A pinned canvas: placed every late update over its anchor.
struct EntityCanvas {
    float zoomOutOffset = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> root;
};

// Late update: serves pins and unpins, then places every pinned canvas at its anchor's screen
// point (hidden beyond 200 px off screen or while the anchor is inactive), lifted by its offset
// as the camera zooms out. A second pin for one owner disposes the earlier canvas entity.
class EntityCanvasPositioningSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    static constexpr float ScreenMargin = 200;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Camera::IGameCameraController>,
                                             std::shared_ptr<Kestrel::ICameraUtility>,
                                             std::shared_ptr<Kestrel::ICameraRectTransformUtility>>;

    EntityCanvasPositioningSystem(std::shared_ptr<Camera::IGameCameraController> cameraController,
                                  std::shared_ptr<Kestrel::ICameraUtility> cameraUtility,
                                  std::shared_ptr<Kestrel::ICameraRectTransformUtility> rectTransformUtility);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void Pin(EntityCanvasHolder& holder, PinCanvasRequest& request);
    void Unpin(EntityCanvasHolder& holder, const UnpinCanvasRequest& request);
    void Place(EntityCanvasHolder& holder);

    std::shared_ptr<Camera::IGameCameraController> cameraController;
    std::shared_ptr<Kestrel::ICameraUtility> cameraUtility;
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> rectTransformUtility;
    Kestrel::Ecs::Filter* holderFilter = nullptr;
    Kestrel::Ecs::WorldRequest<PinCanvasRequest>* pinRequests = nullptr;
    Kestrel::Ecs::WorldRequest<UnpinCanvasRequest>* unpinRequests = nullptr;
    Kestrel::Ecs::Stash<EntityCanvasHolder>* holderStash = nullptr;
    Kestrel::Ecs::Stash<EntityCanvas>* canvasStash = nullptr;
};

// An entity's world progress bar (its canvas is pinned over the entity).
struct ProgressBarComponent {
    Kestrel::Engine::Ref<Ui::TimedProgressBar> progressBar;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gameObject;

    // Shows the bar filled to fill (clamped to [0, 1]).
    void ShowProgress(float fill) const;
    void Dismiss() const;
};

// The entity's progress bar is shown by its timed interaction.
struct ProgressBarShownFlag {};

// Cleanup: a destroyed entity's bar is hidden at once, unpinned in the next frame's late update
// and its object destroyed.
class ProgressBarCleanupSystem final
    : public Ecs::Systems::SimpleCleanupSystem<ProgressBarComponent,
                                               Ecs::Common::OneFrame::DestroyEntityFlag> {
protected:
    void Process(Kestrel::Ecs::Entity entity, ProgressBarComponent& progressBar,
                 Ecs::Common::OneFrame::DestroyEntityFlag& flag, float deltaTime) override;
};

// Registers the holder's scene provider by name.
void RegisterEntityCanvasComponents();

}  // namespace Cobbleton::UI
