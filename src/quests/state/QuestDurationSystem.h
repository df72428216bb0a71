#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "quests/state/IQuestDataStateRepository.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {

// Counts the game time of every location with an active quest (only while a chain has the chunk
// cached; nothing where no quest state is bound).
class QuestDurationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<IQuestDataStateRepository>>;
    explicit QuestDurationSystem(std::shared_ptr<IQuestDataStateRepository> repository)
        : repository(std::move(repository)) {}

    void OnAwake() override {}
    void OnUpdate(float deltaTime) override {
        auto* states = repository ? repository->AllQuestStates() : nullptr;
        if (states == nullptr) {
            return;
        }
        for (auto& [location, state] : *states) {
            if (state && state->HasActiveQuest()) {
                state->gameTimeDuration += deltaTime;
            }
        }
    }

private:
    std::shared_ptr<IQuestDataStateRepository> repository;
};

}  // namespace Cobbleton::Quest
