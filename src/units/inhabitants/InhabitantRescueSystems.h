#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}

namespace Cobbleton::Units {

// Rescues an inhabitant whose conditions are met once the player's unit has stood in its zone for
// its rescue duration; leaving the zone cancels and resets the rescue. Contacts of other detectors
// (enemies, turrets, hits) neither start nor cancel one. A rescued inhabitant runs its actions, is
// reported, saved and removed after its view's remove time.
class InhabitantPerformSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<App::ILogger>>;
    InhabitantPerformSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                            std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                            std::shared_ptr<App::ILogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Enter(Kestrel::Ecs::Entity inhabitant);
    void Exit(Kestrel::Ecs::Entity inhabitant);
    void Complete(Kestrel::Ecs::Entity inhabitant);
    template <class F>
    void ForInhabitantsOf(Kestrel::Ecs::Entity target, F&& f);

    std::shared_ptr<Quest::QuestEventHandler> questEvents_;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics_;
    std::shared_ptr<App::ILogger> logger_;
    Kestrel::Ecs::Filter* detectors_ = nullptr;
    Kestrel::Ecs::Filter* inhabitants_ = nullptr;
};

// Triggers "playTrigger" on a fly-to point's animator when its time runs out.
class FlyToAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
