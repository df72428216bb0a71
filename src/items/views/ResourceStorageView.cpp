/*
 * Shows a storage's content as a pile of pooled views and flies items into and out of it. The list
 * of views is the pile: its length gives the next item's place, and items leave from its end. The
 * plain push and pop change the pile at once, while the animated ones also run flights that end
 * with the stage. ResourcePickupAnimator uses the same view pool for single flights that belong to
 * no pile.
 */
#include "items/views/ResourceStorageView.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "audio/feedback/PlayFeedbackEvent.h"
#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "world/ICobbleWorld.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Items {

using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

namespace {

Transform* SkinOf(const ItemTemplate* itemTemplate) {
    return itemTemplate != nullptr && itemTemplate->prefab ? &itemTemplate->prefab->GetTransform() : nullptr;
}

}  // namespace

void ResourceStorageSettings::DeclareFields(Kestrel::Engine::FieldList<ResourceStorageSettings>& fields) {
    fields.Add("showGizmos", &ResourceStorageSettings::showGizmos)
        .Add("dimensions", &ResourceStorageSettings::dimensions)
        .Add("sequence", &ResourceStorageSettings::sequence);
}

void ResourceStorageView::DeclareFields(Kestrel::Engine::FieldList<ResourceStorageView>& fields) {
    fields.Add("navmeshCut", &ResourceStorageView::navmeshCut).Add("settings", &ResourceStorageView::settings);
}

// The tokens have different jobs: the stage token stops flights, and the session token tells
// FlyOut whether a cancelled view should still go back to the pool.
void ResourceStorageView::Construct(std::shared_ptr<ResourceAnimationView::Pool> viewPool,
                                    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, Kestrel::CancellationToken session,
                                    Kestrel::CancellationToken stage) {
    pool = std::move(viewPool);
    world = std::move(cobbleWorld);
    sessionToken = std::move(session);
    stageToken = std::move(stage);
}

// Builds the slot offsets on first use and keeps them. They include the view's rotation at that
// moment, but not its position, which PilePosition adds on each call.
const std::vector<Vector3>& ResourceStorageView::Slots() {
    if (sequenceReady) {
        return sequence;
    }
    // Set before the work, so that a grid without slots is reported once and not on every call.
    sequenceReady = true;
    const Utils::TwoDimensionalArray<int>& grid = settings.sequence;
    const Vector3 step = settings.dimensions;
    std::vector<std::pair<int, Vector3>> cells;
    for (int i = 0; i < grid.Rows(); ++i) {
        for (int j = 0; j < grid.Cols(); ++j) {
            // Zero marks a cell without a slot; other numbers give the filling order. Rows run
            // along x and columns along negative z: with dimensions (0.5, 0.2, 0.4), cell (1, 2)
            // gives (0.5, 0.2, -0.8). The y is the height of one layer.
            if (const int order = grid(i, j); order != 0) {
                cells.emplace_back(order, Vector3{static_cast<float>(i) * step.x, step.y, -static_cast<float>(j) * step.z});
            }
        }
    }
    // The sort must be stable: cells with the same order stay in grid order, so the first of them
    // is the one kept below.
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto repeated = std::adjacent_find(cells.begin(), cells.end(),
                                             [](const auto& a, const auto& b) { return a.first == b.first; });
    if (cells.empty()) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Resource storage view {}: the pile's grid has no slots, nothing is stacked", GetGameObject().Name()));
    } else if (repeated != cells.end()) {
        Kestrel::Engine::Debug::LogError(fmt::format(
            "Resource storage view {}: the slot order {} is given twice, its first cell is used", GetGameObject().Name(),
            repeated->first));
        // Comes after the log, because erasing would invalidate the iterator it reads. Orders 1,
        // 2, 2, 3 leave three slots.
        cells.erase(std::unique(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    cells.end());
    }
    const Kestrel::Engine::Quaternion rotation = GetTransform().Rotation();
    sequence.reserve(cells.size());
    for (const auto& [order, offset] : cells) {
        sequence.push_back(rotation * offset);
    }
    return sequence;
}

// Fills the slots in order and then starts a new layer on top. With 4 slots, index 9 takes slot 1
// (9 % 4) on layer 2 (9 / 4), two layer heights above the origin. The empty check also prevents a
// division by zero.
Vector3 ResourceStorageView::PilePosition(std::size_t index) {
    const std::vector<Vector3>& slots = Slots();
    const Vector3 origin = GetTransform().Position();
    if (slots.empty()) {
        return origin;
    }
    const Vector3& slot = slots[index % slots.size()];
    const float layer = static_cast<float>(index / slots.size());
    return Vector3{origin.x + slot.x, origin.y + slot.y * layer, origin.z + slot.z};
}

void ResourceStorageView::Push(const ItemTemplate& itemTemplate, int count) {
    if (!pool || Slots().empty()) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The size is read before the view is added, so the first item of an empty pile gets index
        // 0.
        views.push_back(pool->Spawn(SkinOf(&itemTemplate), PilePosition(views.size()), GetTransform().Rotation(),
                                    itemTemplate.id));
    }
    UpdateCut();
}

// Items fly in one after another, each waiting for the one before.
Kestrel::Task<> ResourceStorageView::AnimatePush(Transform& origin, CountedEntityItem item) {
    if (!pool || Slots().empty()) {
        co_return;
    }
    const Kestrel::CancellationToken token = stageToken;
    for (int i = 0; i < item.count; ++i) {
        const std::shared_ptr<ResourceAnimationView> view =
            pool->Spawn(SkinOf(item.Template()), origin.Position(), GetTransform().Rotation(), item.Id());
        // The view joins the pile before it flies, so its slot is taken and another push meanwhile
        // gets the next one.
        views.push_back(view);
        PublishFeedback(true);
        // Cancellation is not suppressed here, so it leaves the loop and the remaining items are
        // not spawned.
        co_await view->Follow(PilePosition(views.size() - 1), token);
    }
}

// Takes from the end of the pile, so the places below stay filled. Asking for more than there is
// empties the pile.
void ResourceStorageView::Pop(int count) {
    for (int i = 0; i < count && !views.empty(); ++i) {
        std::shared_ptr<ResourceAnimationView> view = std::move(views.back());
        views.pop_back();
        if (pool) {
            pool->Despawn(view);
        }
    }
    UpdateCut();
}

void ResourceStorageView::AnimatePop(Transform& target, Kestrel::Ecs::Entity collector, Kestrel::Ecs::Entity resource,
                                     int count) {
    for (int i = 0; i < count && !views.empty(); ++i) {
        std::shared_ptr<ResourceAnimationView> view = std::move(views.back());
        views.pop_back();
        // The flights are not awaited, so all the items leave together, unlike in AnimatePush.
        // They are already out of the pile, and their places are free.
        FlyOut(std::move(view), target, collector, resource).Forget();
    }
}

Kestrel::Task<> ResourceStorageView::FlyOut(std::shared_ptr<ResourceAnimationView> view, Transform& target,
                                            Kestrel::Ecs::Entity collector, Kestrel::Ecs::Entity resource) {
    // Copies: the pile may go with its building while the view is still flying.
    const std::shared_ptr<ResourceAnimationView::Pool> views = pool;
    const Kestrel::CancellationToken session = sessionToken;
    const Kestrel::CancellationToken stage = stageToken;
    const std::shared_ptr<Ecs::ICobbleWorld> ecs = world;
    // The flight must stop when the stage ends and also when the target is destroyed, since it
    // follows the target's transform.
    Kestrel::CancellationTokenSource linked = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(
        stage, Kestrel::Engine::GetCancellationTokenOnDestroy(target.GetGameObject()));
    // Suppressed to get a flag instead of an exception, so that the view can be returned before
    // the cancellation is passed on.
    const bool cancelled = co_await view->Follow(target, linked.Token()).SuppressCancellation();
    linked.Dispose();
    if (cancelled) {
        if (views && !session.IsCancellationRequested()) {
            views->Despawn(view);
        }
        // Only the end of the stage is passed on as a cancellation; a destroyed target just ends
        // the flight, with no effect or sound.
        stage.ThrowIfCancellationRequested();
        co_return;
    }
    if (views) {
        views->Despawn(view);
    }
    if (ecs) {
        Kestrel::Ecs::World& entities = ecs->Get();
        const Kestrel::Ecs::Entity vfx = Ecs::Extensions::CreateOneFrameEntity(entities);
        entities.GetStash<PlayCollectedVFXRequest>().Set(vfx, PlayCollectedVFXRequest{collector, resource});
        entities.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::OutputItem});
    }
}

// The view may have left the pile already; it is returned to the pool either way.
void ResourceStorageView::Despawn(const std::shared_ptr<ResourceAnimationView>& view) {
    const auto found = std::find(views.begin(), views.end(), view);
    if (found != views.end()) {
        views.erase(found);
    }
    if (pool) {
        pool->Despawn(view);
    }
}

void ResourceStorageView::Dispose() {
    while (!views.empty()) {
        std::shared_ptr<ResourceAnimationView> view = std::move(views.back());
        views.pop_back();
        if (pool) {
            pool->Despawn(view);
        }
    }
}

void ResourceStorageView::PublishFeedback(bool input) {
    if (world) {
        world->Get().GetEvent<Audio::PlayFeedbackEvent>().NextFrame(
            {input ? Audio::FeedbackActionType::InputItem : Audio::FeedbackActionType::OutputItem});
    }
}

// The navigation mesh is cut only while something lies in the pile; a view without a cut component
// is fine.
void ResourceStorageView::UpdateCut() {
    if (Kestrel::Nav::NavMeshCutComponent* cut = navmeshCut.Get()) {
        cut->SetEnabled(!views.empty());
    }
}

void ResourcePickupAnimator::Construct(std::shared_ptr<ResourceAnimationView::Pool> viewPool,
                                       Kestrel::CancellationToken stage) {
    pool = std::move(viewPool);
    stageToken = std::move(stage);
}

Kestrel::Task<> ResourcePickupAnimator::SendResource(Transform* skinTemplate, Transform& target, std::string itemId) {
    if (!pool) {
        co_return;
    }
    // Local copies, because this component may go while the view is in the air.
    const std::shared_ptr<ResourceAnimationView::Pool> views = pool;
    const Kestrel::CancellationToken token = stageToken;
    const std::shared_ptr<ResourceAnimationView> view =
        views->Spawn(skinTemplate, GetTransform().Position(), Kestrel::Engine::Quaternion::Identity(), std::move(itemId));
    const bool cancelled = co_await view->Follow(target, token).SuppressCancellation();
    // Unlike in FlyOut, the view is returned on every outcome, before a stage cancellation is
    // thrown on.
    views->Despawn(view);
    if (cancelled) {
        token.ThrowIfCancellationRequested();
    }
}

void RegisterResourceViewComponents() {
    Kestrel::Engine::RegisterComponent<ResourceStorageView>("ResourceStorageView");
    Kestrel::Engine::RegisterComponent<ResourcePickupAnimator>("ResourcePickupAnimator");
}

}  // namespace Cobbleton::Items
