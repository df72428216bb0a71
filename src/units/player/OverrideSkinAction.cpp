/*
 * Loads a skin by its asset key and puts it on the world's skin wearers when the action runs.
 * ReadJson fills the key, CreateAsync then loads the PlayerSkin and builds the action from both,
 * so DoAction has nothing left to wait for.
 */
#include "units/player/OverrideSkinAction.h"

#include <fmt/format.h>

#include "core/assets/IAssetLoader.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "units/player/PlayerSkin.h"
#include "world/actions/ActionDataTypes.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Units {

OverrideSkinAction::OverrideSkinAction(std::string skinGuid, std::shared_ptr<PlayerSkin> overrideSkin)
    : skinGuid(std::move(skinGuid)), overrideSkin(std::move(overrideSkin)) {}

void OverrideSkinAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity) {
    auto& wearers = world.GetStash<SkinWearerComponent>();
    for (const Kestrel::Ecs::Entity wearer : world.Filter().With<SkinWearerComponent>().Build()) {
        // A wearer whose skin reference resolves to null gets no override, but it is still marked
        // dirty below.
        if (PlayerSkin* skin = wearers.Get(wearer).skin.Get()) {
            skin->SetOverrideSkin(skinGuid, overrideSkin);
        }
        Ecs::Extensions::SetDirty(wearer);
    }
}

Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> OverridePlayerSkinActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
    Kestrel::CancellationToken token) const {
    const std::string key = overrideSkin.RuntimeKey();
    // An empty key and a missing loader end in the same exception, before any load starts; only
    // the key is named in the message.
    if (key.empty() || !assetLoader) {
        throw Kestrel::ArgumentException(fmt::format("OverrideSkinAction: no skin for the key \"{}\"", key));
    }
    std::shared_ptr<PlayerSkin> skin = co_await assetLoader->LoadAsync<PlayerSkin>(key, token);
    if (!skin) {
        throw Kestrel::ArgumentException(fmt::format("OverrideSkinAction: \"{}\" holds no PlayerSkin", key));
    }
    // The action's skinGuid is the runtime key the skin was loaded by.
    co_return std::make_shared<OverrideSkinAction>(key, std::move(skin));
}

void OverridePlayerSkinActionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("overrideSkin", overrideSkin.key);
}

void RegisterOverrideSkinAction() {
    Ecs::Actions::ActionDataTypes::Register<OverridePlayerSkinActionData>("OverridePlayerSkinActionData");
}

}  // namespace Cobbleton::Units
