#pragma once

#include "platform/ecs/World.h"
#include "ui/WindowProvider.h"
#include "ui/screens/PlayerMenuWindow.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Units {

// The player menu window of an entity; WindowOpenedFlag is kept on it while the menu is shown.
struct PlayerMenuWindowComponent : Kestrel::Ui::IEcsWindowComponent<Ui::PlayerMenuWindowBase> {};

// Placed on the player menu's object. Scene files: {"type": "PlayerMenuWindowComponentProvider"}.
class PlayerMenuWindowComponentProvider final
    : public Kestrel::Ui::WindowProvider<Ui::PlayerMenuWindowBase, PlayerMenuWindowComponent> {};

// Refreshes every open player menu, once a frame, when the preview's equipment changed, an
// equipment item was stored or the player levelled up. A closed menu refreshes itself on opening.
class PlayerMenuWindowSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* changedPreviews_ = nullptr;
    Kestrel::Ecs::Filter* stored_ = nullptr;
    Kestrel::Ecs::Filter* levelUps_ = nullptr;
    Kestrel::Ecs::Filter* openMenus_ = nullptr;
};

}  // namespace Cobbleton::Units
