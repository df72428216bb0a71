/*
 * Turns each RepairCompleteFrame it processes into a BuildObjectEvent carrying the frame's id, and
 * drops it silently when no quest event handler was injected.
 */
#include "quests/systems/ObjectBuiltQuestTrackSystem.h"

#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"

namespace Cobbleton::Quest {

ObjectBuiltQuestTrackSystem::ObjectBuiltQuestTrackSystem(std::shared_ptr<QuestEventHandler> questEvents)
    : questEvents(std::move(questEvents)) {}

void ObjectBuiltQuestTrackSystem::Process(Kestrel::Ecs::Entity, Buildings::RepairCompleteFrame& frame,
                                          float) {
    if (questEvents)
        questEvents->FireEvent(BuildObjectEvent(frame.id, true));
}

}  // namespace Cobbleton::Quest
