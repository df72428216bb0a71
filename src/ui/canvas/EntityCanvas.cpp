/*
 * Keeps screen-space canvases over world anchors, one per owner. A pin request parents the canvas
 * under the holder's container, creates an entity for it and files that entity under the owner's
 * id; an unpin removes both records. Each late update serves waiting pins, then unpins, and then
 * walks the holder's map to show, hide and move the canvases. OnAwake must run first, since it
 * fills the pointers that the update relies on. The progress bar cleanup feeds the same path by
 * publishing an unpin for its destroyed entity.
 */
#include "ui/canvas/EntityCanvas.h"

#include <algorithm>

#include "camera/CameraInterfaces.h"
#include "camera/IGameCameraController.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/Object.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "ui/common/CommonControls.h"

namespace Cobbleton::UI {

using Kestrel::Ecs::Entity;

void EntityCanvasHolder::DeclareFields(Kestrel::Engine::FieldList<EntityCanvasHolder>& fields) {
    fields.Add("entityCanvas", &EntityCanvasHolder::entityCanvas);
}

void EntityCanvasHolderProvider::DeclareFields(
    Kestrel::Engine::FieldList<EntityCanvasHolderProvider>& fields) {
    // The value is read into the nested data member, because the provider itself has no field of
    // that name.
    fields.Add("entityCanvas",
               [](EntityCanvasHolderProvider& provider, const Kestrel::Engine::FieldValue& value) {
                   value.Read(provider.data.entityCanvas);
               });
}

// Only the container reference is copied; the owner map starts empty and is filled by Pin.
void EntityCanvasHolderProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    EntityCanvasHolder holder;
    holder.entityCanvas = data.entityCanvas;
    world.GetStash<EntityCanvasHolder>().Set(entity, std::move(holder));
}

void EntityCanvasHolderProvider::RemoveComponentFrom(Kestrel::Ecs::World& world, const Entity& entity) {
    world.GetStash<EntityCanvasHolder>().Remove(entity);
}

EntityCanvasPositioningSystem::EntityCanvasPositioningSystem(
    std::shared_ptr<Camera::IGameCameraController> controller,
    std::shared_ptr<Kestrel::ICameraUtility> utility,
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> rectUtility)
    : cameraController(std::move(controller)),
      cameraUtility(std::move(utility)),
      rectTransformUtility(std::move(rectUtility)) {}

void EntityCanvasPositioningSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    holderFilter = &world.Filter().With<EntityCanvasHolder>().Build();
    pinRequests = &world.GetRequest<PinCanvasRequest>();
    unpinRequests = &world.GetRequest<UnpinCanvasRequest>();
    holderStash = &world.GetStash<EntityCanvasHolder>();
    canvasStash = &world.GetStash<EntityCanvas>();
}

void EntityCanvasPositioningSystem::OnUpdate(float) {
    // Without a holder there is no container and no owner map, so requests are not consumed in
    // this update.
    if (holderFilter->IsEmpty()) {
        return;
    }
    EntityCanvasHolder& holder = holderStash->Get(holderFilter->First());
    // Pins are served before unpins, so an owner with both waiting in one update ends up unpinned.
    if (!pinRequests->IsEmpty()) {
        pinRequests->Consume([this, &holder](PinCanvasRequest& request) { Pin(holder, request); });
    }
    if (!unpinRequests->IsEmpty()) {
        unpinRequests->Consume([this, &holder](UnpinCanvasRequest& request) { Unpin(holder, request); });
    }
    Place(holder);
}

void EntityCanvasPositioningSystem::Pin(EntityCanvasHolder& holder, PinCanvasRequest& request) {
    Kestrel::Engine::RectTransform* canvas = request.canvas.Get();
    Kestrel::Engine::RectTransform* container = holder.entityCanvas.Get();
    // A missing canvas or container only skips the parenting. The entity is still recorded below,
    // and Place copes with either being null.
    if (canvas != nullptr && container != nullptr) {
        canvas->GetTransform().SetParent(&container->GetTransform(), false);
    }
    Kestrel::Ecs::World& world = *World();
    const Entity canvasEntity = world.CreateEntity();
    canvasStash->Set(canvasEntity, EntityCanvas{request.zoomOutOffset, request.anchor, request.canvas});
    // The owner's earlier canvas entity goes, so nothing stale is left placed.
    auto [slot, inserted] = holder.canvases.try_emplace(request.owner, canvasEntity);
    // try_emplace leaves an existing value alone, so slot still names the earlier entity here and
    // it can be disposed before being overwritten.
    if (!inserted) {
        if (slot->second != canvasEntity) {
            world.DisposeEntity(slot->second);
        }
        slot->second = canvasEntity;
    }
}

// An unknown owner is ignored, so a repeated unpin does nothing. The canvas object itself keeps
// its parent and its last active state.
void EntityCanvasPositioningSystem::Unpin(EntityCanvasHolder& holder, const UnpinCanvasRequest& request) {
    const auto found = holder.canvases.find(request.owner);
    if (found == holder.canvases.end()) {
        return;
    }
    World()->DisposeEntity(found->second);
    holder.canvases.erase(found);
}

void EntityCanvasPositioningSystem::Place(EntityCanvasHolder& holder) {
    Kestrel::Engine::RectTransform* container = holder.entityCanvas.Get();
    // Without a camera controller the zoom counts as 0 and the offset has no effect.
    const float zoomOut = cameraController ? cameraController->ZoomOutPercent() : 0.0f;
    for (const auto& [owner, canvasEntity] : holder.canvases) {
        EntityCanvas* canvas = canvasStash->TryGet(canvasEntity);
        if (canvas == nullptr) {
            continue;
        }
        Kestrel::Engine::RectTransform* root = canvas->root.Get();
        if (root == nullptr) {
            continue;
        }
        Kestrel::Engine::GameObject& rootObject = root->GetGameObject();
        Kestrel::Engine::Transform* anchor = canvas->anchor.Get();
        if (anchor == nullptr || !anchor->GetGameObject().ActiveInHierarchy()) {
            if (rootObject.ActiveSelf()) {
                rootObject.SetActive(false);
            }
            continue;
        }
        const Kestrel::Engine::Vector3 screen = cameraUtility->WorldToScreenPoint(anchor->Position());
        // The margin keeps a canvas alive slightly past the edge, so it does not vanish while part
        // of it may still be visible: an anchor 150 px outside still shows it, one 250 px outside
        // hides it.
        const bool onScreen = cameraUtility->IsScreenPointOnScreenBounds(
            Kestrel::Engine::Vector2{screen.x, screen.y}, ScreenMargin);
        if (rootObject.ActiveSelf() != onScreen) {
            rootObject.SetActive(onScreen);
        }
        // A hidden canvas keeps its old position. It is moved in the same pass that shows it
        // again, so it does not linger at the stale spot.
        if (onScreen && container != nullptr) {
            Kestrel::Engine::Vector2 local =
                rectTransformUtility->ScreenToLocalInRectangle(*container, screen);
            // With an offset of 40 and a zoom-out value of 0.5, the canvas is raised by 20 units
            // in the container's space.
            local.y += canvas->zoomOutOffset * zoomOut;
            root->SetAnchoredPosition(local);
        }
    }
}

void EntityCanvasPositioningSystem::Dispose() {
    Kestrel::Ecs::World* world = World();
    // A null filter means OnAwake has not run, so the request pointers below would be null too.
    if (world == nullptr || holderFilter == nullptr) {
        return;
    }
    pinRequests->Drain();
    unpinRequests->Drain();
    for (const Entity holderEntity : *holderFilter) {
        EntityCanvasHolder& holder = holderStash->Get(holderEntity);
        for (const auto& [owner, canvasEntity] : holder.canvases) {
            world->DisposeEntity(canvasEntity);
        }
        holder.canvases.clear();
    }
}

void ProgressBarComponent::ShowProgress(float fill) const {
    // The bar hides itself when empty or full, so a fill of 1.2 is clamped to 1 and hides it
    // rather than showing a full bar.
    if (Ui::TimedProgressBar* bar = progressBar.Get()) {
        bar->SetVisibilityAndFill01(std::clamp(fill, 0.0f, 1.0f));
    }
}

void ProgressBarComponent::Dismiss() const {
    if (Ui::TimedProgressBar* bar = progressBar.Get()) {
        bar->SetActive(false);
    }
}

// The unpin is matched by owner id, so it finds the canvas only if the bar was pinned with this
// entity's id as owner.
void ProgressBarCleanupSystem::Process(Entity entity, ProgressBarComponent& progressBar,
                                       Ecs::Common::OneFrame::DestroyEntityFlag&, float) {
    progressBar.Dismiss();
    // The positioning system ran earlier in this frame: it serves the unpin in the next one.
    World()->GetRequest<UnpinCanvasRequest>().Publish(UnpinCanvasRequest{entity.Id()}, true);
    if (Kestrel::Engine::GameObject* object = progressBar.gameObject.Get()) {
        Kestrel::Engine::Object::Destroy(object);
    }
}

void RegisterEntityCanvasComponents() {
    // Scenes name the provider by this string as their type, so the two must change together.
    Kestrel::Engine::ComponentRegistry::Global().Register<EntityCanvasHolderProvider>(
        "EntityCanvasHolderProvider");
}

}  // namespace Cobbleton::UI
