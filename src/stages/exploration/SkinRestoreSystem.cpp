/*
 * Turns each skin request into a background load once a living preview exists, then puts the
 * loaded skin on the wearers present at that moment. OnUpdate creates a loading entity per
 * request, starts Restore and drops the request. Restore runs on by itself and reaches the world
 * only through that entity, which it marks for removal at the end.
 */
#include "stages/exploration/SkinRestoreSystem.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "stages/components/IsLoadingFlag.h"
#include "units/player/PlayerSkin.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

namespace {

// Holds only the loading entity and the loader, so that nothing dangles after an unload.
Kestrel::Task<> Restore(std::shared_ptr<Kestrel::IAssetLoader> assetLoader, std::string skinGuid,
                        Kestrel::Ecs::Entity loading, Kestrel::CancellationToken token) {
    try {
        auto load = assetLoader->LoadAsync<Units::PlayerSkin>(skinGuid, token);
        const std::shared_ptr<Units::PlayerSkin> skin = co_await load;
        // The stage may have been unloaded during the await; the world is looked up only through a
        // loading entity that is still alive.
        if (loading.IsAlive()) {
            Kestrel::Ecs::World& world = *loading.World();
            auto& wearers = world.GetStash<Units::SkinWearerComponent>();
            for (const Kestrel::Ecs::Entity wearer : world.Filter().With<Units::SkinWearerComponent>().Build()) {
                if (Units::PlayerSkin* target = wearers.Get(wearer).skin.Get()) {
                    target->SetOverrideSkin(skinGuid, skin);
                }
            }
        }
    } catch (...) {
        Kestrel::Engine::Debug::LogError(fmt::format("The skin \"{}\" was not restored: {}", skinGuid,
                                                     Kestrel::Engine::DescribeException(std::current_exception())));
    }
    // Placed after the catch, so a failed load ends the loading state as a finished one does.
    if (loading.IsAlive()) {
        Ecs::Extensions::MarkToRemove(loading);
    }
}

}  // namespace

SkinRestoreSystem::SkinRestoreSystem(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                     Kestrel::CancellationToken sessionToken)
    : assetLoader(std::move(assetLoader)), sessionToken(std::move(sessionToken)) {}

void SkinRestoreSystem::OnAwake() {
    requests = &World()->Filter().With<Units::RestoreSkinRequest>().Build();
    previews = &World()->Filter().With<Units::PlayerPreviewReference>().Build();
}

bool SkinRestoreSystem::PreviewExists() {
    auto& references = World()->GetStash<Units::PlayerPreviewReference>();
    for (const Kestrel::Ecs::Entity entity : *previews) {
        if (references.Get(entity).preview.IsAlive()) {
            return true;
        }
    }
    return false;
}

void SkinRestoreSystem::OnUpdate(float) {
    // Requests are left in place while there is no living preview, so they are looked at again on
    // the next update.
    if (requests->IsEmpty() || !PreviewExists()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<Units::RestoreSkinRequest>();
    for (const Kestrel::Ecs::Entity entity : *requests) {
        const Kestrel::Ecs::Entity loading = world.CreateEntity();
        world.GetStash<IsLoadingFlag>().Set(loading, {});
        Restore(assetLoader, stash.Get(entity).skinGuid, loading, sessionToken).Forget();
        // Without this the same request would start another load on every update.
        stash.Remove(entity);
    }
}

}  // namespace Cobbleton::Stages
