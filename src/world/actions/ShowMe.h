#pragma once

#include <memory>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "quests/hints/ShowMeTarget.h"
#include "ui/lockers/Lockers.h"
#include "world/actions/IAction.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Quest {
class IHintService;
}

namespace Cobbleton::Ecs::Actions {

// Editor data of the show-me action ("type": "ShowMeActionData"): the targets to lead the player
// to, and whether the joystick is locked while the hint runs.
class ShowMeActionData final : public IActionData {
public:
    Kestrel::Task<std::shared_ptr<IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Quest::ShowMeTarget> showMeObjects;
    bool lockInputDuringShowMe = false;
};

// Asks for a show-me: a request entity destroyed together with the acting entity.
class ShowMeAction final : public IAction {
public:
    ShowMeAction(std::vector<Quest::ShowMeTarget> showMeObjects, bool lockInputDuringShowMe);

    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;

    const std::vector<Quest::ShowMeTarget>& ShowMeObjects() const { return showMeObjects; }
    bool LockInputDuringShowMe() const { return lockInputDuringShowMe; }

private:
    std::vector<Quest::ShowMeTarget> showMeObjects;
    bool lockInputDuringShowMe = false;
};

// A show-me asked for, carried by its own entity.
struct ShowMeRequest {
    std::vector<Quest::ShowMeTarget> showMeObjects;
    bool lockInputDuringShowMe = false;
};

// Serves show-me requests late in the frame: each cancels the show-me in progress and starts its
// own (fire and forget) on a token renewed from the stage token, so at most one runs per stage.
// With the lock flag the joystick stays locked until the show ends in any way (no lock without a
// joystick locker).
class ShowMeRequestSystem final : public Systems::SimpleLateUpdateSystem<ShowMeRequest> {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Quest::IHintService>, Kestrel::Di::Optional<Locker::JoystickLocker>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;

    // joystickLocker may be empty.
    ShowMeRequestSystem(std::shared_ptr<Quest::IHintService> hintService,
                        std::shared_ptr<Locker::JoystickLocker> joystickLocker,
                        Kestrel::CancellationToken stageToken);

protected:
    void Process(Kestrel::Ecs::Entity entity, ShowMeRequest& request, float deltaTime) override;

private:
    std::shared_ptr<Quest::IHintService> hintService;
    std::shared_ptr<Locker::JoystickLocker> joystickLocker;
    Kestrel::CancellationToken stageToken;
    // Last, so that destroying the system cancels the running show before the rest goes.
    Kestrel::ReloadableCancellationTokenSource tokenSource;
};

// Show-me data authored on a scene object: the transform to lead the camera and the hint arrow to,
// and the objects hidden meanwhile.
struct ShowMeDataComponent {
    static void DeclareFields(Kestrel::Engine::FieldList<ShowMeDataComponent>& fields) {
        fields.Add("target", &ShowMeDataComponent::target)
            .Add("disableTargets", &ShowMeDataComponent::disableTargets);
    }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableTargets;
};

// Scene side of ShowMeDataComponent ({"type": "ShowMeComponentProvider", "fields": {"target": ..}}).
class ShowMeComponentProvider final : public Kestrel::Ecs::ComponentProvider<ShowMeDataComponent> {};

// The runtime copy of ShowMeDataComponent on a spawned object (the spawn systems copy it).
struct ShowMeComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableTargets;
};

}  // namespace Cobbleton::Ecs::Actions
