/*
 * Decides when the upgrade popup stands over a building, turns a tap on it into a request for the
 * upgrade window, and moves building animators to the level named by world events. The view system
 * spawns each popup with its building; a tap sets UpgradeWindowOpenedFlag there, and the view
 * system's next pass over that building sees the flag and returns the popup to the pool. No
 * upgrade is carried out here: UpgradeLevelAction only leaves an UpgradeFlag as a request. The
 * animation system works apart from the popups and shares just the UpgradeBuildingView component
 * with them.
 */
#include "buildings/upgrade/Upgrade.h"

#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/components/BuildingComponents.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/Reader.h"
#include "ui/WindowManager.h"
#include "ui/screens/upgrade/UpgradeBuildingWindow.h"
#include "units/collision/CollisionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionDataTypes.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Buildings {

namespace {

// An absent member leaves `out` as it was. A present one replaces it: with both parts empty it
// becomes the default string, while a single filled part is enough to build a reference.
void ReadLocalized(const Kestrel::Json::Reader& reader, std::string_view name, Kestrel::Engine::LocalizedString& out) {
    std::string table;
    std::string entry;
    if (const auto* node = reader.Find(name)) {
        const Kestrel::Json::Reader member = reader.Member(name, *node);
        member("table", table);
        member("entry", entry);
        out = table.empty() && entry.empty()
                  ? Kestrel::Engine::LocalizedString{}
                  : Kestrel::Engine::LocalizedString(Kestrel::Engine::TableReference(table),
                                                     Kestrel::Engine::TableEntryReference(entry));
    }
}

// The name is hashed once, on the first call, and not during static initialization.
int CurrentStateHash() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("CurrentState");
    return hash;
}

int ChangeStateHash() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("ChangeState");
    return hash;
}

}  // namespace

void UpgradePopup::DeclareFields(Kestrel::Engine::FieldList<UpgradePopup>&) {}

// Both dependencies are optional and may be null, so Tap checks them. Until this runs `onTap_` is
// empty and OnTap does nothing.
void UpgradePopup::Construct(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                             std::shared_ptr<Kestrel::Ui::WindowManager> windowManager) {
    world_ = std::move(cobbleWorld);
    windowManager_ = std::move(windowManager);
    onTap_ = [this] { Tap(); };
}

void UpgradePopup::Tap() {
    if (!world_ || world_->Get().IsDisposed()) {
        return;
    }
    Kestrel::Ecs::World& world = world_->Get();
    // The popup keeps only an entity handle, and the building may have been destroyed while the
    // popup was still up.
    if (!world.IsAlive(building_)) {
        return;
    }
    // The window is opened without naming a building, so this flag is the only mark made here of
    // which one was tapped.
    world.GetStash<UpgradeWindowOpenedFlag>().Set(building_, {});
    if (windowManager_) {
        windowManager_->OpenSubwindow<Ui::UpgradeBuildingWindow>().Forget();
    }
    // The feedback goes on an entity of its own that lasts one frame, so the building carries no
    // component to clean up.
    const Kestrel::Ecs::Entity mark = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<Audio::PlayFeedbackFrame>().Set(mark, Audio::PlayFeedbackFrame{Audio::FeedbackActionType::PressButton});
}

void UpgradeBuildingView::DeclareFields(Kestrel::Engine::FieldList<UpgradeBuildingView>& fields) {
    fields.Add("popupRoot", &UpgradeBuildingView::popupRoot)
        .Add("collisionTarget", &UpgradeBuildingView::collisionTarget)
        .Add("animatorStateChanger", &UpgradeBuildingView::animatorStateChanger);
}

void UpgradeBuildingLocalizationSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadLocalized(reader, "craftBuildingLimitName", craftBuildingLimitName);
    ReadLocalized(reader, "resourceGetterLimitName", resourceGetterLimitName);
}

UpgradeBuildingViewSystem::UpgradeBuildingViewSystem(std::shared_ptr<UpgradePopup::Pool> pool)
    : pool(std::move(pool)) {}

void UpgradeBuildingViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // A transformer's price is delivered into its zone, never bought: it shows no popup.
    buildings = &world.Filter().With<UpgradeBuildingView>().Without<TransformerComponent>().Build();
    // Only the player's detector: other units' contacts never raise a popup.
    detectors = &world.Filter().With<Units::CollisionUpdateFrame>().With<Units::ControlledByPlayer>().Build();
    views = &world.GetStash<UpgradeBuildingView>();
}

void UpgradeBuildingViewSystem::OnUpdate(float) {
    // With no player detector reporting this frame, popups stay as they are; they are not hidden.
    if (!pool || detectors->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // Only the first matching detector is consulted, which assumes a single player-controlled one.
    const auto& results = world.GetStash<Units::CollisionUpdateFrame>().Get(detectors->First());
    auto& offers = world.GetStash<UpgradeComponent>();
    auto& opened = world.GetStash<UpgradeWindowOpenedFlag>();
    for (const Kestrel::Ecs::Entity building : *buildings) {
        UpgradeBuildingView& view = views->Get(building);
        const Kestrel::Ecs::EntityProvider* target = view.collisionTarget.Get();
        const bool show = offers.Has(building) && !opened.Has(building) && view.popupRoot &&
                          target != nullptr && results.HasCollisionWith(target->GetEntity());
        // `upgradePopup` doubles as the record of what is shown, so the pool is touched only on a
        // change. For example, a touched building with an offer spawns once and then stays
        // untouched for frames, until the opened flag turns `show` false and the popup goes back.
        if (show && !view.upgradePopup) {
            view.upgradePopup = pool->Spawn(building, view.popupRoot.Get());
        } else if (!show && view.upgradePopup) {
            pool->Despawn(view.upgradePopup);
            // Dropping the pointer keeps the next frame from despawning the same popup again.
            view.upgradePopup.reset();
        }
    }
}

// Returns the popups still up to the pool. `buildings` is null if OnAwake never ran, and then
// there is nothing to walk.
void UpgradeBuildingViewSystem::Dispose() {
    if (!pool || buildings == nullptr || World() == nullptr) {
        return;
    }
    for (const Kestrel::Ecs::Entity building : *buildings) {
        UpgradeBuildingView& view = views->Get(building);
        if (view.upgradePopup) {
            pool->Despawn(view.upgradePopup);
            view.upgradePopup.reset();
        }
    }
}

void UpgradeBuildingAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    setEvents = &world.GetEvent<SetBuildingAnimationStateEvent>();
    changeEvents = &world.GetEvent<ChangeBuildingAnimationStateEvent>();
    views = &world.GetStash<UpgradeBuildingView>();
}

void UpgradeBuildingAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Events are read a frame after they are raised, so the entity may be gone by now; a building
    // without a view or an animator is skipped as well.
    const auto animatorOf = [&](Kestrel::Ecs::Entity entity) -> Utils::AnimatorStateChanger* {
        if (!world.IsAlive(entity)) {
            return nullptr;
        }
        const UpgradeBuildingView* view = views->TryGet(entity);
        return view != nullptr ? view->animatorStateChanger.Get() : nullptr;
    };
    for (const SetBuildingAnimationStateEvent& event : *setEvents) {
        if (auto* animator = animatorOf(event.entity)) {
            animator->SetInteger(CurrentStateHash(), event.level);
        }
    }
    // Changes run after sets, so a building that gets both in one frame ends on the change: set 1
    // and change 2 leave CurrentState at 2 with the trigger raised.
    for (const ChangeBuildingAnimationStateEvent& event : *changeEvents) {
        if (auto* animator = animatorOf(event.entity)) {
            // The trigger carries no value, so the level has to be written with it or the
            // transition would start from the old number.
            animator->SetInteger(CurrentStateHash(), event.level);
            animator->SetTrigger(ChangeStateHash());
        }
    }
}

// A building without an offer, such as one at its last level, is left alone. The price is not
// checked here, and repeating the action before the request is consumed still leaves one flag.
void UpgradeLevelAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
    if (world.IsAlive(entity) && world.GetStash<UpgradeComponent>().Has(entity)) {
        world.GetStash<UpgradeFlag>().Set(entity, UpgradeFlag{});
    }
}

// The action holds no data, so nothing is loaded and the returned task is already complete.
Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> UpgradeLevelActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader>,
    Kestrel::CancellationToken) const {
    return Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>>::FromResult(std::make_shared<UpgradeLevelAction>());
}

void UpgradeLevelActionData::ReadJson(const Kestrel::Json::Reader& reader) { reader("type", type); }

// These strings are the type names that data refers to, so they must stay in step with it even if
// a class is renamed.
void RegisterUpgradeComponents() {
    Kestrel::Engine::RegisterComponent<UpgradeBuildingViewProvider>("UpgradeBuildingViewProvider");
    Kestrel::Engine::RegisterComponent<UpgradePopup>("UpgradePopup");
    Ecs::Actions::ActionDataTypes::Register<UpgradeLevelActionData>("UpgradeLevelActionData");
}

void RegisterUpgradeDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<UpgradeBuildingLocalizationSettings>();
}

}  // namespace Cobbleton::Buildings
