/*
 * Turns construction events in the world into what the open carriage windows show. OnAwake builds
 * the filters once, and OnUpdate walks them in a fixed order: timers, started constructions,
 * finished ones, unlocks, then storage changes. Finished constructions and unlocks act through
 * ForEachWindowShowing, so they do nothing for a carriage that no window shows, while a starting
 * construction also repaints the carriage's own model in the world. The close-up container and the
 * analytics sender may be absent, and the work that needs them is then skipped.
 */
#include "home/ui/UpgradeCarriageWindowSystem.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/reception/CarriageWorkerPlacement.h"
#include "home/settings/HomeSettings.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "items/components/ItemStorage.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Material.h"
#include "ui/WindowFlags.h"
#include "units/components/PlayerComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Timer = Ecs::Timers::Timer;

UpgradeCarriageWindowSystem::UpgradeCarriageWindowSystem(std::shared_ptr<CarriageCloseupContainer> closeup,
                                                         std::shared_ptr<HomeSettings> homeSettings,
                                                         std::shared_ptr<Analytics::IAnalyticEventsSender> sender)
    : closeupContainer(std::move(closeup)), analyticEventsSender(std::move(sender)) {
    // The settings are read here and not kept. With no settings or an empty key
    // repairCarriageMaterial stays null, and that null is what the later SetMaterial and
    // SetRepairMaterial calls pass on.
    if (homeSettings && !homeSettings->repairCarriageMaterial.key.empty()) {
        // Nothing is drawn: the material stands for the settings' asset by its name (a material
        // needs a shader, so it gets a stand-in of the same name).
        repairCarriageMaterial = std::make_shared<Kestrel::Engine::Material>(
            Kestrel::Engine::Shader::Find(homeSettings->repairCarriageMaterial.key));
        repairCarriageMaterial->SetName(homeSettings->repairCarriageMaterial.key);
    }
}

// Must run before the first OnUpdate, which dereferences these pointers without a check.
void UpgradeCarriageWindowSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    openWindows = &world.Filter().With<CarriageWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    reinitializeFrames = &world.Filter().With<CarriagesWindowReinitializeFrame>().Build();
    constructionStarted = &world.Filter().With<BaseCarriageComponent>().With<Buildings::RepairStartFrame>().Build();
    // The view holder is part of this filter because the completion step reads it with Get and no
    // Has check; a finished carriage without one is not matched.
    constructionFinished = &world.Filter()
                                .With<BaseCarriageComponent>()
                                .With<Buildings::RepairCompleteFrame>()
                                .With<CarriageStateViewHolder>()
                                .Build();
    unlocked = &world.Filter().With<BaseCarriageComponent>().With<Ecs::Actions::ObjectUnlockedFrame>().Build();
    storageChanged = &world.Filter()
                          .With<Units::PlayerUnitStateComponent>()
                          .With<Items::ItemStorage>()
                          .With<Items::ItemStorageChangedFrame>()
                          .Build();
    carriages = &world.GetAspectFactory<CarriageAspect>();
}

// Runs the action once per open window that shows the carriage: twice if two windows show it, not
// at all if none does. A window reference that resolves to null is skipped.
void UpgradeCarriageWindowSystem::ForEachWindowShowing(Entity carriage,
                                                       const std::function<void(CarriageWindow&)>& action) {
    auto& windows = World()->GetStash<CarriageWindowComponent>();
    for (const Entity& entity : *openWindows) {
        CarriageWindow* window = windows.Get(entity).Window.Get();
        if (window != nullptr && window->CarriageEntity() == carriage) {
            action(*window);
        }
    }
}

void UpgradeCarriageWindowSystem::OnUpdate(float) {
    // A starting construction must get through even with no window open, because its world model
    // is repainted below. The other steps loop over open windows, so without one they have nothing
    // to do.
    if (openWindows->IsEmpty() && constructionStarted->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& windows = world.GetStash<CarriageWindowComponent>();
    auto& timers = world.GetStash<Timer>();
    const bool reinitialize = !reinitializeFrames->IsEmpty();
    for (const Entity& entity : *openWindows) {
        CarriageWindow* window = windows.Get(entity).Window.Get();
        if (window == nullptr || !world.IsAlive(window->CarriageEntity())) {
            continue;
        }
        const Entity carriage = window->CarriageEntity();
        const bool hasTimer = timers.Has(carriage);
        // A reinitialize request applies to all open windows. The timer decides the model: a
        // carriage that has one is shown under construction, one without it at its current level.
        if (reinitialize) {
            if (hasTimer) {
                ShowConstructionVisual(carriage);
            } else {
                ShowCurrentVisual(carriage);
            }
        }
        if (hasTimer) {
            const Timer& timer = timers.Get(carriage);
            window->UpdateTimer(timer.remainTime, timer.NormalizedTime());
        }
    }

    auto& slots = world.GetStash<CarriageSlotComponent>();
    for (const Entity& carriage : *constructionStarted) {
        ForEachWindowShowing(carriage, [this, carriage](CarriageWindow&) { ShowConstructionVisual(carriage); });
        if (!slots.Has(carriage)) {
            continue;
        }
        Kestrel::Engine::Transform* holder = slots.Get(carriage).visualHolder.Get();
        if (holder == nullptr) {
            continue;
        }
        for (int i = 0; i < holder->ChildCount(); ++i) {
            // A stub holds no skin.
            CarriageSkin* skin = holder->GetChild(i).GetGameObject().GetComponentInChildren<CarriageSkin>();
            if (skin != nullptr) {
                skin->SetMaterial(repairCarriageMaterial);
                skin->DisableActiveOnlyObjects();
            }
        }
    }

    auto& holders = world.GetStash<CarriageStateViewHolder>();
    auto& stateViews = world.GetStash<CarriageStateViewComponent>();
    for (const Entity& carriage : *constructionFinished) {
        ForEachWindowShowing(carriage, [&](CarriageWindow&) {
            const Entity view = holders.Get(carriage).entity;
            if (world.IsAlive(view) && stateViews.Has(view)) {
                stateViews.Get(view).SetCompleteState();
            }
            // The unlock is requested from inside the window callback, so a finished carriage that
            // no window shows gets no request from this step.
            world.GetStash<Ecs::Actions::UnlockRequest>().Set(carriage, {});
            const CarriageAspect& aspect = carriages->Get(carriage);
            if (analyticEventsSender) {
                // The level index is reported one higher, so index 0 is sent as 1 and index 2 as
                // 3.
                analyticEventsSender->SendCarriageUpgrade(aspect.Template().modelId, aspect.LevelIndex() + 1);
            }
        });
    }

    for (const Entity& carriage : *unlocked) {
        ForEachWindowShowing(carriage, [&](CarriageWindow& window) {
            // UpdateView takes whether the carriage is broken, as the storage step below shows;
            // here false is passed without a lookup.
            window.UpdateView(false);
            ShowCurrentVisual(carriage);
            if (closeupContainer) {
                if (carriages->Get(carriage).LevelIndex() <= 0) {
                    closeupContainer->PlayBuildVfx();
                } else {
                    closeupContainer->PlayUpgradeVfx();
                }
            }
        });
    }

    auto& broken = world.GetStash<Buildings::BrokenObjectComponent>();
    for (const Entity& player : *storageChanged) {
        (void)player;
        // Which entity changed does not matter: each open window is refreshed against the broken
        // state of its own carriage.
        for (const Entity& entity : *openWindows) {
            CarriageWindow* window = windows.Get(entity).Window.Get();
            if (window != nullptr && world.IsAlive(window->CarriageEntity())) {
                window->UpdateView(broken.Has(window->CarriageEntity()));
            }
        }
    }
}

const CarriageCloseupContainer::WorkerSkins& UpgradeCarriageWindowSystem::GetWorkerSkins(Entity carriage) {
    CollectWorkerSkins(*World(), carriage, workerSkins);
    return workerSkins;
}

void UpgradeCarriageWindowSystem::ShowCurrentVisual(Entity carriage) {
    if (!closeupContainer) {
        return;
    }
    const CarriageAspect& aspect = carriages->Get(carriage);
    closeupContainer->SetVisual(aspect.Level().skinPrefab.get(), GetWorkerSkins(carriage));
}

// During construction the close-up shows the previous level's skin in the repair material, with an
// empty list of worker skins. If TryGetPreviousLevel leaves level unset, SetVisual is given null
// instead of a skin.
void UpgradeCarriageWindowSystem::ShowConstructionVisual(Entity carriage) {
    if (!closeupContainer) {
        return;
    }
    const CarriageAspect& aspect = carriages->Get(carriage);
    CarriageTemplate::Level* level = nullptr;
    aspect.TryGetPreviousLevel(level);
    workerSkins.clear();
    closeupContainer->SetVisual(level != nullptr ? level->skinPrefab.get() : nullptr, workerSkins);
    closeupContainer->SetRepairMaterial(repairCarriageMaterial);
}

}  // namespace Cobbleton::Home
