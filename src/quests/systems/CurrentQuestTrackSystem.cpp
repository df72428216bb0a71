/*
 * Polls the quest service on each update and compares its current quest with the one remembered in
 * a holder entity. When they differ, it stores the new quest, marks the holder with a one-frame
 * component and rebuilds the hint target tags. OnAwake has to run first, since it creates the
 * holder and fetches the filter and stashes the other methods use.
 */
#include "quests/systems/CurrentQuestTrackSystem.h"

#include <exception>
#include <vector>

#include "platform/engine/Debug.h"
#include "quests/IQuestService.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/IHintFactory.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Quest {

CurrentQuestTrackSystem::CurrentQuestTrackSystem(std::shared_ptr<IQuestService> questService,
                                                 std::shared_ptr<IHintFactory> hintFactory)
    : questService(std::move(questService)), hintFactory(std::move(hintFactory)) {}

void CurrentQuestTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    holderFilter = &world.Filter().With<PermanentHintComponent>().Build();
    holderStash = &world.GetStash<PermanentHintComponent>();
    changedStash = &world.GetStash<CurrentQuestChangedFrame>();
    targetStash = &world.GetStash<HintTargetComponent>();
    holderStash->Set(world.CreateEntity(), PermanentHintComponent{});
    Ecs::Extensions::RegisterOneFrameFilter<CurrentQuestChangedFrame>(world,
                                                                     Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void CurrentQuestTrackSystem::OnUpdate(float) {
    if (holderFilter->IsEmpty()) {
        return;
    }
    const Kestrel::Ecs::Entity holder = *holderFilter->begin();
    PermanentHintComponent& hint = holderStash->Get(holder);
    std::shared_ptr<QuestModel> current = questService->CurrentQuest();
    // Compares pointers, not quest ids: a different QuestModel object counts as a change even if
    // it carries the same id.
    if (hint.currentQuest == current) {
        return;
    }
    hint.currentQuest = current;
    changedStash->Set(holder, CurrentQuestChangedFrame{});
    UpdateHintTargets(current);
}

void CurrentQuestTrackSystem::UpdateHintTargets(const std::shared_ptr<QuestModel>& quest) {
    // Clears the old tags before any early return, so they also go away when there is no current
    // quest or the new one shows no arrow.
    targetStash->RemoveAll();
    if (!quest || !hintFactory) {
        return;
    }
    const QuestData& data = *quest->Data();
    if (data.disableShowMe || !data.showArrow) {
        return;
    }
    try {
        if (data.completeConditionData) {
            for (const Kestrel::Ecs::Entity& entity :
                 hintFactory->GetConditionTargetEntities(*data.completeConditionData, true)) {
                targetStash->Set(entity, HintTargetComponent{false});
            }
        }
        if (data.UseOverrideShowMeId()) {
            for (const auto& list : hintFactory->GetOverrideTargetEntities(data.showMeObjects)) {
                for (const Kestrel::Ecs::Entity& entity : list) {
                    targetStash->Set(entity, HintTargetComponent{true});
                }
            }
        }
    } catch (const std::exception& error) {
        if (reportedQuestId != quest->Id()) {
            reportedQuestId = quest->Id();
            Kestrel::Engine::Debug::LogError("Hint targets of quest " + quest->Id() + ": " + error.what());
        }
    }
}

void CurrentQuestTrackSystem::Dispose() {
    // Covers a Dispose without OnAwake, and a second Dispose, because the filter pointer is reset
    // at the end.
    if (holderFilter == nullptr) {
        return;
    }
    // The holders are copied out first, so that no entity is disposed while the filter is being
    // iterated.
    std::vector<Kestrel::Ecs::Entity> holders;
    for (const Kestrel::Ecs::Entity holder : *holderFilter) {
        holders.push_back(holder);
    }
    for (const Kestrel::Ecs::Entity& holder : holders) {
        if (holder.IsAlive()) {
            World()->DisposeEntity(holder);
        }
    }
    holderFilter = nullptr;
}

}  // namespace Cobbleton::Quest
