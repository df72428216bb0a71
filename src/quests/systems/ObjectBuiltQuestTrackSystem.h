#pragma once

#include <memory>

#include "buildings/repair/RepairCompleteFrame.h"
#include "platform/di/Inject.h"
#include "quests/events/QuestEventHandler.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {

// A finished repair or construction counts as built for the quests.
class ObjectBuiltQuestTrackSystem final
    : public Ecs::Systems::SimpleUpdateSystem<Buildings::RepairCompleteFrame> {
public:
    // The bus is optional until the quests bind theirs.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<QuestEventHandler>>;
    explicit ObjectBuiltQuestTrackSystem(std::shared_ptr<QuestEventHandler> questEvents);

protected:
    void Process(Kestrel::Ecs::Entity entity, Buildings::RepairCompleteFrame& frame,
                 float deltaTime) override;

private:
    std::shared_ptr<QuestEventHandler> questEvents;
};

}  // namespace Cobbleton::Quest
