#pragma once

#include <memory>
#include <string>

#include "platform/di/Inject.h"
#include "quests/IQuestService.h"
#include "quests/hints/HintTargetComponent.h"
#include "quests/hints/IHintFactory.h"
#include "quests/hints/PermanentHintComponent.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {


// Mirrors the quest service's current quest into one holder entity, marks the frame it changes
// and tags the entities the new quest's hints point at. A condition kind without world targets
// tags nothing (its error is logged once per quest), so the frame never fails over it. Without a
// hint factory (a scene with no hints) the holder is kept and nothing is tagged.
class CurrentQuestTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IQuestService>, Kestrel::Di::Optional<IHintFactory>>;
    CurrentQuestTrackSystem(std::shared_ptr<IQuestService> questService, std::shared_ptr<IHintFactory> hintFactory);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void UpdateHintTargets(const std::shared_ptr<QuestModel>& quest);

    std::shared_ptr<IQuestService> questService;
    std::shared_ptr<IHintFactory> hintFactory;
    Kestrel::Ecs::Filter* holderFilter = nullptr;
    Kestrel::Ecs::Stash<PermanentHintComponent>* holderStash = nullptr;
    Kestrel::Ecs::Stash<CurrentQuestChangedFrame>* changedStash = nullptr;
    Kestrel::Ecs::Stash<HintTargetComponent>* targetStash = nullptr;
    std::string reportedQuestId;
};

}  // namespace Cobbleton::Quest
