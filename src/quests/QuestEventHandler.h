#pragma once

#include <any>
#include <string>

namespace Cobbleton::Quest {

// The player moves to a stage.
struct TeleportToStageEvent {
    std::string stageId;
};

// Publishes quest events to the quest chain.
class QuestEventHandler {
public:
    virtual ~QuestEventHandler() = default;

    template <class TEvent>
    void FireEvent(const TEvent& event) {
        Publish(std::any(event));
    }

protected:
    virtual void Publish(const std::any& event) = 0;
};

}  // namespace Cobbleton::Quest
