/*
 * Keeps a second unit, the preview, in step with the player's unit so that the menu can draw it.
 * Creation copies the model and the components; after that, separate systems carry over level-ups,
 * equipment requests and picked-up items, and the preview is destroyed on the player's death or
 * with the system's disposal. The two units are linked both ways: PlayerPreviewReference on the
 * player names the preview, and PlayerPreview on the preview names the player. The shared rig also
 * remembers the current preview, so code that replaces or destroys one has to keep all these links
 * in agreement.
 */
#include "units/player/PlayerPreview.h"

#include <bit>
#include <vector>

#include "audio/feedback/UnitFeedback.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationStorage.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/pickups/PickupComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimator.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerSkin.h"
#include "units/stats/StatsComponents.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Transform;

bool IsSingleLayer(Kestrel::Engine::LayerMask mask) {
    // Counts the set bits: 0b1000 gives 1 and passes, while 0 gives 0 and 0b0110 gives 2, and both
    // fail. The cast is needed because std::popcount accepts only unsigned types.
    return std::popcount(static_cast<unsigned>(mask.value)) == 1;
}

void PlayerPreviewRig::DeclareFields(Kestrel::Engine::FieldList<PlayerPreviewRig>& fields) {
    fields.Add("anchor", &PlayerPreviewRig::anchor)
        .Add("animator", &PlayerPreviewRig::animator)
        .Add("previewCamera", &PlayerPreviewRig::previewCamera)
        .Add("layer", [](PlayerPreviewRig& rig, const Kestrel::Engine::FieldValue& value) {
            Kestrel::Engine::LayerMask mask;
            value.Read(mask);
            // The mask is read into a local and checked before it is stored, because LayerIndex is
            // only meaningful for a mask with one set bit.
            if (!IsSingleLayer(mask)) {
                value.Fail("the preview must be drawn on exactly one layer");
            }
            rig.layer = mask;
        }, [](const PlayerPreviewRig& from, PlayerPreviewRig& to, const Kestrel::Engine::CopyMap&) {
            // The mask is a plain value that refers to no other object, so the copy map has no
            // part in copying it.
            to.layer = from.layer;
        });
}

int PlayerPreviewRig::LayerIndex() const {
    // The number of trailing zero bits is the position of the single set bit: 0b1000 gives 3. A
    // mask of 0 would give 32, the width of the type, which is why empty masks are refused on
    // reading.
    return std::countr_zero(static_cast<unsigned>(layer.value));
}

// Stores the mask without the check made for scene files, so the caller must pass one with exactly
// one bit set. The camera reference is left as it was.
void PlayerPreviewRig::Set(Transform* anchorTransform, Kestrel::Engine::Animator* previewAnimator,
                           Kestrel::Engine::LayerMask previewLayer) {
    anchor = Kestrel::Engine::Ref<Transform>(anchorTransform);
    animator = Kestrel::Engine::Ref<Kestrel::Engine::Animator>(previewAnimator);
    layer = previewLayer;
    // Awake can only silence the animator that is assigned when it runs, so one handed over here
    // is silenced at once.
    if (previewAnimator != nullptr) {
        previewAnimator->SetFireEvents(false);
    }
}

void PlayerPreviewRig::Awake() {
    // The preview only shows clips: their events (steps, hits) belong to the player.
    if (Kestrel::Engine::Animator* previewAnimator = animator.Get()) {
        previewAnimator->SetFireEvents(false);
    }
}

void DestroyPlayerPreview(Entity preview) {
    if (preview.IsNull() || !Kestrel::Engine::Application::IsPlaying() || !preview.IsAlive()) {
        return;
    }
    Kestrel::Ecs::World& world = *preview.World();
    // The model is reached through the component, so it has to be destroyed before the entity that
    // holds the component. An entity without PlayerPreview is still disposed below.
    if (const PlayerPreview* component = world.GetStash<PlayerPreview>().TryGet(preview)) {
        if (Transform* skin = component->skin.Get()) {
            Kestrel::Engine::Object::Destroy(&skin->GetGameObject());
        }
    }
    // Asked a second time because destroying the model comes in between and may already have ended
    // the entity.
    if (preview.IsAlive()) {
        world.DisposeEntity(preview);
    }
}

namespace {

// The copy's transform at the place `original` has under `root`, or null when it is not under it.
Transform* Counterpart(const Transform& root, const Transform* original, Transform& copyRoot) {
    if (original == nullptr) {
        return nullptr;
    }
    // Records sibling indexes from `original` up to `root`, then replays them backwards from the
    // copy. For child 2 of child 0 of the root, path is {2, 0} and the walk takes GetChild(0),
    // then GetChild(2). If `original` is the root itself, path stays empty and the copy's root is
    // returned. This relies on both hierarchies having the same child order.
    std::vector<int> path;
    const Transform* at = original;
    while (at != &root) {
        // Going past the topmost parent without meeting `root` means that `original` lies outside
        // the model.
        if (at == nullptr) {
            return nullptr;
        }
        path.push_back(at->GetSiblingIndex());
        at = at->Parent();
    }
    Transform* found = &copyRoot;
    for (auto index = path.rbegin(); index != path.rend(); ++index) {
        // A copy with fewer children than the original yields null instead of an out-of-range
        // GetChild.
        if (*index >= found->ChildCount()) {
            return nullptr;
        }
        found = &found->GetChild(*index);
    }
    return found;
}

// Visits the whole hierarchy because the preview is drawn on one layer only: a child left on its
// former layer would be missing from the picture.
void SetLayerRecursively(Transform& transform, int layer) {
    transform.GetGameObject().SetLayer(layer);
    for (int i = 0; i < transform.ChildCount(); ++i) {
        SetLayerRecursively(transform.GetChild(i), layer);
    }
}

// Used on handles kept in components, since such a handle can outlast the entity it names.
bool IsLive(Entity entity) { return !entity.IsNull() && entity.IsAlive(); }

}  // namespace

PlayerPreviewCreationSystem::PlayerPreviewCreationSystem(std::shared_ptr<PlayerPreviewRig> rig)
    : rig_(std::move(rig)) {}

void PlayerPreviewCreationSystem::OnAwake() {
    // The unit must already carry PlayerPreviewReference while UnitCreatedFrame is on it; a
    // reference added after that frame does not lead to a preview.
    created_ = &World()->Filter().With<UnitCreatedFrame>().With<PlayerPreviewReference>().Build();
}

void PlayerPreviewCreationSystem::OnUpdate(float) {
    // The rig is an optional dependency, and without one no preview is made.
    if (created_->IsEmpty() || !rig_) {
        return;
    }
    for (const Entity unit : *created_) {
        Create(unit);
    }
}

void PlayerPreviewCreationSystem::Create(Entity unit) {
    Kestrel::Ecs::World& world = *World();
    PlayerPreviewReference& reference = world.GetStash<PlayerPreviewReference>().Get(unit);
    PlayerSkin* playerSkin = reference.skin.Get();
    Transform* anchor = rig_->Anchor();
    // Leaves before anything is destroyed or created, so a missing skin or anchor changes nothing.
    if (playerSkin == nullptr || anchor == nullptr) {
        return;
    }
    // The handle is about to be overwritten, and the former model would otherwise stay under the
    // anchor beside the new one.
    DestroyPlayerPreview(reference.preview);

    Kestrel::Engine::InstantiateOptions options;
    options.parent = anchor;
    Kestrel::Engine::GameObject& copy = Kestrel::Engine::Instantiate(playerSkin->GetGameObject(), options);
    Transform& copyTransform = copy.GetTransform();
    // Points into the UnitAnimator stash. This method writes to that stash only in its last
    // statement, after the pointer's final use; keep that order when adding steps.
    const UnitAnimator* playerAnimator = world.GetStash<UnitAnimator>().TryGet(unit);
    Kestrel::Engine::Animator* previewAnimator = rig_->PreviewAnimator();
    if (previewAnimator != nullptr && playerAnimator != nullptr && playerAnimator->Animator() != nullptr) {
        // By now the copied model is under the anchor, and the avatar is set just before Rebind,
        // so the animator binds with both in place.
        previewAnimator->SetAvatar(playerAnimator->Animator()->Avatar());
        previewAnimator->Rebind();
    }
    SetLayerRecursively(copyTransform, rig_->LayerIndex());

    const Entity preview = world.CreateEntity();
    // Recorded twice for different readers: the equipment and pickup systems find the preview
    // through the player's reference, while the destroy system's Dispose finds it through the rig.
    reference.preview = preview;
    rig_->SetPreview(preview);

    world.GetStash<PlayerPreview>().Set(preview, {Kestrel::Engine::Ref<Transform>(&copyTransform), unit});
    // The PlayerSkin is taken from the copied object, so work done on the preview's skin does not
    // touch the player's.
    world.GetStash<SkinWearerComponent>().Set(
        preview, {Kestrel::Engine::Ref<PlayerSkin>(copy.GetComponent<PlayerSkin>())});
    // This transform is the rig's anchor, the parent of the copy, whereas PlayerPreview::skin is
    // the copy itself.
    world.GetStash<Ecs::Common::TransformComponent>().Set(
        preview, Ecs::Common::TransformComponent{Kestrel::Engine::Ref<Transform>(anchor)});

    // Built in a local and stored afterwards, because the player's data is read from the same
    // stash that Set writes to. The wearables, effects and equipment below follow the same
    // pattern. Only baseTimings is taken over; the rest keeps its defaults.
    Ecs::Common::Animations::AnimatorClipTimings timings;
    if (const auto* playerTimings = world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().TryGet(unit)) {
        timings.baseTimings = playerTimings->baseTimings;
    }
    world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(preview, std::move(timings));

    UnitWearableComponent wearable;
    if (const UnitWearableComponent* playerWearable = world.GetStash<UnitWearableComponent>().TryGet(unit)) {
        const Transform& playerRoot = playerSkin->GetTransform();
        for (const WearableHolderPoint& point : playerWearable->points.points) {
            // A holder outside the copied model (on the unit's root) holds on the copy's root.
            Transform* holder = Counterpart(playerRoot, point.point.Get(), copyTransform);
            wearable.points.points.push_back(
                {point.key, Kestrel::Engine::Ref<Transform>(holder != nullptr ? holder : &copyTransform)});
        }
    }
    world.GetStash<UnitWearableComponent>().Set(preview, std::move(wearable));

    // Copied by value, so the preview has its own stats. A unit without the component gives
    // default stats, which then feed the health and speeds below.
    const UnitStatsComponent stats = world.GetStash<UnitStatsComponent>().Has(unit)
                                         ? world.GetStash<UnitStatsComponent>().Get(unit)
                                         : UnitStatsComponent{};
    world.GetStash<UnitStatsComponent>().Set(preview, stats);
    world.GetStash<StatModifierStorage>().Set(preview, {});
    // Both values start from the modified health: with 120 the preview gets {120, 120}, even if
    // the player is wounded at that moment.
    world.GetStash<Combat::HealthComponent>().Set(preview, {stats.modifiedStats.health, stats.modifiedStats.health});
    world.GetStash<MovementComponent>().Set(preview, {{}, stats.modifiedStats.movementSpeed, false});
    world.GetStash<RotationComponent>().Set(preview, {stats.modifiedStats.rotationSpeed});
    world.GetStash<Combat::ModificationStorage>().Set(preview, {});

    Ecs::Common::EffectsComponent effects;
    if (const auto* playerEffects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit)) {
        effects.settings = playerEffects->settings;
        effects.overrideEffects = playerEffects->overrideEffects;
    }
    world.GetStash<Ecs::Common::EffectsComponent>().Set(preview, std::move(effects));
    // Copy gives the preview its own feedback object. Unlike the components around it, this one is
    // left off when the player has none.
    if (const auto* feedback = world.GetStash<Audio::UnitFeedback>().TryGet(unit)) {
        world.GetStash<Audio::UnitFeedback>().Set(preview, feedback->Copy());
    }
    world.GetStash<Combat::AttackComponent>().Set(preview, {});
    // The preview carries attack and movement components as a unit does, and these two flags are
    // what hold it still.
    world.GetStash<Combat::AttackBlockFlag>().Set(preview, {});
    world.GetStash<MovementBlockFlag>().Set(preview, {});

    UnitEquipmentComponent equipment;
    if (const auto* playerEquipment = world.GetStash<UnitEquipmentComponent>().TryGet(unit)) {
        // Taken once, at creation. Equipment the player gains later is added by
        // PlayerPreviewEquipmentPickupSystem.
        equipment = *playerEquipment;
    }
    world.GetStash<UnitEquipmentComponent>().Set(preview, std::move(equipment));

    if (const auto* state = world.GetStash<PlayerUnitStateComponent>().TryGet(unit)) {
        const auto* levels = world.GetStash<PlayerUnitTemplate>().TryGet(state->template_);
        // With three levels, 0 to 2 pass, while -1 and 3 do not. An index out of range only skips
        // the modifications; the preview is still finished.
        if (levels != nullptr && state->level >= 0 && static_cast<std::size_t>(state->level) < levels->levels.size()) {
            Combat::ModificationArray copies;
            for (const auto& modification : levels->levels[static_cast<std::size_t>(state->level)].modifications) {
                // Empty entries are dropped, and each remaining modification is copied so that the
                // player and the preview do not share one object.
                if (modification) {
                    copies.push_back(modification->Copy());
                }
            }
            const Entity request = Ecs::Extensions::CreateOneFrameEntity(world);
            // Both entity slots name the preview, so the request does not involve the player.
            // PlayerPreviewChangeLevelSystem uses the same pair when it asks for the removal of
            // these modifications.
            world.GetStash<Combat::AddModifications>().Set(request, {preview, preview, std::move(copies)});
        }
    }

    UnitAnimator animator;
    animator.settings.animator = Kestrel::Engine::Ref<Kestrel::Engine::Animator>(previewAnimator);
    // Without an animator on the player the speed falls back to zero.
    animator.settings.movementApplicableSpeed =
        playerAnimator != nullptr ? playerAnimator->settings.movementApplicableSpeed : 0.0f;
    if (previewAnimator != nullptr && playerAnimator != nullptr && playerAnimator->Animator() != nullptr) {
        previewAnimator->SetRuntimeAnimatorController(playerAnimator->Animator()->GetRuntimeAnimatorController());
    }
    // Called once the player's controller has been assigned; in the reverse order the assignment
    // would land on top of whatever the override had set up.
    animator.OverrideAnimator();
    world.GetStash<UnitAnimator>().Set(preview, std::move(animator));
}

void PlayerPreviewChangeLevelSystem::OnAwake() {
    leveled_ = &World()->Filter().With<PlayerUnitStateComponent>().With<PlayerLevelUpFrame>().Build();
    previews_ = &World()->Filter().With<PlayerPreview>().Build();
}

void PlayerPreviewChangeLevelSystem::OnUpdate(float) {
    if (leveled_->IsEmpty() || previews_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    for (const Entity player : *leveled_) {
        const PlayerUnitTemplate::Level& level = world.GetStash<PlayerLevelUpFrame>().Get(player).newLevel;
        for (const Entity preview : *previews_) {
            // One short-lived entity carries the removal, the addition and the new base stats
            // together. Without the removal, the former level's modifications would remain beside
            // the new ones.
            const Entity changes = Ecs::Extensions::CreateOneFrameEntity(world);
            world.GetStash<Combat::RemoveModifications>().Set(changes, {preview, preview});
            world.GetStash<Combat::AddModifications>().Set(changes, {preview, preview, level.modifications});
            world.GetStash<ChangeUnitBaseStats>().Set(changes, {preview, level.stats});
        }
    }
}

namespace {

template <class TRequest>
void ToPreviews(Kestrel::Ecs::World& world, Kestrel::Ecs::Filter& players) {
    auto& requests = world.GetStash<TRequest>();
    auto& references = world.GetStash<PlayerPreviewReference>();
    for (const Entity player : players) {
        const Entity preview = references.Get(player).preview;
        // A player whose preview is gone keeps its request; only the copying is skipped.
        if (IsLive(preview)) {
            requests.Set(preview, requests.Get(player));
        }
    }
}

template <class TRequest>
void ToPlayers(Kestrel::Ecs::World& world, Kestrel::Ecs::Filter& previews) {
    auto& requests = world.GetStash<TRequest>();
    auto& mirrors = world.GetStash<PlayerPreview>();
    auto& changed = world.GetStash<UnitEquipmentChangedFrame>();
    for (const Entity preview : previews) {
        const Entity target = mirrors.Get(preview).target;
        if (IsLive(target)) {
            requests.Set(target, requests.Get(preview));
        }
        // Marks the preview even when its target is dead and nothing was passed on. TryAdd is used
        // because a preview with both an equip and a remove request in one update comes through
        // here twice.
        changed.TryAdd(preview);
    }
}

}  // namespace

void PlayerPreviewEquipmentSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The component beside the request tells the two directions apart: PlayerPreviewReference is
    // found on players, PlayerPreview on previews.
    playerEquips_ = &world.Filter().With<EquipRequest>().With<PlayerPreviewReference>().Build();
    playerRemoves_ = &world.Filter().With<RemoveEquipRequest>().With<PlayerPreviewReference>().Build();
    playerUpgrades_ = &world.Filter().With<UpgradeEquipRequest>().With<PlayerPreviewReference>().Build();
    previewEquips_ = &world.Filter().With<EquipRequest>().With<PlayerPreview>().Build();
    previewRemoves_ = &world.Filter().With<RemoveEquipRequest>().With<PlayerPreview>().Build();
    previewUpgrades_ = &world.Filter().With<UpgradeEquipRequest>().With<PlayerPreview>().Build();
    // PlayerMenuWindowSystem refreshes the open menus whenever it finds this marker, so one that
    // was never cleaned up would cause a refresh every frame.
    Ecs::Extensions::RegisterOneFrameFilter<UnitEquipmentChangedFrame>(world,
                                                                    Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void PlayerPreviewEquipmentSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    ToPreviews<EquipRequest>(world, *playerEquips_);
    ToPreviews<RemoveEquipRequest>(world, *playerRemoves_);
    ToPreviews<UpgradeEquipRequest>(world, *playerUpgrades_);
    // The player's requests just put on its preview come back to it in this update.
    world.Commit();
    // Works on requests made on the preview and on those just copied from the player. An equip
    // request on the player therefore goes to the preview, returns to the player and marks the
    // preview changed, so the menu also refreshes for changes that began on the player.
    ToPlayers<EquipRequest>(world, *previewEquips_);
    ToPlayers<RemoveEquipRequest>(world, *previewRemoves_);
    ToPlayers<UpgradeEquipRequest>(world, *previewUpgrades_);
}

PlayerPreviewDestroySystem::PlayerPreviewDestroySystem(std::shared_ptr<PlayerPreviewRig> rig) : rig_(std::move(rig)) {}

void PlayerPreviewDestroySystem::OnAwake() {
    dead_ = &World()->Filter().With<PlayerPreviewReference>().With<Combat::IsDeadFlag>().Build();
}

void PlayerPreviewDestroySystem::OnUpdate(float) {
    if (dead_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& references = world.GetStash<PlayerPreviewReference>();
    for (const Entity player : *dead_) {
        PlayerPreviewReference& reference = references.Get(player);
        // The handle is copied out first because the reference is cleared and removed before the
        // rig is compared with it.
        const Entity preview = reference.preview;
        DestroyPlayerPreview(preview);
        reference.preview = {};
        // Also takes the player out of the dead_ filter, so its death is handled once.
        references.Remove(player);
        // The rig is cleared only if it still names this preview; a newer one stays registered.
        if (rig_ && rig_->Preview() == preview) {
            rig_->ClearPreview();
        }
    }
}

// Goes by the rig and not by the players, so it needs no live player. Clearing the rig afterwards
// keeps it from holding a handle to a destroyed entity.
void PlayerPreviewDestroySystem::Dispose() {
    if (rig_) {
        DestroyPlayerPreview(rig_->Preview());
        rig_->ClearPreview();
    }
}

void PlayerPreviewEquipmentPickupSystem::OnAwake() {
    // Both components must be on the same entity: StoreItem supplies the collector and the count,
    // StoreEquipmentItem the equipment entity.
    stored_ = &World()->Filter().With<Items::StoreItem>().With<Items::StoreEquipmentItem>().Build();
}

void PlayerPreviewEquipmentPickupSystem::OnUpdate(float) {
    if (stored_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& references = world.GetStash<PlayerPreviewReference>();
    auto& owners = world.GetStash<UnitEquipmentComponent>();
    for (const Entity entity : *stored_) {
        const Items::StoreItem& store = world.GetStash<Items::StoreItem>().Get(entity);
        const PlayerPreviewReference* reference = references.TryGet(store.collector);
        // Collectors without a preview, or with one that is no longer alive, are passed over.
        if (reference == nullptr || !IsLive(reference->preview)) {
            continue;
        }
        UnitEquipmentComponent* owned = owners.TryGet(reference->preview);
        if (owned == nullptr) {
            continue;
        }
        const Entity item = world.GetStash<Items::StoreEquipmentItem>().Get(entity).equipment;
        // A count of 3 adds the same equipment entity three times; zero or less adds nothing.
        for (int i = 0; i < store.item.count; ++i) {
            owned->AddEquipment(item);
        }
    }
}

}  // namespace Cobbleton::Units
