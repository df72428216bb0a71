#pragma once

#include <memory>
#include <string>

#include "platform/engine/scenes/AssetReference.h"
#include "world/actions/IAction.h"

namespace Cobbleton::Units {

class PlayerSkin;

// Dresses every skin wearer of the world (the player and its preview) in the loaded override and
// marks each dirty, so that the player's save keeps the key. The entity argument is not used.
class OverrideSkinAction final : public Ecs::Actions::IAction {
public:
    OverrideSkinAction(std::string skinGuid, std::shared_ptr<PlayerSkin> overrideSkin);

    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;

    const std::string skinGuid;
    const std::shared_ptr<PlayerSkin> overrideSkin;
};

// Editor data: {"type": "OverridePlayerSkinActionData", "overrideSkin": "<key of an object with a PlayerSkin>"}.
// Creating the action loads the skin; a failed load fails the creation.
class OverridePlayerSkinActionData final : public Ecs::Actions::IActionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference overrideSkin;
};

// Lets handlers name OverridePlayerSkinActionData (idempotent).
void RegisterOverrideSkinAction();

}  // namespace Cobbleton::Units
