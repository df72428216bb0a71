/*
 * Draws working craft buildings: the stock counters and recipe, the stacks of goods, the progress
 * bar and the output zone's visual. Each update first refreshes the counters from the input zones,
 * then turns the tick's marker components (unit in, cycle start, cycle end, unit out) into stack
 * pushes, pops and animations. It is not purely visual: a delivered unit is reported as landed
 * from here, at the end of its flight, and buildings whose stock moves are marked dirty. Views,
 * zones and widgets are tied to the recipe by position, and a missing one is skipped.
 */
#include "buildings/craft/CraftBuildingView.h"

#include <algorithm>

#include "buildings/components/BuildingComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/views/ResourceStorageView.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/common/CommonControls.h"
#include "world/ICobbleWorld.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/TimedAnimatorView.h"

namespace Cobbleton::Buildings {

using Ecs::Common::ProcessorComponent;
using Kestrel::Ecs::Entity;

// The strings are the keys that scene data uses, so renaming one here means renaming it in the
// data too.
void InputZoneView::DeclareFields(Kestrel::Engine::FieldList<InputZoneView>& fields) {
    fields.Add("limitedCounter", &InputZoneView::limitedCounter).Add("icon", &InputZoneView::icon);
}

// Called for each recipe input on every update, so it compares with what was last shown and
// touches the widgets only on a change. Icon and numbers are checked apart: going from 3/10 to
// 4/10 rewrites the text and leaves the sprite alone.
void InputZoneView::SetData(std::shared_ptr<Kestrel::Engine::Sprite> sprite, int count, int limit) {
    if (sprite != shownSprite) {
        // The copy is kept before the parameter is moved into the icon; in the other order a null
        // sprite would be remembered.
        shownSprite = sprite;
        if (icon) {
            icon->SetSprite(std::move(sprite));
        }
    }
    if (count == shownCount && limit == shownLimit) {
        return;
    }
    shownCount = count;
    shownLimit = limit;
    Ui::LimitedCounter counter;
    counter.text = limitedCounter;
    counter.SetText(static_cast<float>(count), static_cast<float>(limit));
}

// inputZoneViews, inputItemViews and inputStorageViews are read by recipe position, so their order
// in the data has to follow the order of the building's inputs.
void CraftBuildingView::DeclareFields(Kestrel::Engine::FieldList<CraftBuildingView>& fields) {
    fields.Add("inputZoneViews", &CraftBuildingView::inputZoneViews)
        .Add("inputItemViews", &CraftBuildingView::inputItemViews)
        .Add("outputView", &CraftBuildingView::outputView)
        .Add("progressBar", &CraftBuildingView::progressBar)
        .Add("animatorView", &CraftBuildingView::animatorView)
        .Add("outputStorageView", &CraftBuildingView::outputStorageView)
        .Add("inputStorageViews", &CraftBuildingView::inputStorageViews)
        .Add("outputZoneVisual", &CraftBuildingView::outputZoneVisual)
        .Add("craftPopup", &CraftBuildingView::craftPopup);
}

void CraftBuildingView::DisposeStacks() {
    if (outputStorageView) {
        outputStorageView->Dispose();
    }
    for (const auto& stack : inputStorageViews) {
        if (stack) {
            stack->Dispose();
        }
    }
}

namespace {

// Gives null both for an index past the end and for an unset reference, so a scene may list fewer
// views than the recipe has inputs and callers need one check.
template <class T>
T* At(const std::vector<Kestrel::Engine::Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

std::shared_ptr<Kestrel::Engine::Sprite> IconOf(const Items::CountedEntityItem& item) {
    const Items::ItemTemplate* itemTemplate = item.Template();
    return itemTemplate != nullptr ? itemTemplate->icon : nullptr;
}

// Each landing gets a one-frame entity of its own. Set on the zone itself, a second unit landing
// in the same tick would overwrite the first.
void Land(Kestrel::Ecs::World& world, Entity zone, const Items::CountedEntityItem& item) {
    const Entity landing = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<StorageInputComplete>().Set(landing, StorageInputComplete{zone, item});
}

// The unit lands when its flight ends; a cancelled flight never lands it (it stays reserved).
Kestrel::Task<> FlyIn(Items::ResourceStorageView& stack, Kestrel::Engine::Transform& origin, Items::CountedEntityItem item,
                      std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, Entity zone) {
    // The flight may outlast this update, so what is used after the wait (item, world holder,
    // zone) is taken by value. The world is asked for again on landing instead of being held as a
    // reference.
    co_await stack.AnimatePush(origin, item);
    if (cobbleWorld) {
        Land(cobbleWorld->Get(), zone, item);
    }
}

// A time of exactly 0 means no cycle has begun, so a building waiting for inputs counts as idle,
// as does one whose processor is complete or absent.
bool IsCycleRunning(const ProcessorComponent* processor) {
    return processor != nullptr && processor->currentTime != 0 && !processor->IsComplete();
}

}  // namespace

CraftBuildingViewSystem::CraftBuildingViewSystem(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld)
    : cobbleWorld(std::move(cobbleWorld)) {}

void CraftBuildingViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    buildings = &world.Filter().With<CraftBuildingComponent>().With<Ecs::Common::Activation::IsActive>().Build();
    inputFrames = &world.Filter().With<ResourceStorageInputFrame>().Build();
    // Unlike the buildings filter, the start and finish filters do not ask for IsActive, which is
    // why their loops test it by hand.
    starts = &world.Filter().With<CraftBuildingComponent>().With<CraftBuildingProduceStartFrame>().Build();
    finishes = &world.Filter().With<CraftBuildingComponent>().With<CraftBuildingProduceFinishFrame>().Build();
    outputs = &world.Filter().With<ResourceStorageOutputZone>().With<ResourceStorageOutputFrame>().Build();
}

void CraftBuildingViewSystem::OnUpdate(float) {
    if (buildings->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // The order matters within one tick: units that arrive are pushed before a starting cycle pops
    // its inputs, and a finished product is pushed before a unit is taken out. The output step
    // comes last because it alone hides the output visual, after the cycle steps may have shown
    // it.
    Refresh(world);
    InputUnits(world);
    CycleStarts(world);
    CycleEnds(world);
    OutputUnits(world);
}

void CraftBuildingViewSystem::Refresh(Kestrel::Ecs::World& world) {
    auto& components = world.GetStash<CraftBuildingComponent>();
    auto& views = world.GetStash<CraftBuildingView>();
    auto& zones = world.GetStash<ResourceStorageInputZone>();
    for (const Entity entity : *buildings) {
        CraftBuildingView* view = views.TryGet(entity);
        if (view == nullptr) {
            continue;
        }
        const CraftBuildingComponent& building = components.Get(entity);
        for (std::size_t i = 0; i < building.input.size(); ++i) {
            const Items::CountedEntityItem& recipe = building.input[i];
            // A recipe position without a zone gets a default Entity, which the IsAlive test is
            // there to filter out along with destroyed zones.
            const Entity zoneEntity = i < building.storageInputEntities.size() ? building.storageInputEntities[i] : Entity{};
            const ResourceStorageInputZone* zone = world.IsAlive(zoneEntity) ? zones.TryGet(zoneEntity) : nullptr;
            if (zone == nullptr) {
                continue;
            }
            const auto found = zone->limitedResources.find(recipe.Id());
            InputZoneView* counter = At(view->inputZoneViews, i);
            if (found != zone->limitedResources.end() && counter != nullptr) {
                counter->SetData(IconOf(recipe), found->second.item.count, found->second.limit);
            }
        }
        // Counters change all the time but the recipe does not, so the part below runs once per
        // view.
        if (view->recipeShown) {
            continue;
        }
        view->recipeShown = true;
        for (std::size_t i = 0; i < view->inputItemViews.size(); ++i) {
            Ui::ItemView* item = view->inputItemViews[i].Get();
            if (item == nullptr) {
                continue;
            }
            if (i < building.input.size()) {
                item->SetPrice(IconOf(building.input[i]), building.input[i].count);
            } else {
                // Spare slots are hidden: with two inputs and three item views, the third is
                // switched off.
                item->GetGameObject().SetActive(false);
            }
        }
        if (view->outputView) {
            view->outputView->SetPrice(IconOf(building.output), building.output.count);
        }
    }
}

void CraftBuildingViewSystem::InputUnits(Kestrel::Ecs::World& world) {
    if (inputFrames->IsEmpty()) {
        return;
    }
    auto& frames = world.GetStash<ResourceStorageInputFrame>();
    auto& components = world.GetStash<CraftBuildingComponent>();
    auto& views = world.GetStash<CraftBuildingView>();
    auto& pickups = world.GetStash<Items::PickupTransformComponent>();
    for (const Entity frameEntity : *inputFrames) {
        const ResourceStorageInputFrame& frame = frames.Get(frameEntity);
        for (const Entity entity : *buildings) {
            const CraftBuildingComponent& building = components.Get(entity);
            const auto& zones = building.storageInputEntities;
            const auto found = std::find(zones.begin(), zones.end(), frame.second);
            if (found == zones.end()) {
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(found - zones.begin());
            CraftBuildingView* view = views.TryGet(entity);
            Items::ResourceStorageView* stack = view != nullptr ? At(view->inputStorageViews, index) : nullptr;
            // Marked before the branches below, so stock set at once and units still in flight
            // both lead to a save, even when the building has no view.
            Ecs::Extensions::SetDirty(entity);
            // No giver means there is nothing to fly from: the stack receives the whole total in
            // one push, for example 12 units, and no landing is reported.
            if (frame.first.IsNull()) {
                const Items::ItemTemplate* itemTemplate = frame.item.Template();
                if (stack != nullptr && itemTemplate != nullptr) {
                    stack->Push(*itemTemplate, frame.totalInputItemCount);
                }
                break;
            }
            const auto* pickup = world.IsAlive(frame.first) ? pickups.TryGet(frame.first) : nullptr;
            Kestrel::Engine::Transform* origin = pickup != nullptr ? pickup->outputTransform.Get() : nullptr;
            // The world holder is part of the test because FlyIn cannot report a landing without
            // it; such a unit takes the immediate path instead.
            if (stack != nullptr && origin != nullptr && cobbleWorld) {
                // Not awaited, so several units can be in the air while updates go on.
                FlyIn(*stack, *origin, frame.item, cobbleWorld, frame.second).Forget();
            } else {
                // Nothing to show the flight on: the unit lands at once.
                Land(world, frame.second, frame.item);
            }
            // The first building that lists the zone takes the frame, so a zone is expected to
            // belong to one building.
            break;
        }
    }
}

void CraftBuildingViewSystem::CycleStarts(Kestrel::Ecs::World& world) {
    if (starts->IsEmpty()) {
        return;
    }
    auto& components = world.GetStash<CraftBuildingComponent>();
    auto& views = world.GetStash<CraftBuildingView>();
    auto& processors = world.GetStash<ProcessorComponent>();
    for (const Entity entity : *starts) {
        CraftBuildingView* view = views.TryGet(entity);
        if (view == nullptr || !world.GetStash<Ecs::Common::Activation::IsActive>().Has(entity)) {
            continue;
        }
        const CraftBuildingComponent& building = components.Get(entity);
        const ProcessorComponent* processor = processors.TryGet(entity);
        // Without a processor the bar and the animator are given a length of 0.
        const float duration = processor != nullptr ? processor->maxTime : 0;
        if (view->progressBar) {
            view->progressBar->StartFilling(duration, true, true);
        }
        if (view->animatorView) {
            view->animatorView->Play(duration, building.currentLevelIndex);
        }
        if (view->outputZoneVisual) {
            view->outputZoneVisual->SetActive(true);
        }
        // The stacks drop by the recipe counts as soon as the cycle starts. The counters are not
        // touched here; they follow the zone's own count in Refresh.
        for (std::size_t j = 0; j < building.input.size(); ++j) {
            if (Items::ResourceStorageView* stack = At(view->inputStorageViews, j)) {
                stack->Pop(building.input[j].count);
            }
        }
    }
}

void CraftBuildingViewSystem::CycleEnds(Kestrel::Ecs::World& world) {
    if (finishes->IsEmpty()) {
        return;
    }
    auto& components = world.GetStash<CraftBuildingComponent>();
    auto& views = world.GetStash<CraftBuildingView>();
    auto& markers = world.GetStash<CraftBuildingProduceFinishFrame>();
    for (const Entity entity : *finishes) {
        CraftBuildingView* view = views.TryGet(entity);
        if (view == nullptr || !world.GetStash<Ecs::Common::Activation::IsActive>().Has(entity)) {
            continue;
        }
        const Items::ItemTemplate* product = components.Get(entity).output.Template();
        if (view->outputStorageView && product != nullptr) {
            // The amount comes from the finish marker, not from the recipe's output count.
            view->outputStorageView->Push(*product, markers.Get(entity).count);
        }
        // Needed even though a cycle start shows the visual too: a start that came while the
        // building was inactive was skipped.
        if (view->outputZoneVisual) {
            view->outputZoneVisual->SetActive(true);
        }
    }
}

void CraftBuildingViewSystem::OutputUnits(Kestrel::Ecs::World& world) {
    if (outputs->IsEmpty()) {
        return;
    }
    auto& frames = world.GetStash<ResourceStorageOutputFrame>();
    auto& zones = world.GetStash<ResourceStorageOutputZone>();
    auto& components = world.GetStash<CraftBuildingComponent>();
    auto& views = world.GetStash<CraftBuildingView>();
    auto& pickups = world.GetStash<Items::PickupTransformComponent>();
    auto& processors = world.GetStash<ProcessorComponent>();
    for (const Entity zone : *outputs) {
        const ResourceStorageOutputFrame& frame = frames.Get(zone);
        for (const Entity entity : *buildings) {
            const CraftBuildingComponent& building = components.Get(entity);
            if (building.storageOutputEntity != zone) {
                continue;
            }
            // With no living receiver the search ends here, with no animation, no hiding and no
            // dirty mark.
            if (frame.resourceReceiver.IsNull() || !world.IsAlive(frame.resourceReceiver)) {
                break;
            }
            CraftBuildingView* view = views.TryGet(entity);
            const auto* pickup = pickups.TryGet(frame.resourceReceiver);
            Kestrel::Engine::Transform* target = pickup != nullptr ? pickup->inputTransform.Get() : nullptr;
            if (view != nullptr && view->outputStorageView && target != nullptr) {
                view->outputStorageView->AnimatePop(*target, frame.resourceReceiver, frame.resource, 1);
            }
            // Taking the last unit hides the visual only if nothing is being made. If the zone
            // empties halfway through a cycle, it stays on for the product to come.
            if (view != nullptr && view->outputZoneVisual && zones.Get(zone).IsEmpty() &&
                !IsCycleRunning(processors.TryGet(entity))) {
                view->outputZoneVisual->SetActive(false);
            }
            Ecs::Extensions::SetDirty(entity);
            break;
        }
    }
}

void RegisterCraftBuildingViewComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<CraftBuildingViewProvider>("CraftBuildingViewProvider");
    Kestrel::Engine::RegisterComponent<InputZoneView>("InputZoneView");
}

}  // namespace Cobbleton::Buildings
