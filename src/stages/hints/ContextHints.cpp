/*
 * Raises hints for objects the idle player touches and shows the nearest one in each balloon. The
 * collision systems turn contacts into markers on the objects, and clear those markers when no
 * idle player is left. The hint systems turn markers into ShowContextHintFrame, one from unmet
 * conditions, the other from a locked container's tool once a delay has run out. These frames are
 * short-lived, so they are raised again on each update for as long as the marker stays, and the
 * balloon system reads whichever are present.
 */
#include "stages/hints/ContextHints.h"

#include <limits>
#include <typeinfo>

#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "combat/battle/BattleState.h"
#include "combat/health/IsDeadFlag.h"
#include "items/components/InventoryModel.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/tools/ToolAspect.h"
#include "items/tools/ToolComponents.h"
#include "platform/ecs/World.h"
#include "stages/components/ContextBalloonComponent.h"
#include "stages/components/ContextHintComponents.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/interaction/PerformSystems.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/HintData.h"
#include "world/extensions/WorldExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Stages {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Ecs::Conditions::ICondition;

namespace {

// A null list counts as empty, so callers can pass a contact list that was not filled this frame.
bool Contains(const Units::EntityList* list, const Entity& entity) {
    if (list == nullptr) {
        return false;
    }
    for (const Entity& item : *list) {
        if (item == entity) {
            return true;
        }
    }
    return false;
}

// The players that can be hinted: alive, out of battle, with their contacts of this frame.
Kestrel::Ecs::FilterBuilder Players(World& world) {
    Kestrel::Ecs::FilterBuilder builder = world.Filter();
    builder.With<Units::ControlledByPlayer>()
        .With<Units::CollisionUpdateFrame>()
        .Without<Combat::IsDeadFlag>()
        .Without<Combat::InBattleStateFlag>();
    return builder;
}

// Lets the collision systems drop their markers in one go when no idle player is left to report
// the exits one by one.
template <class T>
void RemoveFromAll(World& world, Kestrel::Ecs::Filter& filter) {
    auto& stash = world.GetStash<T>();
    for (const Entity entity : filter) {
        stash.Remove(entity);
    }
}

}  // namespace

// The object that carries the hint and the one that is touched may be different entities: the
// marker goes on this entity, while the contacts are searched for the target's.
void ConditionHintObjectProvider::AddComponentTo(World& world, const Entity& entity) {
    world.GetStash<ConditionHintObject>().Set(entity, ConditionHintObject{collisionTarget});
}

void ConditionHintObjectProvider::RemoveComponentFrom(World& world, const Entity& entity) {
    world.GetStash<ConditionHintObject>().Remove(entity);
}

void ConditionHintCollisionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *this->World();
    // Only the idle player keeps its markers: an idle enemy or inhabitant counts for nothing.
    idlePlayers = &Players(world).With<Units::InIdleStateFlag>().Build();
    // Splitting the objects by marker means active contacts are tested only against unmarked
    // objects, and exits only against marked ones.
    objects = &world.Filter().With<ConditionHintObject>().Without<ConditionHintCollision>().Build();
    marked = &world.Filter().With<ConditionHintObject>().With<ConditionHintCollision>().Build();
}

void ConditionHintCollisionSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *this->World();
    // Exits are read from idle players only, so a marker kept while the player walks off could
    // miss its exit and stay behind.
    if (idlePlayers->IsEmpty()) {
        RemoveFromAll<ConditionHintCollision>(world, *marked);
        return;
    }
    auto& frames = world.GetStash<Units::CollisionUpdateFrame>();
    auto& hintObjects = world.GetStash<ConditionHintObject>();
    auto& collisions = world.GetStash<ConditionHintCollision>();
    for (const Entity player : *idlePlayers) {
        const Units::CollisionUpdateFrame& frame = frames.Get(player);
        for (const Entity object : *objects) {
            const Kestrel::Ecs::EntityProvider* target = hintObjects.Get(object).collisionTarget.Get();
            if (target != nullptr && Contains(frame.activeCollision.get(), target->GetEntity())) {
                collisions.Set(object, {});
            }
        }
        // An exit contact is what removes a marker here; being absent from the active contacts is
        // not enough.
        for (const Entity object : *marked) {
            const Kestrel::Ecs::EntityProvider* target = hintObjects.Get(object).collisionTarget.Get();
            if (target != nullptr && Contains(frame.collisionExit.get(), target->GetEntity())) {
                collisions.Remove(object);
            }
        }
    }
}

ConditionHintSystem::ConditionHintSystem(std::shared_ptr<Items::InventoryModel> inventory)
    : inventory(std::move(inventory)) {}

void ConditionHintSystem::OnAwake() {
    Kestrel::Ecs::World& world = *this->World();
    // Has the frames cleaned up, so a hint that is not raised again disappears.
    // UpgradeToolHintSystem sets the same component and relies on this registration, as it makes
    // none of its own.
    Ecs::Extensions::RegisterOneFrameFilter<ShowContextHintFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    frames = &world.GetStash<ShowContextHintFrame>();
    touched = &world.GetStash<ConditionHintCollision>();
    conditionStash = &world.GetStash<Ecs::Conditions::ConditionComponent>();
    handlerStash = &world.GetStash<Ecs::Handlers::HandlerComponent>();
    withConditions = &world.Filter().With<ConditionHintCollision>().With<Ecs::Conditions::ConditionComponent>().Build();
    withoutConditions =
        &world.Filter().With<ConditionHintCollision>().Without<Ecs::Conditions::ConditionComponent>().Build();
    // Handlers that are inactive or already performed offer no hint.
    handlers = &world.Filter()
                    .With<Ecs::Handlers::HandlerComponent>()
                    .With<Ecs::Common::Activation::IsActive>()
                    .With<Ecs::Conditions::ConditionComponent>()
                    .Without<Ecs::Handlers::HandlerPerformedFlag>()
                    .Build();
}

void ConditionHintSystem::OnUpdate(float) {
    // An object's own conditions take precedence: the handler pass below skips objects that have
    // any condition component, even when no hint was picked here.
    for (const Entity entity : *withConditions) {
        if (const auto* hint = PickHint(conditionStash->Get(entity))) {
            Raise(entity, *hint);
        }
    }
    if (withoutConditions->IsEmpty()) {
        return;
    }
    // One pass over the handlers in their order: each touched object keeps the hint its latest
    // handler picked, and is raised once afterwards (a request per handler cost a frame copy each).
    handlers->ForEach(*handlerStash, *conditionStash,
                      [this](Entity, const Ecs::Handlers::HandlerComponent& handler,
                             const Ecs::Conditions::ConditionComponent& component) {
                          ConditionHintCollision* collision = touched->TryGet(handler.target);
                          // The handler's target is either not touched, or was dealt with by the
                          // first loop through its own conditions.
                          if (collision == nullptr || conditionStash->Has(handler.target)) {
                              return;
                          }
                          if (const auto* hint = PickHint(component)) {
                              // A null pending means the object is not queued yet, so each object
                              // is queued once however many handlers target it. If two handlers
                              // both pick a hint, there is one entry and the second hint is
                              // raised; if the second picks none, the first one's hint stays.
                              if (collision->pending == nullptr) {
                                  pendingOwners.push_back(handler.target);
                              }
                              collision->pending = hint;
                          }
                      });
    for (const Entity entity : pendingOwners) {
        if (ConditionHintCollision* collision = touched->TryGet(entity)) {
            Raise(entity, *collision->pending);
            // Must be reset: a leftover pointer would keep the object out of the queue on the next
            // update, and it refers to a condition that may be gone by then.
            collision->pending = nullptr;
        }
    }
    pendingOwners.clear();  // keeps its room: the touched objects are few and the same from frame to frame
}

// Takes the first unmet condition, in list order, that has a non-empty hint; unmet ones without a
// hint are passed over. The result points at the condition's own handle rather than a copy, so it
// has to be used before the conditions change. Null means there is nothing to show.
const std::shared_ptr<const Ecs::Conditions::HintData>* ConditionHintSystem::PickHint(
    const Ecs::Conditions::ConditionComponent& component) const {
    for (const auto& condition : component.conditions) {
        if (condition == nullptr || condition->IsMet()) {
            continue;
        }
        // The price kind is final: its exact type is enough, and far cheaper than a cast per condition.
        const ICondition& unmet = *condition;
        if (typeid(unmet) == typeid(Buildings::TransformerItemPriceCondition)) {
            if (inventory) {
                const auto& price = static_cast<const Buildings::TransformerItemPriceCondition&>(unmet);
                for (const auto& [id, item] : price.GetPrice()) {
                    // Holding a single unit of any price item silences the whole component,
                    // including conditions further down the list. With a price of 5 of one item
                    // and 3 of another, an inventory of 1 and 0 gives no hint, while 0 and 0 goes
                    // on to the price hint. Without an inventory this test is skipped.
                    if (inventory->GetItemCount(id) >= 1) {
                        return nullptr;
                    }
                }
            }
        }
        const auto& hint = unmet.HintData();
        if (hint && !hint->Hint().IsEmpty()) {
            return &hint;
        }
    }
    return nullptr;
}

// Compares the message by address, not by text, which is enough because the frame points into the
// hint data itself. A frame with an icon or caption, or of another type, does not match and is
// replaced.
void ConditionHintSystem::Raise(Entity entity, const std::shared_ptr<const Ecs::Conditions::HintData>& hint) {
    ShowContextHintFrame* shown = frames->TryGet(entity);
    if (shown != nullptr && shown->type == HintType::Default && shown->message.get() == &hint->Hint() &&
        shown->icon == nullptr && shown->caption == nullptr) {
        return;  // the same hint, raised already
    }
    ShowContextHintFrame frame;
    frame.type = HintType::Default;
    // The aliasing constructor points at the string but shares ownership of the whole hint data,
    // so the string is not copied and stays valid for as long as the frame holds it.
    frame.message = std::shared_ptr<const Kestrel::Engine::LocalizedString>(hint, &hint->Hint());
    frames->Set(entity, std::move(frame));
}

UpgradeToolHintCollisionSystem::UpgradeToolHintCollisionSystem(std::shared_ptr<Units::PerformSystemSettings> settings)
    : settings(std::move(settings)) {}

void UpgradeToolHintCollisionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *this->World();
    // PerformComponent is part of the filter because the update reads it from each player without
    // a check.
    idlePlayers = &Players(world).With<Units::InIdleStateFlag>().With<Units::PerformComponent>().Build();
    marked = &world.Filter().With<UpgradeToolHintCollision>().Build();
}

void UpgradeToolHintCollisionSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *this->World();
    if (idlePlayers->IsEmpty()) {
        RemoveFromAll<UpgradeToolHintCollision>(world, *marked);
        return;
    }
    auto& frames = world.GetStash<Units::CollisionUpdateFrame>();
    auto& performs = world.GetStash<Units::PerformComponent>();
    auto& containers = world.GetStash<Items::ResourceContainerComponent>();
    auto& interactables = world.GetStash<Units::InteractableComponent>();
    auto& hints = world.GetStash<UpgradeToolHintCollision>();
    // Without settings the delay is 0, and the hint may show as soon as the marker is processed.
    const float delay = settings ? settings->upgradeToolHintDelay : 0;
    for (const Entity player : *idlePlayers) {
        const Units::CollisionUpdateFrame& frame = frames.Get(player);
        const Units::PerformComponent& perform = performs.Get(player);
        if (frame.activeCollision) {
            for (const Entity target : *frame.activeCollision) {
                // A marked target is skipped because setting the marker again would restart its
                // delay on every update and the hint would never come up. Contact lists can also
                // name entities that have died since.
                if (!world.IsAlive(target) || hints.Has(target)) {
                    continue;
                }
                const Items::ResourceContainerComponent* container = containers.TryGet(target);
                const Units::InteractableComponent* interactable = interactables.TryGet(target);
                // The hint concerns a tool the player already has, so a player without the
                // required tool gets no marker, nor does a container that is not locked. The
                // HasTool test also comes before GetTool below.
                if (container == nullptr || interactable == nullptr || !interactable->canInteractWith ||
                    !perform.HasTool(interactable->requiredTool) || !container->isLocked) {
                    continue;
                }
                const Entity tool = perform.GetTool(interactable->requiredTool);
                const Items::ToolAspect aspect(world, tool);
                hints.Set(target, UpgradeToolHintCollision{tool,
                                                           aspect.IsValid() ? aspect.Name()
                                                                            : Kestrel::Engine::LocalizedString(),
                                                           delay, interactable->toolLevel});
            }
        }
        if (frame.collisionExit) {
            for (const Entity target : *frame.collisionExit) {
                if (world.IsAlive(target)) {
                    // The rest of the delay goes with the marker, so touching the container again
                    // starts the wait from the full value.
                    hints.Remove(target);
                }
            }
        }
    }
}

UpgradeToolHintSystem::UpgradeToolHintSystem(std::shared_ptr<Units::PerformSystemSettings> settings)
    : settings(std::move(settings)) {}

// Fills the marker's message, caption and icon, which are then reused on later updates instead of
// being localized each time. It returns early when the name resolves to the text already shown.
void UpgradeToolHintSystem::Build(Kestrel::Ecs::World& world, UpgradeToolHintCollision& hint) const {
    std::string name = hint.name.GetLocalizedString();
    if (hint.message && name == hint.shownName) {
        return;
    }
    auto message = std::make_shared<Kestrel::Engine::LocalizedString>();
    auto caption = std::make_shared<Kestrel::Engine::LocalizedString>();
    // Without settings both strings stay empty but are not null, so the marker still counts as
    // built.
    if (settings) {
        *message = settings->shouldUpgradeToolMessage;
        message->SetArguments({Kestrel::Engine::LocalizedArgument(name)});
        *caption = settings->toolLevelCaption;
        // The level index counts from 0 and the caption from 1: index 2 is shown as 3.
        caption->SetArguments({Kestrel::Engine::LocalizedArgument(hint.levelIndex + 1)});
    }
    hint.message = std::move(message);
    hint.caption = std::move(caption);
    hint.shownName = std::move(name);
    hint.icon = nullptr;
    const Items::ToolAspect aspect(world, hint.toolEntity);
    // An index outside the template's levels leaves the icon null. With three levels, 0 to 2 give
    // an icon and 3 does not.
    if (aspect.IsValid() && hint.levelIndex >= 0 &&
        hint.levelIndex < static_cast<int>(aspect.Template().levels.size())) {
        hint.icon = aspect.GetLevel(hint.levelIndex).icon;
    }
}

void UpgradeToolHintSystem::OnAwake() { marked = &this->World()->Filter().With<UpgradeToolHintCollision>().Build(); }

void UpgradeToolHintSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *this->World();
    auto& hints = world.GetStash<UpgradeToolHintCollision>();
    auto& frames = world.GetStash<ShowContextHintFrame>();
    for (const Entity container : *marked) {
        UpgradeToolHintCollision& hint = hints.Get(container);
        // The update that uses up the delay still shows nothing. A delay of 0.5 at 0.2 per update
        // goes to 0.3, 0.1 and -0.1, and the hint appears on the fourth update.
        if (hint.delay > 0) {
            hint.delay -= deltaTime;
            continue;
        }
        // The tool display is requested anew on every update for as long as the hint is up, each
        // time on a fresh one-frame entity.
        const Entity request = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<Items::DisplayToolRequest>().Set(request, Items::DisplayToolRequest{hint.toolEntity});

        // Besides the first build, this retries while a name that is set still resolves to empty
        // text, so the message picks the name up once it is available.
        if (!hint.message || (hint.shownName.empty() && !hint.name.IsEmpty())) {
            Build(world, hint);
        }
        ShowContextHintFrame frame;
        frame.type = HintType::Detailed;
        frame.message = hint.message;
        frame.caption = hint.caption;
        frame.icon = hint.icon;
        frames.Set(container, std::move(frame));
    }
}

void ContextBalloonSystem::OnAwake() {
    Kestrel::Ecs::World& world = *this->World();
    balloons = &world.Filter().With<ContextBalloonComponent>().Build();
    requests = &world.Filter().With<ShowContextHintFrame>().Build();
}

// Each balloon chooses for itself among all raised frames, by distance from its own transform. A
// balloon without a transform finds none and is hidden like one with no requests.
void ContextBalloonSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *this->World();
    auto& views = world.GetStash<ContextBalloonComponent>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    auto& frames = world.GetStash<ShowContextHintFrame>();
    for (const Entity entity : *balloons) {
        ContextBalloonComponent& balloon = views.Get(entity);
        const Ecs::Common::TransformComponent* own = transforms.TryGet(entity);
        const ShowContextHintFrame* nearest = nullptr;
        if (own != nullptr && own->Transform() != nullptr) {
            const Kestrel::Engine::Vector3 position = own->Position();
            float best = std::numeric_limits<float>::infinity();
            for (const Entity request : *requests) {
                const Ecs::Common::TransformComponent* at = transforms.TryGet(request);
                if (at == nullptr || at->Transform() == nullptr) {
                    continue;
                }
                // Squared distances order the same way as real ones, so no root is needed: offsets
                // (3, 0, 4) and (0, 0, 6) give 25 and 36, and the first wins. On a tie the earlier
                // request stays.
                const float distance = (at->Position() - position).SqrMagnitude();
                if (nearest == nullptr || distance < best) {
                    best = distance;
                    // Points into the stash, so no frame may be added or removed before the view
                    // has been given it below.
                    nearest = &frames.Get(request);
                }
            }
        }
        ContextBalloon* view = balloon.view.Get();
        if (nearest == nullptr) {
            // The flag limits Hide to the update in which the last hint goes away.
            if (balloon.isShown) {
                balloon.isShown = false;
                if (view != nullptr) {
                    view->Hide();
                }
            }
            continue;
        }
        // Show is called only when the balloon goes from hidden to shown. After that the content
        // is refreshed on every update, since the nearest frame may belong to another object by
        // then.
        if (balloon.isShown) {
            if (view != nullptr) {
                view->UpdateContent(*nearest);
            }
        } else {
            balloon.isShown = true;
            if (view != nullptr) {
                view->Show(*nearest);
            }
        }
    }
}

}  // namespace Cobbleton::Stages
