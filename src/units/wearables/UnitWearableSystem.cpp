/*
 * Turns wearable request components on units into visible items on their models. OnUpdate drains
 * one kind of request after another and does the work through Show and Hide, which are static and
 * keep their state in the unit's UnitWearableComponent. Show records an instantiated copy of the
 * item's skin for the slot and applies that copy's settings to the unit. Hide later reads the same
 * copy to take them back, so the copy has to stay alive until the undo is done.
 */
#include "units/wearables/UnitWearableSystem.h"

#include <vector>

#include "items/components/WearableComponent.h"
#include "items/components/WearableConfig.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "units/animation/UnitAnimator.h"
#include "units/wearables/UpdateWearableRequest.h"
#include "units/wearables/WearableRequests.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;


namespace {

// On a unit's object: the visuals shown without a holder, which its destruction takes along (a
// copy under a holder goes with the model by itself).
class UnparentedWearables final : public Kestrel::Engine::Component {
public:
    // Handles whose copy is already destroyed are dropped first, so a unit that changes such items
    // many times keeps a list only as long as the copies still alive.
    void Own(Kestrel::Engine::GameObject& copy) {
        std::erase_if(copies, [](const auto& held) { return !held; });
        copies.emplace_back(&copy);
    }
    void OnDestroy() override {
        for (const auto& copy : copies) {
            if (auto* object = copy.Get()) {
                Kestrel::Engine::Object::Destroy(object);
            }
        }
        copies.clear();
    }

    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> copies;
};

// Null for a dead entity as well as for a live one without the component; the callers treat both
// as nothing to do. The alive check comes before the stash is asked.
const Items::WearableComponent* WearableOf(Kestrel::Ecs::World& world, Entity wearable) {
    return world.IsAlive(wearable) ? world.GetStash<Items::WearableComponent>().TryGet(wearable) : nullptr;
}

}  // namespace

// Each filter also asks for UnitWearableComponent, which is why OnUpdate can call
// components.Get(unit) without a check. A request on an entity without that component is neither
// served nor removed here.
void UnitWearableSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    opens_ = &world.Filter().With<OpenWearableSlotRequest>().With<UnitWearableComponent>().Build();
    closes_ = &world.Filter().With<CloseWearableSlotRequest>().With<UnitWearableComponent>().Build();
    hides_ = &world.Filter().With<HideWearableRequest>().With<UnitWearableComponent>().Build();
    shows_ = &world.Filter().With<ShowWearableRequest>().With<UnitWearableComponent>().Build();
    updates_ = &world.Filter().With<UpdateWearableRequest>().With<UnitWearableComponent>().Build();
}

// An item already recorded in its slot returns early, so repeating a show makes no second copy. To
// rebuild the visual of the same item, the slot must be hidden first.
void UnitWearableSystem::Show(Kestrel::Ecs::World& world, Entity unit, UnitWearableComponent& wearables, Entity wearable) {
    const Items::WearableComponent* item = WearableOf(world, wearable);
    if (item == nullptr || wearables.HasSameWearableInSlot(item->slot, wearable)) {
        return;
    }
    // The old item's undo must run before the new item's settings go on. If both disable the same
    // layer, Hide sets it to 1 and the code below sets it to 0 again; in the other order it would
    // end at 1.
    Hide(world, unit, wearables, item->slot);
    // An item without a skin still takes the slot, with an empty handle, so the same-item check
    // works for it and a later Hide just clears the entry.
    if (item->skin == nullptr) {
        wearables.ShowWearable(wearable, nullptr, item->slot);
        return;
    }
    Kestrel::Engine::Transform* holder = wearables.GetHolder(item->holderKey);
    Items::WearableConfig& copy = Kestrel::Engine::Instantiate(*item->skin, holder);
    if (holder == nullptr) {
        if (const auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(unit);
            transform != nullptr && transform->Transform() != nullptr) {
            Kestrel::Engine::GameObject& owner = transform->Transform()->GetGameObject();
            UnparentedWearables* owned = owner.GetComponent<UnparentedWearables>();
            if (owned == nullptr) {
                owned = &owner.AddComponent<UnparentedWearables>();
            }
            owned->Own(copy.GetGameObject());
        }
    }
    wearables.ShowWearable(wearable, Kestrel::Engine::Ref<Items::WearableConfig>(copy), item->slot);
    if (auto* animator = world.GetStash<UnitAnimator>().TryGet(unit)) {
        animator->SetOverrideClips(copy.overrideClips);
        // The layers to disable get 0 before the item's own layers get 1, so a name in both lists
        // is set to 1 last. Hide uses the same order with the values swapped.
        animator->SetOverrideLayers(copy.disableLayerNames, 0);
        animator->SetOverrideLayers(copy.layerNames, 1);
        if (copy.animator) {
            animator->AddExternalAnimator(copy.animator.Get());
        }
    }
    if (auto* timings = world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().TryGet(unit)) {
        timings->AddOverrides(copy.timings);
    }
    if (auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit)) {
        effects->AddOverrideEffects(copy.effects);
    }
}

void UnitWearableSystem::Hide(Kestrel::Ecs::World& world, Entity unit, UnitWearableComponent& wearables, WearableSlot slot) {
    if (!wearables.HasShownWearableInSlot(slot)) {
        return;
    }
    // Taken by value, because the next line erases the map entry and the handle is still needed
    // after it.
    const ShownWearable shown = wearables.GetShownWearable(slot);
    wearables.HideWearable(slot);
    Items::WearableConfig* copy = shown.skin.Get();
    // Empty for an item shown without a skin and for a copy already destroyed with the model. The
    // slot is free by now, and there is no copy to read the undo lists from.
    if (copy == nullptr) {
        return;
    }
    if (auto* animator = world.GetStash<UnitAnimator>().TryGet(unit)) {
        animator->SetOverrideLayers(copy->disableLayerNames, 1);
        animator->SetOverrideLayers(copy->layerNames, 0);
        if (copy->animator) {
            animator->RemoveExternalAnimator(copy->animator.Get());
        }
        animator->CleanOverrideClips();
    }
    if (auto* timings = world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().TryGet(unit)) {
        timings->RemoveOverrides(copy->timings);
    }
    if (auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit)) {
        effects->RemoveOverrideEffects(copy->effects);
    }
    // Destroyed last, since every undo step above reads its lists from the copy.
    Kestrel::Engine::Object::Destroy(&copy->GetGameObject());
}

void UnitWearableSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& components = world.GetStash<UnitWearableComponent>();
    auto& opens = world.GetStash<OpenWearableSlotRequest>();
    auto& closes = world.GetStash<CloseWearableSlotRequest>();
    auto& hides = world.GetStash<HideWearableRequest>();
    auto& shows = world.GetStash<ShowWearableRequest>();
    auto& updates = world.GetStash<UpdateWearableRequest>();
    // The order of these passes decides what requests of one frame add up to. Open and close for
    // one slot leave it closed; hiding item A and showing item B of the same slot leaves B shown.
    opens_->ForEach(opens, [&](Entity unit, OpenWearableSlotRequest& request) {
        components.Get(unit).OpenSlot(request.slot);
        opens.Remove(unit);
    });
    closes_->ForEach(closes, [&](Entity unit, CloseWearableSlotRequest& request) {
        UnitWearableComponent& wearables = components.Get(unit);
        Hide(world, unit, wearables, request.slot);
        wearables.CloseSlot(request.slot);
        closes.Remove(unit);
    });
    hides_->ForEach(hides, [&](Entity unit, HideWearableRequest& request) {
        if (const Items::WearableComponent* item = WearableOf(world, request.wearable)) {
            Hide(world, unit, components.Get(unit), item->slot);
        }
        // Removed even when the item was dead and nothing was hidden; otherwise the request would
        // be served again each frame.
        hides.Remove(unit);
    });
    shows_->ForEach(shows, [&](Entity unit, ShowWearableRequest& request) {
        Show(world, unit, components.Get(unit), request.wearable);
        shows.Remove(unit);
    });
    updates_->ForEach(updates, [&](Entity unit, UpdateWearableRequest& request) {
        UnitWearableComponent& wearables = components.Get(unit);
        if (const Items::WearableComponent* item = WearableOf(world, request.item);
            item != nullptr && wearables.HasSameWearableInSlot(item->slot, request.item)) {
            // Hide works from the copy on display, so it undoes the old skin's settings although
            // the item may already name a new one. It also empties the slot, without which Show
            // would return early for the same item.
            Hide(world, unit, wearables, item->slot);
            Show(world, unit, wearables, request.item);
        }
        updates.Remove(unit);
    });
}

}  // namespace Cobbleton::Units
