/*
 * Shows how far a factory's production has come, in a popup inside the carriage window and on
 * balloons over the factory's state view. FactoryModule fills the popup when its view updates.
 * After that FactoryModuleSystem keeps it in step by matching one-frame markers against the
 * carriage in the open window, while FactoryBalloonSystem redraws balloons from similar markers
 * and moves their running progress. Both collect paths merely create a WarehouseStoreRequest; the
 * outcome returns later as a store or failure marker. The systems build their filters in OnAwake,
 * so it must run before OnUpdate.
 */
#include "home/ui/FactoryModule.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "core/localization/LocalizedTimer.h"
#include "home/carriages/CarriageComponents.h"
#include "home/factory/FactoryAspect.h"
#include "home/factory/FactoryComponents.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/HomeHUDStorage.h"
#include "home/ui/ReceptionFactoryViews.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "ui/common/NumberFormatters.h"
#include "units/components/PlayerComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

namespace {

// A progress that is infinite or not a number, such as 0/0, becomes an empty bar instead of
// reaching the image. Finite amounts pass through unclamped.
void Fill(const Kestrel::Engine::Ref<Kestrel::Engine::Image>& image, float amount) {
    if (Kestrel::Engine::Image* target = image.Get()) {
        target->SetFillAmount(std::isfinite(amount) ? amount : 0.0f);
    }
}

// A factory that makes nothing gives an endless time left: the label shows none rather than fail.
float ShownSeconds(float seconds) {
    // The finite test comes first because std::max would let infinity through. A timer slightly
    // past its end, say -0.2, shows as 0.
    return std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

// The result is a reference, either into the factory's component or to the static fallback, which
// is static so that it outlives the call. Use it at once, as the log lines do, and don't keep it
// across changes to the component.
const std::string& FactoryId(Kestrel::Ecs::World& world, Entity factory) {
    static const std::string none = "?";
    const auto* object = world.GetStash<Stages::WorldObjectComponent>().TryGet(factory);
    return object != nullptr ? object->uniqueId : none;
}

// The level the production still runs at while the next one is built; never below the first.
int RunningLevel(const FactoryAspect& factory) {
    // With LevelIndex 3 under construction the figures come from index 2. At LevelIndex 0 the
    // subtraction would give -1, and the clamp keeps it at 0.
    return std::max(factory.LevelIndex() - 1, 0);
}

// Gives null when the item has no template; callers pass that null on to SetSprite as it is.
std::shared_ptr<Kestrel::Engine::Sprite> ProductIcon(const FactoryAspect& factory) {
    const Items::ItemTemplate* product = factory.Item().Template();
    return product != nullptr ? product->icon : nullptr;
}

}  // namespace

// ---- FactoryActionPopup ----

void FactoryActionPopup::TimerBox::DeclareFields(Kestrel::Engine::FieldList<TimerBox>& fields) {
    fields.Add("box", &TimerBox::box).Add("icon", &TimerBox::icon);
}

// Tries the format on two integers and lets fmt judge it. "{0}/{1}" passes, "{0}/{2}" throws
// because there is no third argument, and "{0}" alone passes too, since fmt ignores arguments that
// the text doesn't use.
bool FactoryActionPopup::IsValidCounterFormat(const std::string& format) {
    try {
        (void)fmt::format(fmt::runtime(format), 0, 0);
        return true;
    } catch (const fmt::format_error&) {
        return false;
    }
}

void FactoryActionPopup::DeclareFields(Kestrel::Engine::FieldList<FactoryActionPopup>& fields) {
    fields.Add("pauseDescription", &FactoryActionPopup::pauseDescription)
        .Add("itemIcon", &FactoryActionPopup::itemIcon)
        .Add("itemCounter", &FactoryActionPopup::itemCounter)
        .Add(
            "counterFormat",
            [](FactoryActionPopup& popup, const Kestrel::Engine::FieldValue& value) {
                std::string format = value.AsString();
                // Checked while the field is read because UpdateCount formats with this text and
                // catches nothing: a bad format would otherwise throw in the middle of an update.
                if (!IsValidCounterFormat(format)) {
                    value.Fail(fmt::format("\"{}\" does not format a count and a capacity", format));
                }
                popup.counterFormat = std::move(format);
            },
            [](const FactoryActionPopup& from, FactoryActionPopup& to, const Kestrel::Engine::CopyMap&) {
                // A field with its own reader needs its own copy step as well. The text is copied
                // without a second check.
                to.counterFormat = from.counterFormat;
            })
        .Add("timer", &FactoryActionPopup::timer)
        .Add("timers", &FactoryActionPopup::timers)
        .Add("pause", &FactoryActionPopup::pause)
        .Add("clock", &FactoryActionPopup::clock)
        .Add("collectText", &FactoryActionPopup::collectText)
        .Add("collectButton", &FactoryActionPopup::collectButton)
        .Add("pauseBackground", &FactoryActionPopup::pauseBackground)
        .Add("productionBackground", &FactoryActionPopup::productionBackground)
        .Add("productionProgress", &FactoryActionPopup::productionProgress)
        .Add("pauseProgress", &FactoryActionPopup::pauseProgress)
        .Add("collectAnimation", &FactoryActionPopup::collectAnimation)
        .Add("collectButtonColors", &FactoryActionPopup::collectButtonColors);
}

// Hiding the boxes, or passing a null sprite, leaves the icons with the picture they had. The same
// boxes serve the production and paused looks, and the sprite (clock or pause) tells them apart.
void FactoryActionPopup::SetTimerBoxes(bool isShown, const std::shared_ptr<Kestrel::Engine::Sprite>& sprite) {
    for (const TimerBox& entry : timers) {
        SetShown(entry.box, isShown);
        if (isShown && sprite) {
            if (Kestrel::Engine::Image* image = entry.icon.Get()) {
                image->SetSprite(sprite);
            }
        }
    }
}

// Sets each part that the other looks change, so it can follow any of them.
// UpdateProductionProgress can then run alone on later updates, because it touches just the label
// and the bar.
void FactoryActionPopup::SetProductionState(float timeLeft, float progress) {
    SetShown(pauseDescription, false);
    SetTimerBoxes(true, clock);
    SetShown(collectText, false);
    if (Kestrel::Engine::Button* button = collectButton.Get()) {
        button->SetInteractable(false);
    }
    SetShown(pauseBackground, false);
    SetShown(productionBackground, true);
    UpdateProductionProgress(timeLeft, progress);
    StopCollectAnimation();
    Report("production");
}

void FactoryActionPopup::SetCollectState(bool canBeCollected) {
    SetShown(pauseDescription, false);
    SetTimerBoxes(false, nullptr);
    SetShown(collectText, true);
    if (Kestrel::Engine::Button* button = collectButton.Get()) {
        // Stays interactable even when canBeCollected is false: the tap then still sends a
        // request, which carries the factory's message for a failed store. The colour and the
        // missing animation show the difference.
        button->SetInteractable(true);
    }
    SetShown(pauseBackground, false);
    SetShown(productionBackground, true);
    // Collect reuses the production bar, filled to the end, as the button's background. The next
    // UpdateProductionProgress overwrites this fill.
    Fill(productionProgress, 1);
    if (canBeCollected) {
        PlayCollectAnimation();
    } else {
        StopCollectAnimation();
    }
    if (Kestrel::Engine::Image* image = productionProgress.Get()) {
        image->SetColor(collectButtonColors.GetColor(canBeCollected));
    }
    Report(canBeCollected ? "collect" : "collect, warehouse full");
}

// Paused has a bar and a background of its own, so the production bar isn't touched here. The
// description is the notice for an upgrade; callers pass false when the pause comes from having no
// workers.
void FactoryActionPopup::SetPausedState(float timeLeft, float progress, bool isDescriptionActive) {
    SetShown(pauseDescription, isDescriptionActive);
    SetTimerBoxes(true, pause);
    ShowTime(timeLeft);
    SetShown(collectText, false);
    if (Kestrel::Engine::Button* button = collectButton.Get()) {
        button->SetInteractable(false);
    }
    SetShown(pauseBackground, true);
    SetShown(productionBackground, false);
    Fill(pauseProgress, progress);
    StopCollectAnimation();
    Report(isDescriptionActive ? "paused, upgrade" : "paused");
}

// A paused look with an empty bar and no upgrade notice, the same arguments that SetUpPopup passes
// for a factory without workers.
void FactoryActionPopup::SetEmptyState(float timeLeft) {
    SetPausedState(timeLeft, 0, false);
}

void FactoryActionPopup::ShowTime(float seconds) {
    Kestrel::LocalizedTimer* label = timer.Get();
    // Leaves before shownWholeSeconds is written, so a time that reached no label isn't remembered
    // as shown.
    if (label == nullptr) {
        return;
    }
    // The label shows whole seconds: it is rewritten only when they change, so the running
    // production costs nothing between them.
    const float shown = ShownSeconds(seconds);
    // Rounds to the nearest millisecond first, then drops the fraction by integer division, so
    // float noise just under a full second doesn't show one second too few. 59.9996 gives 60000 ms
    // and 60 s; 59.9994 gives 59999 ms and 59 s. The cast must come before the division, or the
    // result would not be cut to whole seconds. The product is taken in double to keep the
    // milliseconds of long times.
    const long long whole =
        static_cast<long long>(std::floor(static_cast<double>(shown) * 1000.0 + 0.5)) / 1000;
    // shownWholeSeconds starts at -1 and the shown time is at least 0, so the first call writes
    // the label even for a time of 0.
    if (whole == shownWholeSeconds) {
        return;
    }
    shownWholeSeconds = whole;
    label->UpdateTime(shown);
}

// The cheap path for running production. It leaves backgrounds, icons and the button alone and so
// relies on SetProductionState having set the look before.
void FactoryActionPopup::UpdateProductionProgress(float timeLeft, float progress) {
    ShowTime(timeLeft);
    Fill(productionProgress, progress);
}

void FactoryActionPopup::SetItem(const std::shared_ptr<Kestrel::Engine::Sprite>& sprite, int count, int max) {
    if (Kestrel::Engine::Image* image = itemIcon.Get()) {
        // Set even when the sprite is null, so the icon of an earlier product doesn't stay behind.
        image->SetSprite(sprite);
    }
    UpdateCount(count, max);
}

void FactoryActionPopup::UpdateCount(int count, int max) {
    if (Kestrel::Engine::Text* text = itemCounter.Get()) {
        // The format is known only at run time, hence fmt::runtime. With the default "{0}/{1}", a
        // count of 3 and a capacity of 10 give "3/10".
        text->SetText(fmt::format(fmt::runtime(counterFormat), count, max));
    }
}

void FactoryActionPopup::PlayCollectAnimation() {
    if (Kestrel::Engine::Animation* animation = collectAnimation.Get()) {
        animation->Play();
    }
}

void FactoryActionPopup::StopCollectAnimation() {
    if (Kestrel::Engine::Animation* animation = collectAnimation.Get()) {
        // Back to the first frame, shown once, then still.
        animation->Rewind();
        animation->Sample();
        animation->Stop();
    }
}

void FactoryActionPopup::Report(const char* state) {
    // Compares addresses, not text. This works because callers pass string literals and each
    // state's literal stands at one place, so setting the same state again logs nothing. The
    // pointer is kept in stateName, so an argument must outlive the popup: don't pass the buffer
    // of a temporary string. StateName returns the same text, endings such as ", upgrade"
    // included.
    if (state != stateName) {
        Kestrel::Engine::Debug::Log(fmt::format("UI: Фабрика: попап {}", state));
    }
    stateName = state;
}

// ---- WorkerView ----

void WorkerView::DeclareFields(Kestrel::Engine::FieldList<WorkerView>& fields) {
    fields.Add("icon", &WorkerView::icon).Add("emptyIcon", &WorkerView::emptyIcon);
}

// Switches the whole workplace on or off. This differs from SetEmpty, which leaves the place
// visible and marks it as free.
void WorkerView::SetActive(bool isActive) {
    GetGameObject().SetActive(isActive);
}

void WorkerView::SetData(const std::shared_ptr<Kestrel::Engine::Sprite>& sprite) {
    // Brings back the portrait object, which an earlier SetEmpty(true) may have switched off; the
    // sprite alone would stay invisible.
    SetEmpty(false);
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->SetSprite(sprite);
    }
}

// The portrait and the free-place mark exclude each other, so both are switched together. The old
// sprite stays on the hidden portrait until SetData replaces it.
void WorkerView::SetEmpty(bool isEmpty) {
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->GetGameObject().SetActive(!isEmpty);
    }
    SetShown(emptyIcon, isEmpty);
}

// ---- FactoryModule ----

void FactoryModule::DeclareFields(Kestrel::Engine::FieldList<FactoryModule>& fields) {
    fields.Include<BaseCarriageWindowModule>()
        .Add("popup", &FactoryModule::popup)
        .Add("workerViews", &FactoryModule::workerViews)
        .Add("resourceAnimationOrigin", &FactoryModule::resourceAnimationOrigin)
        .Method("Collect", &FactoryModule::Collect);
}

bool FactoryModule::IsLiveFactory() const {
    // The order of the tests matters: each one makes the next allowed, and && stops at the first
    // that fails. A stash is reached only in a world that still exists and for an entity that is
    // still alive.
    return world != nullptr && !world->IsDisposed() && world->IsAlive(data.CarriageEntity) &&
           world->GetStash<FactoryComponent>().Has(data.CarriageEntity);
}

void FactoryModule::UpdateViewInternal() {
    if (!IsLiveFactory()) {
        return;
    }
    const FactoryAspect& factory = world->GetAspectFactory<FactoryAspect>().Get(data.CarriageEntity);
    SetUpPopup(factory);
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        FillLevelDescriptionRows(*panel, data.CurrentLevel);
    }
    SetUpWorkers(factory);
    // While this component is on the factory, its resources fly from the module's point. OnDestroy
    // takes it off again.
    world->GetStash<HUDResourceAnimationOriginOverrideComponent>().Set(data.CarriageEntity,
                                                                       {resourceAnimationOrigin});
    // Remembered apart from data and world, so that OnDestroy can find both the factory and its
    // world through this entity alone.
    originOwner = data.CarriageEntity;
}

// The order of the cases decides the look. Missing workers win over everything, and a complete
// factory shows collect even while an upgrade is under way, because that test comes before the
// pause. FactoryModuleSystem keeps the same rule by skipping complete factories when an upgrade
// starts or ends.
void FactoryModule::SetUpPopup(const FactoryAspect& factory) {
    FactoryActionPopup* target = popup.Get();
    if (target == nullptr) {
        return;
    }
    int max = factory.MaxItemCount();
    if (!factory.HasWorkers()) {
        target->SetPausedState(factory.TimeLeft(), 0, false);
    } else if (factory.IsComplete()) {
        target->SetCollectState(factory.CanBeCollected());
    } else if (factory.IsPaused()) {
        const int running = RunningLevel(factory);
        // While an upgrade runs, the count must stand against the capacity still in force: with
        // LevelIndex 2 being built, both the timing and the capacity come from index 1.
        max = factory.GetMaxItemCount(running);
        target->SetPausedState(factory.GetTiming(running), true);
    } else {
        target->SetProductionState(factory.CurrentTiming());
    }
    // Comes after the branches because the paused one may have changed max.
    target->SetItem(ProductIcon(factory), factory.CurrentItemCount(), max);
}

void FactoryModule::SetUpWorkers(const FactoryAspect& factory) {
    const WorkerPlacementComponent* placement =
        world->GetStash<WorkerPlacementComponent>().TryGet(factory.Entity());
    const int n = static_cast<int>(workerViews.size());
    // With 5 views and a maxCount of 3, m is 3 and firstShown is 2: views 0 and 1 are hidden, 2 to
    // 4 shown. A maxCount of 7 is cut to 5, a negative one becomes 0, and without a placement all
    // views are hidden.
    const int m = placement != nullptr ? std::clamp(placement->maxCount, 0, n) : 0;
    // The shown views are the last m; more places than views show every view.
    const int firstShown = n - m;
    auto& inhabitants = world->GetAspectFactory<InhabitantHomeAspect>();
    std::size_t worker = 0;
    for (int i = 0; i < n; ++i) {
        WorkerView* view = workerViews[static_cast<std::size_t>(i)].Get();
        // A missing view uses up its position but no worker; the next view shows that worker
        // instead.
        if (view == nullptr) {
            continue;
        }
        if (i < firstShown) {
            view->SetActive(false);
            continue;
        }
        view->SetActive(true);
        bool shown = false;
        // The worker index runs on across the views and moves before the checks, so an entry is
        // used at most once and a dead one leaves no gap. With the workers dead, B and three shown
        // places, the first shows B and the other two show the free-place mark.
        while (placement != nullptr && worker < placement->workers.size() && !shown) {
            const Entity entity = placement->workers[worker++];
            if (world->IsAlive(entity) && world->GetStash<InhabitantHomeComponent>().Has(entity)) {
                view->SetData(inhabitants.Get(entity).Icon());
                shown = true;
            }
        }
        if (!shown) {
            view->SetEmpty(true);
        }
    }
}

// Moves no items itself. The popup changes later, when FactoryModuleSystem sees
// WarehouseStoreFrame on this factory. The factory is checked again because it may have gone since
// the view was filled.
void FactoryModule::Collect() {
    if (!IsLiveFactory()) {
        return;
    }
    const FactoryAspect& factory = world->GetAspectFactory<FactoryAspect>().Get(data.CarriageEntity);
    const Entity request = Ecs::Extensions::CreateOneFrameEntity(*world);
    world->GetStash<WarehouseStoreRequest>().Set(
        request, WarehouseStoreRequest{data.CarriageEntity, Items::ItemSourceType::CarriageFactory,
                                       factory.Template().failedToStoreMessage});
    Kestrel::Engine::Debug::Log(
        fmt::format("UI: Фабрика {}: запрос склада из окна", FactoryId(*world, data.CarriageEntity)));
}

void FactoryModule::OnDestroy() {
    // Flights may not start from a point that goes with the module. The world is reached through
    // the factory's entity: a world gone before the module is then not touched.
    Kestrel::Ecs::World* owner = originOwner.World();
    if (owner == nullptr || owner->IsDisposed() || !owner->IsAlive(originOwner)) {
        return;
    }
    auto& overrides = owner->GetStash<HUDResourceAnimationOriginOverrideComponent>();
    const auto* current = overrides.TryGet(originOwner);
    // Removes the override only if it still points at this module's own origin. Another module may
    // have put its point on the same factory meanwhile, and that one must stay.
    if (current != nullptr && current->transform.Target() == resourceAnimationOrigin.Target()) {
        overrides.Remove(originOwner);
    }
}

void FactoryModuleComponent::DeclareFields(Kestrel::Engine::FieldList<FactoryModuleComponent>& fields) {
    fields.Add("popup", &FactoryModuleComponent::popup);
}

// ---- FactoryModuleSystem ----

void FactoryModuleSystem::OnAwake() {
    Kestrel::Ecs::World& ecs = *World();
    // The three excluded markers have branches of their own in OnUpdate that set the whole look.
    // Leaving those factories out keeps the running progress from being written again in the same
    // update.
    producing = &ecs.Filter()
                     .With<FactoryComponent>()
                     .With<IsBuilt>()
                     .Without<Buildings::RepairCompleteFrame>()
                     .Without<CarriageUpgradeFrame>()
                     .Without<WarehouseStoreFrame>()
                     .Build();
    upgradeStarted =
        &ecs.Filter().With<FactoryComponent>().With<IsBuilt>().With<CarriageUpgradeFrame>().Build();
    upgradeFinished =
        &ecs.Filter().With<FactoryComponent>().With<IsBuilt>().With<Buildings::RepairCompleteFrame>().Build();
    storageChanged =
        &ecs.Filter().With<FactoryComponent>().With<IsBuilt>().With<Items::ItemStorageChangedFrame>().Build();
    stored = &ecs.Filter().With<FactoryComponent>().With<IsBuilt>().With<WarehouseStoreFrame>().Build();
    modules = &ecs.Filter().With<FactoryModuleComponent>().Build();
    openWindows = &ecs.Filter().With<CarriageWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
}

Entity FactoryModuleSystem::ShownCarriage() const {
    Kestrel::Ecs::World& ecs = *World();
    auto& windows = ecs.GetStash<CarriageWindowComponent>();
    // The loop is just a way to take the first entity: its body returns in the first pass. A first
    // window whose reference is empty gives a null entity, even if further windows are open.
    for (const Entity entity : *openWindows) {
        const CarriageWindow* window = windows.Get(entity).Window.Get();
        return window != nullptr ? window->CarriageEntity() : Entity{};
    }
    return {};
}

// Several markers can be present in one update, and the branches run in a fixed order, so the
// later one decides the final look. Moving a branch changes which state wins.
void FactoryModuleSystem::OnUpdate(float) {
    if (modules->IsEmpty()) {
        return;
    }
    const Entity shown = ShownCarriage();
    // The null test comes first, as an update without an open carriage window reaches this point
    // with a null entity.
    if (shown.IsNull() || !World()->IsAlive(shown)) {
        return;
    }
    Kestrel::Ecs::World& ecs = *World();
    auto& factories = ecs.GetAspectFactory<FactoryAspect>();
    auto& popups = ecs.GetStash<FactoryModuleComponent>();
    // Membership in a filter stands for all its conditions at once, so the branches needn't test
    // for the factory component or the marker again. A carriage that is no factory is in none of
    // these filters, and no aspect is requested for it.
    auto contains = [shown](Kestrel::Ecs::Filter& filter) {
        if (filter.IsEmpty()) {
            return false;
        }
        for (const Entity entity : filter) {
            if (entity == shown) {
                return true;
            }
        }
        return false;
    };
    // Every module entity's popup gets the figures of the one shown carriage; which factory a
    // module was built for is not compared.
    auto forEachPopup = [&](auto&& apply) {
        for (const Entity entity : *modules) {
            if (FactoryActionPopup* popup = popups.Get(entity).popup.Get()) {
                apply(*popup);
            }
        }
    };

    if (contains(*storageChanged)) {
        const FactoryAspect& factory = factories.Get(shown);
        forEachPopup([&](FactoryActionPopup& popup) {
            // The look changes only when the storage is complete. Otherwise the new count is
            // enough, and the production or paused look stays.
            if (factory.IsComplete()) {
                popup.SetCollectState(factory.CanBeCollected());
            }
            popup.UpdateCount(factory.CurrentItemCount(), factory.MaxItemCount());
        });
    }
    if (contains(*upgradeFinished)) {
        const FactoryAspect& factory = factories.Get(shown);
        // A finished product waiting to be collected keeps the collect look when the upgrade ends.
        if (!factory.IsComplete()) {
            forEachPopup([&](FactoryActionPopup& popup) {
                if (factory.HasWorkers()) {
                    popup.SetProductionState(factory.CurrentTiming());
                } else {
                    popup.SetPausedState(factory.TimeLeft(), 0, false);
                }
                // The upgrade is done, so the capacity is that of the current level, no longer the
                // one from RunningLevel.
                popup.UpdateCount(factory.CurrentItemCount(), factory.MaxItemCount());
            });
        }
    }
    if (contains(*upgradeStarted)) {
        const FactoryAspect& factory = factories.Get(shown);
        if (!factory.IsComplete()) {
            const int running = RunningLevel(factory);
            forEachPopup([&](FactoryActionPopup& popup) {
                popup.SetPausedState(factory.GetTiming(running), true);
            });
        }
    }
    if (contains(*stored)) {
        const FactoryAspect& factory = factories.Get(shown);
        // Tells whether an upgrade is still under way. Emptying the factory in that time must lead
        // back to the paused look with the running level's figures, not to production.
        const bool upgrading = ecs.GetStash<Buildings::BrokenObjectComponent>().Has(shown);
        const int running = RunningLevel(factory);
        forEachPopup([&](FactoryActionPopup& popup) {
            if (upgrading) {
                popup.SetPausedState(factory.GetTiming(running), true);
                popup.UpdateCount(factory.CurrentItemCount(), factory.GetMaxItemCount(running));
            } else {
                popup.SetProductionState(factory.CurrentTiming());
                popup.UpdateCount(factory.CurrentItemCount(), factory.MaxItemCount());
            }
        });
    }
    if (contains(*producing)) {
        const FactoryAspect& factory = factories.Get(shown);
        // A paused factory shows its time on the pause bar, which SetPausedState has already
        // filled, so there is nothing to move.
        if (!factory.IsPaused()) {
            forEachPopup([&](FactoryActionPopup& popup) {
                popup.UpdateProductionProgress(factory.CurrentTiming());
            });
        }
    }
}

// ---- FactoryBalloonSystem ----

void FactoryBalloonSystem::OnAwake() {
    Kestrel::Ecs::World& ecs = *World();
    // These entities carry the failure and name the factory as sender; they are not the factories
    // themselves, so this filter doesn't ask for FactoryComponent.
    failures = &ecs.Filter().With<WarehouseStoreFailureFrame>().Build();
    storeRequested = &ecs.Filter().With<FactoryBalloonStoreRequest>().Build();
    withView = &ecs.Filter().With<FactoryComponent>().With<CarriageStateViewHolder>().Build();
    // This and the marker filters below don't ask for a state view. A factory without one still
    // gets to Refresh, which returns there without doing anything.
    assignmentChanged = &ecs.Filter().With<FactoryComponent>().With<AssignmentChangedFrame>().Build();
    storageChanged = &ecs.Filter().With<FactoryComponent>().With<Items::ItemStorageChangedFrame>().Build();
    spawned = &ecs.Filter().With<FactoryComponent>().With<FactorySpawnFrame>().Build();
    upgradeStarted = &ecs.Filter().With<FactoryComponent>().With<CarriageUpgradeFrame>().Build();
    timerStarted = &ecs.Filter().With<FactoryComponent>().With<Ecs::Timers::TimerStartedFrame>().Build();
    unlocked = &ecs.Filter().With<FactoryComponent>().With<Ecs::Actions::ObjectUnlockedFrame>().Build();
    playerStorageChanged =
        &ecs.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorageChangedFrame>().Build();
}

namespace {

// The balloon record of the factory's own live state view; null without one.
FactoryStateViewBalloon* BalloonOf(Kestrel::Ecs::World& world, Entity factory, Entity* viewEntity = nullptr) {
    const auto* holder = world.GetStash<CarriageStateViewHolder>().TryGet(factory);
    // The holder can outlast the view entity it names, so the entity is checked before its stash
    // is read.
    if (holder == nullptr || !world.IsAlive(holder->entity)) {
        return nullptr;
    }
    if (viewEntity != nullptr) {
        *viewEntity = holder->entity;
    }
    return world.GetStash<FactoryStateViewBalloon>().TryGet(holder->entity);
}

// A missing object counts as hidden. Refresh therefore doesn't list a factory whose view has no
// progress balloon.
bool IsShown(const Kestrel::Engine::Ref<GameObject>& object) {
    const GameObject* target = object.Get();
    return target != nullptr && target->ActiveSelf();
}

}  // namespace

// Works out the look from the current state alone, not from the marker that led here, so repeated
// calls in one update end in the same look. The early returns leave showingProgress as it is; the
// loop at the end of OnUpdate drops entries that lost their balloon.
void FactoryBalloonSystem::Refresh(Entity factory) {
    Kestrel::Ecs::World& ecs = *World();
    if (!ecs.IsAlive(factory) || !ecs.GetStash<FactoryComponent>().Has(factory)) {
        return;
    }
    FactoryStateViewBalloon* balloon = BalloonOf(ecs, factory);
    if (balloon == nullptr) {
        return;
    }
    // A timer that carries the finished flag no longer counts as building, so the balloons may
    // return while the Timer component is still there.
    const bool building = ecs.GetStash<Ecs::Timers::Timer>().Has(factory) &&
                          !ecs.GetStash<Ecs::Timers::TimerFinishedFlag>().Has(factory);
    const bool locked = ecs.GetStash<Ecs::Actions::IsLocked>().Has(factory);
    bool progressShown = false;
    // Building and locked come before completeness: a full factory shows no balloon either until
    // both have passed.
    if (building || locked) {
        SetShown(balloon->completeBalloon, false);
        SetShown(balloon->progressBalloon, false);
    } else {
        const FactoryAspect& aspect = ecs.GetAspectFactory<FactoryAspect>().Get(factory);
        if (aspect.IsComplete()) {
            // The icon and the count are written, and the line logged, only when the balloon goes
            // from hidden to shown. The capacity serves as the count because the factory is
            // complete.
            if (!IsShown(balloon->completeBalloon)) {
                if (Kestrel::Engine::Image* image = balloon->completeIcon.Get()) {
                    image->SetSprite(ProductIcon(aspect));
                }
                const std::string count = Ui::NumberNotation::ToNotation(aspect.MaxItemCount());
                if (Kestrel::Engine::Text* text = balloon->count.Get()) {
                    text->SetText(count);
                }
                SetShown(balloon->completeBalloon, true);
                Kestrel::Engine::Debug::Log(
                    fmt::format("UI: Фабрика {}: шар готово {}", FactoryId(ecs, factory), count));
            }
            SetShown(balloon->progressBalloon, false);
            // Outside the test above, because whether the goods can be collected may change while
            // the balloon stays up.
            balloon->SetCollectAvailable(aspect.CanBeCollected());
        } else if (aspect.HasWorkers()) {
            if (!IsShown(balloon->progressBalloon)) {
                if (Kestrel::Engine::Image* image = balloon->progressIcon.Get()) {
                    image->SetSprite(ProductIcon(aspect));
                }
                SetShown(balloon->progressBalloon, true);
            }
            balloon->SetProgress(aspect.Progress());
            SetShown(balloon->completeBalloon, false);
            // Read back instead of set to true: when the view has no progress balloon, SetShown
            // had nothing to show and the factory must not be listed.
            progressShown = IsShown(balloon->progressBalloon);
        } else {
            SetShown(balloon->completeBalloon, false);
            SetShown(balloon->progressBalloon, false);
        }
    }
    // Searching before adding keeps a factory from being listed twice, however many markers
    // refresh it in one update.
    const auto listed = std::find(showingProgress.begin(), showingProgress.end(), factory);
    if (progressShown && listed == showingProgress.end()) {
        showingProgress.push_back(factory);
    } else if (!progressShown && listed != showingProgress.end()) {
        showingProgress.erase(listed);
    }
}

void FactoryBalloonSystem::RefreshAll(Kestrel::Ecs::Filter& filter) {
    if (filter.IsEmpty()) {
        return;
    }
    for (const Entity factory : filter) {
        Refresh(factory);
    }
}

void FactoryBalloonSystem::OnUpdate(float) {
    Kestrel::Ecs::World& ecs = *World();
    if (!failures->IsEmpty()) {
        for (const Entity entity : *failures) {
            const Entity sender = ecs.GetStash<WarehouseStoreFailureFrame>().Get(entity).sender;
            // The sender may have been destroyed between its request and this failure marker.
            if (!ecs.IsAlive(sender)) {
                continue;
            }
            if (FactoryStateViewBalloon* balloon = BalloonOf(ecs, sender)) {
                if (FactoryStateView* view = balloon->view.Get()) {
                    view->AnimateFailure();
                }
            }
        }
    }
    if (withView->IsEmpty()) {
        return;
    }
    if (!storeRequested->IsEmpty()) {
        auto& storeRequests = ecs.GetStash<FactoryBalloonStoreRequest>();
        // The request sits on the view entity, but the warehouse needs the factory. Walking the
        // factories and looking at their views gives both.
        for (const Entity factory : *withView) {
            const Entity view = ecs.GetStash<CarriageStateViewHolder>().Get(factory).entity;
            if (!ecs.IsAlive(view) || !storeRequests.Has(view)) {
                continue;
            }
            // Taken off at once, so that one tap leads to one warehouse request and the next
            // update doesn't send it again.
            storeRequests.Remove(view);
            const FactoryAspect& aspect = ecs.GetAspectFactory<FactoryAspect>().Get(factory);
            // A plain entity: the warehouse takes it in the next update and removes it.
            ecs.GetStash<WarehouseStoreRequest>().Set(
                ecs.CreateEntity(), WarehouseStoreRequest{factory, Items::ItemSourceType::CarriageFactory,
                                                          aspect.Template().failedToStoreMessage});
            Kestrel::Engine::Debug::Log(
                fmt::format("UI: Фабрика {}: запрос склада с шара", FactoryId(ecs, factory)));
        }
    }
    RefreshAll(*assignmentChanged);
    RefreshAll(*storageChanged);
    RefreshAll(*spawned);
    RefreshAll(*upgradeStarted);
    RefreshAll(*timerStarted);
    RefreshAll(*unlocked);
    if (!playerStorageChanged->IsEmpty()) {
        for (const Entity player : *playerStorageChanged) {
            (void)player;
            // The player's storage bears on more than one factory: whether goods can be collected
            // may have changed for any of them, so all those with a view are refreshed.
            RefreshAll(*withView);
        }
    }
    // The progress of the shown progress balloons; one hidden or gone since leaves the list.
    for (std::size_t i = 0; i < showingProgress.size();) {
        const Entity factory = showingProgress[i];
        // Checked afresh because the list outlives single updates and a factory may have died or
        // lost its component since. The aspect is read below only after this test.
        FactoryStateViewBalloon* balloon = ecs.IsAlive(factory) && ecs.GetStash<FactoryComponent>().Has(factory)
                                               ? BalloonOf(ecs, factory)
                                               : nullptr;
        if (balloon == nullptr || !IsShown(balloon->progressBalloon)) {
            // Removes by moving the last entry into the gap, since the order of the list doesn't
            // matter. The index stays, so the moved entry is checked too: if A is hidden in A, B,
            // C, the list becomes C, B and C comes next. For the last entry this is a plain
            // removal.
            showingProgress[i] = showingProgress.back();
            showingProgress.pop_back();
            continue;
        }
        balloon->SetProgress(ecs.GetAspectFactory<FactoryAspect>().Get(factory).Progress());
        ++i;
    }
}

void RegisterFactoryModuleComponents() {
    // The popup's time label; a name registered twice for the same class is kept once.
    Kestrel::Engine::RegisterComponent<Kestrel::LocalizedTimer>("LocalizedTimer");
    Kestrel::Engine::RegisterComponent<FactoryActionPopup>("FactoryActionPopup");
    Kestrel::Engine::RegisterComponent<WorkerView>("WorkerView");
    // The module factory hands the module its data and world through Construct.
    Kestrel::Engine::RegisterComponent<FactoryModule>("FactoryModule");
    // The provider is registered, not FactoryModuleComponent: that one is a plain struct for an
    // entity, and the provider is its scene component.
    Kestrel::Engine::RegisterComponent<FactoryModuleComponentProvider>("FactoryModuleComponentProvider");
}

}  // namespace Cobbleton::Home
