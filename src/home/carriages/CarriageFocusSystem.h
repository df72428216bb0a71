#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ui {
class CarriageScrollFocus;
}

namespace Cobbleton::Home {

// Turns the home view to the line of a carriage whose construction started or ended in this
// frame, or that the show-me routing asked for (its request is removed). The locomotive's own
// construction does not move the view.
class CarriageFocusSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ui::CarriageScrollFocus>>;
    explicit CarriageFocusSystem(std::shared_ptr<Ui::CarriageScrollFocus> focus);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Focus(Kestrel::Ecs::Entity slot);

    std::shared_ptr<Ui::CarriageScrollFocus> focus;
    Kestrel::Ecs::Filter* started = nullptr;
    Kestrel::Ecs::Filter* completed = nullptr;
    Kestrel::Ecs::Filter* requested = nullptr;
    Kestrel::Ecs::Filter* locomotives = nullptr;
};

}  // namespace Cobbleton::Home
